#include "game/scene/FactoryViewMgr.h"

#include "game/economy/FactoryMgr.h"
#include "game/ui/WindowMgr.h"

namespace game {

void FactoryViewMgr::Init() { InitMsg(); }

void FactoryViewMgr::InitMsg() {
    Send::RegisterMsg(SendType::NextFactory, Listener<&FactoryViewMgr::OnNextFactory>(this));
    Send::RegisterMsg(SendType::PreFactory, Listener<&FactoryViewMgr::OnPreFactory>(this));
    Send::RegisterMsg(SendType::ShowPortal, Listener<&FactoryViewMgr::OnShowPortal>(this));
    Send::RegisterMsg(SendType::HidePortal, Listener<&FactoryViewMgr::OnHidePortal>(this));
}

void FactoryViewMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::NextFactory, Listener<&FactoryViewMgr::OnNextFactory>(this));
    Send::UnregisterMsg(SendType::PreFactory, Listener<&FactoryViewMgr::OnPreFactory>(this));
    Send::UnregisterMsg(SendType::ShowPortal, Listener<&FactoryViewMgr::OnShowPortal>(this));
    Send::UnregisterMsg(SendType::HidePortal, Listener<&FactoryViewMgr::OnHidePortal>(this));
}

void FactoryViewMgr::NextFactor(bool isNext) {
    auto& fm = FactoryMgr::Instance();
    if (fm.InPortal) {
        // Leaving the portal instead of moving on.
        fm.InPortal = false;
        Send::SendMsg(SendType::FactoryChange);
        WindowMgr::Instance().CloseWindow("NewWorldWindow");
        return;
    }
    FactoryInfo* next = fm.GetNextFactory(isNext);
    if (!next || next->FactoryID == 0) return;
    fm.SetCurFactoryID(next->FactoryID);
}

void FactoryViewMgr::OnShowPortal(const Args&) {
    FactoryMgr::Instance().InPortal = true;
    Send::SendMsg(SendType::FactoryChange);
    WindowMgr::Instance().OpenWindow("NewWorldWindow");
}

void FactoryViewMgr::OnHidePortal(const Args&) {
    auto& fm = FactoryMgr::Instance();
    if (!fm.InPortal) return;
    fm.InPortal = false;
    Send::SendMsg(SendType::FactoryChange);
    WindowMgr::Instance().CloseWindow("NewWorldWindow");
}

}  // namespace game
