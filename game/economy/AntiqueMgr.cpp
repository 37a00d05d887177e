/*
 * Keeps the saved antique number and tutorial flags, the multiplier table built from the config
 * rows, and three unsaved flags that follow the marker in the scene. Init loads the saved values
 * and the table, then subscribes to four messages; from there the handlers change the flags as
 * markers are created, cleared or recycled. The setters update memory and the save together, so
 * the two stay in step.
 */
#include "game/economy/AntiqueMgr.h"

#include "engine/Engine.h"
#include "game/config/RefAntique.h"
#include "game/core/LocalSave.h"
#include "game/services/SDKBundle.h"

namespace game {

void AntiqueMgr::Init() {
    m_antiqueSaveIndex = LocalSave::GetInt(ANTIQUE_SAVE_INDEX, 1);
    m_antiqueTeach = LocalSave::GetBool(ANTIQUE_TEACH, true);
    m_antiqueFirstTeach = LocalSave::GetBool(ANTIQUE_FIRST_TEACH, true);
    AddMulDic.clear();
    // Keyed by the row's AntiqueIndex, not by the table's own index; if two rows share one, the
    // later row wins.
    for (auto [index, row] : RefAntique::cacheMap()) AddMulDic[row.AntiqueIndex] = row.ProductMul;
    InitMsg();
}

void AntiqueMgr::InitMsg() {
    Send::RegisterMsg(SendType::CheckAntiqueTeach, Listener<&AntiqueMgr::OnCheckAntiqueTeach>(this));
    Send::RegisterMsg(SendType::CreateAntique, Listener<&AntiqueMgr::OnCreateAntique>(this));
    Send::RegisterMsg(SendType::ClearAntiqueView, Listener<&AntiqueMgr::OnClearAntiqueView>(this));
    Send::RegisterMsg(SendType::RecycleAntique, Listener<&AntiqueMgr::OnRecycleAntique>(this));
}

// Must name the same four pairs as InitMsg; one left out would stay registered.
void AntiqueMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::CheckAntiqueTeach, Listener<&AntiqueMgr::OnCheckAntiqueTeach>(this));
    Send::UnregisterMsg(SendType::CreateAntique, Listener<&AntiqueMgr::OnCreateAntique>(this));
    Send::UnregisterMsg(SendType::ClearAntiqueView, Listener<&AntiqueMgr::OnClearAntiqueView>(this));
    Send::UnregisterMsg(SendType::RecycleAntique, Listener<&AntiqueMgr::OnRecycleAntique>(this));
}

void AntiqueMgr::SetAntiqueSaveIdnex(int value) {
    m_antiqueSaveIndex = value;
    LocalSave::SetInt(ANTIQUE_SAVE_INDEX, value);
}

void AntiqueMgr::SetAntiqueTeach(bool value) {
    m_antiqueTeach = value;
    LocalSave::SetBool(ANTIQUE_TEACH, value);
}

void AntiqueMgr::SetAntiqueFirstTeach(bool value) {
    m_antiqueFirstTeach = value;
    LocalSave::SetBool(ANTIQUE_FIRST_TEACH, value);
}

int AntiqueMgr::GetAntiqueIndex() const {
    if (m_antiqueSaveIndex <= MAX_ID) return m_antiqueSaveIndex;
    // The upper bound is exclusive, hence MAX_ID + 1: the draw covers 1 to 30.
    return engine::Engine::current().random().range(1, MAX_ID + 1);
}

float AntiqueMgr::GetAnitqueMul(int index) const {
    auto it = AddMulDic.find(index);
    return it == AddMulDic.end() ? 0.0f : it->second;
}

void AntiqueMgr::OnCheckAntiqueTeach(const Args& /*args*/) {
    if (!AntiqueTeach()) return;
    // The flag is cleared and saved before the message goes out, so later checks stop at the test
    // above for as long as it stays false.
    SetAntiqueTeach(false);
    Send::SendMsg(SendType::HideAntiqueTeach);
}

void AntiqueMgr::OnCreateAntique(const Args& /*args*/) {
    IsWaitClick = true;
    IsAlreadyShowAntique = true;
    IsRecycleyAntique = false;
    ZarnGames::SDKBundle::TrackCustomEvent("archeology", {std::string("show")});
}

void AntiqueMgr::OnClearAntiqueView(const Args& /*args*/) { IsWaitClick = false; }

void AntiqueMgr::OnRecycleAntique(const Args& /*args*/) { IsRecycleyAntique = true; }

}  // namespace game
