#pragma once

#include <memory>

namespace engine {

// Liveness shared between an object and the weak references to it.
struct AliveFlag {
    bool alive = true;
};

// Base of everything that weak references may outlive (scene objects, components, bus targets).
class Tracked {
public:
    Tracked() : alive_(std::make_shared<AliveFlag>()) {}
    Tracked(const Tracked&) : alive_(std::make_shared<AliveFlag>()) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { alive_->alive = false; }

    bool isAlive() const { return alive_->alive; }
    const std::shared_ptr<AliveFlag>& aliveToken() const { return alive_; }

protected:
    // Marks the object dead before its memory goes (destroy runs at once, freeing at the end of the frame).
    void markDead() { alive_->alive = false; }

private:
    std::shared_ptr<AliveFlag> alive_;
};

// A weak reference: reads null once the target is destroyed. Keep these, never raw pointers, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p), alive_(p ? p->aliveToken() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : p_(other.getUnchecked()), alive_(other.token()) {}

    T* get() const { return alive_ && alive_->alive ? p_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

    T* getUnchecked() const { return p_; }
    const std::shared_ptr<AliveFlag>& token() const { return alive_; }

private:
    T* p_ = nullptr;
    std::shared_ptr<AliveFlag> alive_;
};

}  // namespace engine
