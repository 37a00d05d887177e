#pragma once

#include <algorithm>
#include <ranges>
#include <vector>

namespace engine {

// Every live object of a class, for lookups that would otherwise walk the whole scene to find a handful of
// components. A class opts in by deriving from Instances<itself>; the list is in construction order and holds
// instances of every scene, detached or inactive ones too, so callers filter for what they need.
template <class T>
class Instances {
public:
    // The list holds the base parts: it is filled by this base's constructor, before the T around it exists, and
    // emptied by its destructor, after the T is gone, when a pointer to T would name no object. The conversion
    // to T happens here, while every listed object is a whole T.
    static auto all() {
        return std::views::transform(list(), [](Instances* i) { return static_cast<T*>(i); });
    }

protected:
    Instances() { list().push_back(this); }
    Instances(const Instances&) : Instances() {}
    Instances& operator=(const Instances&) { return *this; }
    ~Instances() {
        auto& l = list();
        auto it = std::find(l.rbegin(), l.rend(), this);
        if (it != l.rend()) l.erase(std::next(it).base());
    }

private:
    static std::vector<Instances*>& list() {
        static std::vector<Instances*> instances;
        return instances;
    }
};

}  // namespace engine
