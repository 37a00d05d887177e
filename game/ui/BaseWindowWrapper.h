#pragma once

#include "engine/core/Ref.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {

// Base of a window class T that gives it a static Instance: the window created (hidden, controls bound) on
// first use and cached after. Null when the window cannot be created (its template is missing or carries no
// T); the manager has logged why, and callers do nothing.
//     ShopWindow::Instance()->SetData(...); WindowMgr::Instance().OpenWindow<ShopWindow>();
template <class T>
class BaseWindowWrapper : public BaseWindow {
public:
    static T* Instance() {
        // The cache is a weak reference: a new game (a new scene) finds its own window again.
        if (auto* cached = instance_.get()) return cached;
        T* win = WindowMgr::Instance().GetWindow<T>();
        instance_ = win;
        return win;
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace game
