#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/MaskItemView.h"

namespace engine {
class Transform;
}

namespace game {

// Creates, opens, closes and keeps the windows by the name of their class. A window is built once from the
// template "ui/Win_<Class>" on first request and kept (hidden between uses) for the whole run; a template that
// fails to load leaves an empty entry, so it is not tried again.
//
// The name-based calls serve code that only knows a window by name. For a registered window class (see
// STRATA_REGISTER_WINDOW) they run the full sequence; for any other name they only keep the record below, so
// game code can open windows whose classes do not exist yet.
class WindowMgr : public Singleton<WindowMgr> {
public:
    using Factory = std::function<std::unique_ptr<engine::Component>()>;

    // Process-wide table of window classes by class name (filled at start-up by STRATA_REGISTER_WINDOW).
    static void RegisterWindowType(std::string name, Factory make, const std::type_info& type);
    static bool IsWindowType(std::string_view name);

    void Init() {}
    // Forgets every window, the open list and the mask pool (the scene objects stay).
    void Clear();

    template <class T>
    void OpenWindow() {
        opened.emplace_back(T::kTypeName);
        OpenNamed(std::string(T::kTypeName));
    }
    template <class T>
    void CloseWindow() {
        CloseNamed(std::string(T::kTypeName));
    }
    // The window of class T, created hidden on first request; null when it cannot be created.
    template <class T>
    T* GetWindow() {
        return dynamic_cast<T*>(GetWindow(std::string(T::kTypeName)));
    }

    void OpenWindow(const std::string& windowName);
    void CloseWindow(const std::string& winName);
    BaseWindow* GetWindow(const std::string& name);
    // Closes every open window of the group (each with its own close animation).
    void CloseGroupWindow(int group);
    bool IsOpen(const std::string& windowName) const;
    // The open windows that are on screen: a name opened before its window class exists is only recorded.
    int ShownCount() const;
    // The desktop's Escape: presses the shown close button of the window opened last that has one, or closes
    // a window that closes on a tap outside it. False when no open window can be closed that way.
    bool CloseTopClosable();
    // A free or new dim mask, already placed behind the window.
    MaskItemView* GetMaskView(engine::Transform& winTR);

    const std::vector<std::unique_ptr<MaskItemView>>& maskItemViewList() const { return maskItemViewList_; }

    // Record kept for the game's checks: every opening asked for, in order (repeats included), and every
    // group close asked for by the game.
    std::vector<std::string> opened;
    std::vector<int> closedGroups;
    // The names of the open windows in the order they were opened.
    std::vector<std::string> openNow;
    std::vector<std::string>& openList = openNow;

private:
    bool IsManaged(const std::string& name) const;
    BaseWindow* CreateWindow(const std::string& name);
    void OpenNamed(const std::string& name);
    void CloseNamed(const std::string& name);
    void CloseGroup(int group);

    std::unordered_map<std::string, engine::Ref<BaseWindow>> allList;
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList_;
};

// Registers a window class both as a template component and as a window the name-based calls open:
//     STRATA_REGISTER_WINDOW(ShopWindow);
#define STRATA_REGISTER_WINDOW(Type) \
    static const bool strata_registered_window_##Type = \
        (::game::WindowMgr::RegisterWindowType( \
             std::string(Type::kTypeName), [] { return std::unique_ptr<::engine::Component>(new Type()); }, \
             typeid(Type)), \
         true)

}  // namespace game
