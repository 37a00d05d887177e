#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/core/SendType.h"
#include "game/core/Singleton.h"

namespace game {

// A reference to an object carried by a message (a floor, a view, a list), with its dynamic type.
struct ObjRef {
    const std::type_info* type = nullptr;
    void* ptr = nullptr;
    std::shared_ptr<engine::AliveFlag> alive;  // set for objects that can be destroyed
};

// One payload value. Enumerations travel as their int.
using BusArg = std::variant<int32_t, int64_t, float, double, bool, std::string, glm::vec3, ObjRef>;
using Args = std::vector<BusArg>;

namespace detail {
template <class T>
BusArg toBusArg(T&& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_enum_v<D>)
        return BusArg(static_cast<int32_t>(v));
    else if constexpr (std::is_same_v<D, bool>)
        return BusArg(v);
    else if constexpr (std::is_same_v<D, int> || std::is_same_v<D, int32_t>)
        return BusArg(static_cast<int32_t>(v));
    else if constexpr (std::is_same_v<D, long> || std::is_same_v<D, long long>)
        return BusArg(static_cast<int64_t>(v));
    else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double> || std::is_same_v<D, glm::vec3> ||
                       std::is_same_v<D, std::string>)
        return BusArg(std::forward<T>(v));
    else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
        return BusArg(std::string(v));
    else if constexpr (std::is_pointer_v<D>) {
        using P = std::remove_cv_t<std::remove_pointer_t<D>>;
        ObjRef r{&typeid(P), const_cast<P*>(v), nullptr};
        if constexpr (std::is_base_of_v<engine::Tracked, P>)
            if (v) r.alive = v->aliveToken();
        return BusArg(r);
    } else {
        static_assert(sizeof(D) == 0, "type cannot travel on the bus");
    }
}
}  // namespace detail

// Builds a payload: MakeArgs(1.5, 2) -> [double 1.5, int 2].
template <class... T>
Args MakeArgs(T&&... values) {
    Args a;
    a.reserve(sizeof...(T));
    (a.push_back(detail::toBusArg(std::forward<T>(values))), ...);
    return a;
}

// The shared empty payload of messages without arguments.
const Args& NoArgs();

// Reads argument i as T, checked: a missing or mistyped argument logs "error <SendType> arg <i>" and returns
// false (the listener then stops). Enumerations read their int; ints read as enumerations.
bool ArgError(size_t index);
template <class T>
bool ArgAt(const Args& args, size_t i, T& out) {
    if (i >= args.size()) return ArgError(i);
    const BusArg& a = args[i];
    if constexpr (std::is_enum_v<T>) {
        if (auto* p = std::get_if<int32_t>(&a)) {
            out = static_cast<T>(*p);
            return true;
        }
        return ArgError(i);
    } else if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        auto* r = std::get_if<ObjRef>(&a);
        if (!r || (r->ptr && *r->type != typeid(P)) || (r->alive && !r->alive->alive)) return ArgError(i);
        out = static_cast<T>(r->ptr);
        return true;
    } else {
        if (auto* p = std::get_if<T>(&a)) {
            out = *p;
            return true;
        }
        return ArgError(i);
    }
}

// A listener: a method on a target object. Two listeners are equal when they wrap the same method on the same
// object, even when built separately. A listener whose target is destroyed (not merely unregistered) is skipped.
struct BroadcastCallBack {
    void* target = nullptr;
    void (*thunk)(void*, const Args&) = nullptr;
    std::shared_ptr<engine::AliveFlag> alive;
    bool operator==(const BroadcastCallBack& o) const { return target == o.target && thunk == o.thunk; }
};

// Listener for `obj->Method(args)`: Listener<&TopDataWindow::OnGoldChange>(this).
template <auto Method, class T>
BroadcastCallBack Listener(T* obj) {
    BroadcastCallBack cb;
    cb.target = obj;
    cb.thunk = [](void* t, const Args& a) { (static_cast<T*>(t)->*Method)(a); };
    if constexpr (std::is_base_of_v<engine::Tracked, T>) cb.alive = obj->aliveToken();
    return cb;
}

// The synchronous in-process message bus, generic over its key.
template <class TKey, class K>
class BaseSend : public Singleton<K> {
public:
    void BaseRegisterMsg(TKey type, const BroadcastCallBack& cb) {
        auto& list = broadcastTable[type];
        for (auto& l : list)
            if (l == cb) return;
        list.push_back(cb);
    }
    void BaseUnregisterMsg(TKey type, const BroadcastCallBack& cb) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        auto& list = it->second;
        for (auto l = list.begin(); l != list.end(); ++l)
            if (*l == cb) {
                list.erase(l);
                return;
            }
    }
    void BaseSendMsg(TKey type, const Args& objs) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        // Walk a copy: a listener registered meanwhile waits for the next send, one removed meanwhile still
        // runs this time, a nested send completes before the next listener. The copies live in buffers kept
        // per nesting depth, so a send allocates nothing once the buffers have grown.
        if (depth_ == scratch_.size()) scratch_.emplace_back();
        std::vector<BroadcastCallBack>& copy = scratch_[depth_];
        copy.assign(it->second.begin(), it->second.end());
        struct Depth {
            size_t& d;
            std::vector<BroadcastCallBack>& buffer;
            ~Depth() {
                buffer.clear();
                --d;
            }
        } guard{++depth_, copy};
        for (size_t i = 0; i < copy.size(); ++i) {
            const BroadcastCallBack& l = copy[i];
            if (l.alive && !l.alive->alive) continue;
            l.thunk(l.target, objs);
        }
    }
    size_t ListenerCount(TKey type) const {
        auto it = broadcastTable.find(type);
        return it == broadcastTable.end() ? 0 : it->second.size();
    }

protected:
    std::unordered_map<TKey, std::vector<BroadcastCallBack>> broadcastTable;

private:
    std::deque<std::vector<BroadcastCallBack>> scratch_;  // stable addresses while nested sends add buffers
    size_t depth_ = 0;
};

// The game's one bus, keyed by SendType.
class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType type, const BroadcastCallBack& cb) { Instance().BaseRegisterMsg(type, cb); }
    static void UnregisterMsg(SendType type, const BroadcastCallBack& cb) { Instance().BaseUnregisterMsg(type, cb); }
    static void SendMsg(SendType type, const Args& objs = NoArgs());
    // The kind being dispatched (innermost), for argument error texts.
    static SendType CurrentType() { return Instance().current_; }

private:
    SendType current_ = SendType::TimeUpdate;
};

}  // namespace game
