#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Every live object of a class, for lookups that would otherwise walk the whole scene to find a handful of
// components. A class opts in by deriving from Instances<itself>; the list is in construction order and holds
// instances of every scene, detached or inactive ones too, so callers filter for what they need.
template <class T>
class Instances {
public:
    static const std::vector<T*>& all() { return list(); }

protected:
    Instances() { list().push_back(static_cast<T*>(this)); }
    Instances(const Instances&) : Instances() {}
    Instances& operator=(const Instances&) { return *this; }
    ~Instances() {
        auto& l = list();
        auto it = std::find(l.rbegin(), l.rend(), static_cast<T*>(this));
        if (it != l.rend()) l.erase(std::next(it).base());
    }

private:
    static std::vector<T*>& list() {
        static std::vector<T*> instances;
        return instances;
    }
};

}  // namespace engine
