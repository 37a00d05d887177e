/*
 * Runs windows by name, from building them out of templates to opening and closing them. The
 * public calls split on IsManaged: managed names go through OpenNamed and CloseNamed, which fetch
 * the window with GetWindow and drive it, while other names are just noted in openNow. allList
 * holds the built windows and openNow the opening order, which group closing and CloseTopClosable
 * walk. Dim masks come from a pool that windows point into, so the pool and those pointers must be
 * cleared together.
 */
#include "game/ui/WindowMgr.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/core/LocalAssetMgr.h"
#include "game/ui/UIRootTwoD.h"

namespace game {

namespace {
// Registration runs from static initialisers in other source files, whose order is not fixed; a
// function-local static is built on first use, so the set exists by then.
std::unordered_set<std::string>& windowTypes() {
    static std::unordered_set<std::string> names;
    return names;
}

void removeName(std::vector<std::string>& list, const std::string& name) {
    list.erase(std::remove(list.begin(), list.end(), name), list.end());
}
}  // namespace

void WindowMgr::RegisterWindowType(std::string name, Factory make, const std::type_info& type) {
    engine::ComponentRegistry::instance().add(name, std::move(make), type);
    // The name is moved in this last step because the registry call above still needs it.
    windowTypes().insert(std::move(name));
}

bool WindowMgr::IsWindowType(std::string_view name) { return windowTypes().count(std::string(name)) != 0; }

void WindowMgr::Clear() {
    // The window objects outlive this call, so their mask pointers are reset before the pool they
    // point into is freed.
    for (auto& [name, ref] : allList)
        if (auto* win = ref.get()) win->mask = nullptr;  // the pool goes with it
    allList.clear();
    openNow.clear();
    maskItemViewList_.clear();
}

// An entry in allList counts even when it is null, so a name once requested through GetWindow is
// managed from then on.
bool WindowMgr::IsManaged(const std::string& name) const { return IsWindowType(name) || allList.count(name) != 0; }

void WindowMgr::OpenWindow(const std::string& windowName) {
    // Recorded before any check, so failed and repeated requests appear here too.
    opened.push_back(windowName);
    if (IsManaged(windowName)) {
        OpenNamed(windowName);
    } else if (!IsOpen(windowName)) {
        openNow.push_back(windowName);
    }
}

void WindowMgr::CloseWindow(const std::string& winName) {
    if (IsManaged(winName))
        CloseNamed(winName);
    else
        removeName(openNow, winName);
}

// With one registered window and one unregistered name in openNow, the result is 1.
int WindowMgr::ShownCount() const {
    return static_cast<int>(
        std::count_if(openNow.begin(), openNow.end(), [this](const std::string& n) { return IsManaged(n); }));
}

bool WindowMgr::IsOpen(const std::string& windowName) const {
    return std::find(openNow.begin(), openNow.end(), windowName) != openNow.end();
}

namespace {
engine::SceneObject* shownCloseButton(engine::SceneObject* o) {
    // An inactive object ends the search of its whole subtree, so a button under a hidden panel is
    // not found.
    if (!o || !o->treeActive()) return nullptr;
    if (o->name() == "btnClose" && o->get<engine::ui::Button>()) return o;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (auto* f = shownCloseButton(o->child(i))) return f;
    return nullptr;
}
}  // namespace

bool WindowMgr::CloseTopClosable() {
    for (auto it = openNow.rbegin(); it != openNow.rend(); ++it) {
        auto found = allList.find(*it);
        BaseWindow* win = found == allList.end() ? nullptr : found->second.get();
        // Names that are merely recorded have no window and are passed over.
        if (!win || !win->hasOpen) continue;
        if (auto* btn = shownCloseButton(win->object())) {
            auto* button = btn->get<engine::ui::Button>();
            // A button that is shown but not clickable does not end the search: the emptyClose
            // test follows, then the next older window. After a click the loop returns at once,
            // because the handler may change openNow and invalidate the iterator.
            if (button->clickable()) {
                button->click();
                return true;
            }
        }
        if (win->emptyClose) {
            CloseWindow(*it);
            return true;
        }
    }
    return false;
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    auto it = allList.find(name);
    if (it != allList.end()) return it->second.get();
    BaseWindow* win = CreateWindow(name);
    // Stored even when null; that entry is what stops a second build attempt.
    allList[name] = win;
    return win;
}

BaseWindow* WindowMgr::CreateWindow(const std::string& name) {
    auto tpl = LocalAssetMgr::Instance().Load_UI(name);
    auto& scene = engine::Engine::current().scene();
    engine::SceneObject* go = tpl ? engine::instantiate(scene, tpl, nullptr) : nullptr;
    if (!go) {
        engine::logError("无法获得窗口" + name + "资源！");
        return nullptr;
    }
    go->setName("Win_" + name);
    // Hidden before setup and placement, so a window that is fetched but not opened does not
    // appear.
    go->setActive(false);
    // The window is the component of the class the name belongs to, not just any window on the root.
    BaseWindow* win = nullptr;
    // If several components match the name, the last one is taken.
    for (auto* w : go->getAll<BaseWindow>())
        if (w->typeName() == name) win = w;
    if (!win) {
        engine::logError("预制上没有挂对应的脚本:" + name);
        scene.destroy(go);
        return nullptr;
    }
    win->EnsureCreated();
    // A window without settings is logged but still usable, on the Normal layer.
    WindowType layer = WindowType::Normal;
    if (auto* info = win->windowInfo())
        layer = info->windowType;
    else
        engine::logError("windowInfo is null!");
    if (auto* root = UIRootTwoD::EnsureInstance()) root->SortWindow(go->transform(), layer);
    return win;
}

void WindowMgr::OpenNamed(const std::string& name) {
    BaseWindow* win = GetWindow(name);
    if (!win) {
        engine::logError("open window fail window is null " + name);
        return;
    }
    // A repeated open stops here, so the name is not added to openNow twice and DoOpen does not
    // run again.
    if (win->hasOpen) return;
    auto* info = win->windowInfo();
    // The group is closed before this name joins openNow, so the walk in CloseGroup cannot meet
    // the window being opened. Calling CloseGroup directly keeps this close out of closedGroups.
    if (info && info->group != 0) CloseGroup(info->group);
    openNow.push_back(name);
    auto* go = win->object();
    // Moves the window behind its siblings in child order: with four children under the layer
    // canvas it gets index 3.
    if (auto* parent = go->parent()) go->setSiblingIndex(static_cast<int>(parent->childCount()) - 1);
    win->DoOpen();
}

void WindowMgr::CloseNamed(const std::string& name) {
    BaseWindow* win = GetWindow(name);
    if (!win) {
        engine::logError("open window fail window is null " + name);
        return;
    }
    if (!win->hasOpen) return;
    // The name goes first, so IsOpen already answers false while DoClose runs.
    removeName(openNow, name);
    win->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    closedGroups.push_back(group);
    CloseGroup(group);
}

void WindowMgr::CloseGroup(int group) {
    // Works on a copy because closing a window removes its name from openNow during the loop.
    const std::vector<std::string> names = openNow;
    for (const auto& name : names) {
        auto it = allList.find(name);
        if (it == allList.end()) {
            // A name only recorded (no window class yet): it has no group, so every group close ends it.
            removeName(openNow, name);
            continue;
        }
        BaseWindow* win = it->second.get();
        if (!win) continue;
        // Group 0 is compared like any other number, so CloseGroupWindow(0) closes the ungrouped
        // windows; OpenNamed avoids that by testing for a nonzero group first.
        auto* info = win->windowInfo();
        // A window without settings counts as ungrouped.
        if ((info ? info->group : 0) == group) win->CloseWindow();
    }
}

// Takes the first view in state None and grows the pool when there is none. The pool holds
// unique_ptrs, so a returned pointer stays valid while the vector grows, until Clear.
MaskItemView* WindowMgr::GetMaskView(engine::Transform& winTR) {
    MaskItemView* view = nullptr;
    for (auto& m : maskItemViewList_)
        if (m->State() == UIMaskState::None) {
            view = m.get();
            break;
        }
    if (!view) {
        auto tpl = LocalAssetMgr::Instance().Load_UIPrefab("WindowMask");
        // If the template cannot be loaded, a view around a null object still joins the pool.
        engine::SceneObject* go = tpl ? engine::instantiate(engine::Engine::current().scene(), tpl, nullptr) : nullptr;
        maskItemViewList_.push_back(std::make_unique<MaskItemView>(go));
        view = maskItemViewList_.back().get();
    }
    view->SetData(winTR);
    return view;
}

}  // namespace game
