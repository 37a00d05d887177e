/*
 * Shows one guardian card that is dealt face down and pays its reward when clicked. SetData stores
 * the reward and resets the card to its closed look; OnClick opens it, then either unlocks the
 * guardian and shows his model or adds EXP, and finally broadcasts ChooseSoldierCar. The isChoose
 * flag and the disabled button keep one deal from paying twice. The spawned model belongs to this
 * view, which destroys it on the next SetData or on ClearData.
 */
#include "game/raid/GuardCardItemView.h"

#include "engine/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefSoldier.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/raid/SoldierInfo.h"

namespace game {

namespace {
constexpr int kCardListener = 1;
}  // namespace

GuardCardItemView::GuardCardItemView(engine::SceneObject* go) : ItemGO(go) {
    if (!go) return;
    btnCard = Util::GetChildControl<engine::ui::Button>(go, "card");
    imgCardBG = Util::GetChildControl<engine::ui::Image>(go, "card");
    imgCard = go->find("imgCard");
    imgCardIcon = Util::GetChildControl<engine::ui::Image>(go, "imgCard/Card");
    txtExp = Util::GetChildControl<engine::ui::Text>(go, "imgCard/Text");
    imgChoose = go->find("imgChoose");
    txtNameGO = go->find("txtName");
    txtName = Util::GetChildControl<engine::ui::Text>(go, "txtName");
    // Each entry under "stars" is a holder whose first child is the part switched on and off, so
    // the holders themselves stay as they are.
    if (engine::SceneObject* stars = go->find("txtName/stars"))
        for (size_t i = 0; i < stars->childCount(); ++i)
            if (engine::SceneObject* star = stars->child(i)->child(0)) starList.push_back(star);
    modelTR = go->find("GuardModel");
    imgPortrait = Util::GetChildControl<engine::ui::Image>(go, "GuardModel/imgPortrait");
    if (btnCard) btnCard->addListener(this, kCardListener, [this] { OnClick(); });
}

GuardCardItemView::~GuardCardItemView() {
    // btnCard is a raw pointer into the card's object, so the Ref is tested first: once the object
    // is gone, the button must not be touched.
    if (ItemGO.get() && btnCard) btnCard->removeListener(this, kCardListener);
}

void GuardCardItemView::SetData(const CardReward& card, int cardID) {
    // A card dealt again without ClearData may still carry the model of its last guardian.
    if (auto* old = soldierGO.get()) engine::Engine::current().scene().destroy(old);
    soldierGO = nullptr;
    CardID = cardID;
    reward = card;
    isChoose = false;
    SetInteractable(true);
    Util::SetExpandActive(imgChoose, true);
    Util::SetExpandActive(txtNameGO, false);
    Util::SetExpandActive(modelTR, false);
    Util::SetExpandActive(imgCard, false);
    Util::SetExpandActive(ItemGO.get(), true);
}

void GuardCardItemView::SetInteractable(bool on) {
    if (btnCard) btnCard->interactable = on;
    // The background also stops taking raycasts, so an opened card no longer catches the pointer
    // there.
    if (imgCardBG) imgCardBG->raycastTarget = on;
}

void GuardCardItemView::OnClick() {
    SoldierInfo* guardian = reward.soldierInfo;
    // An empty reward, as dealt when no guardian could be drawn, leaves the card closed.
    if (isChoose || !guardian) return;
    SetInteractable(false);
    isChoose = true;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    Util::SetExpandActive(imgChoose, false);
    Util::SetExpandActive(txtNameGO, true);
    const RefSoldier* row = guardian->CurRefSoldier;
    if (txtName) txtName->text = row ? RefLanguage::GetValue(row->Name) : std::string();
    // Without a config row the name is empty and one star shows. A StarLevel of 3 lights entries
    // 0, 1 and 2.
    const int stars = row ? row->StarLevel : 1;
    for (size_t i = 0; i < starList.size(); ++i) Util::SetExpandActive(starList[i], static_cast<int>(i) < stars);
    // IsNew was fixed when the card was dealt, so the branch follows the deal and not the
    // guardian's lock state at the click.
    if (reward.IsNew) {
        Util::SetExpandActive(modelTR, true);
        Util::SetExpandActive(imgCard, false);
        Util::SetSprite(imgPortrait, guardian->GetIconName(), "UI");
        // The portrait is set before this and the unlock comes after it, so a prefab that fails to
        // load costs only the model.
        if (auto tpl = LocalAssetMgr::Instance().Load_Prefab("Fight/" + guardian->GetSoldierName()); tpl && modelTR) {
            if (engine::SceneObject* go = engine::instantiate(engine::Engine::current().scene(), tpl, modelTR)) {
                // The instance is reset to sit exactly on its parent, whatever transform the
                // prefab was saved with.
                go->transform().setLocalPosition(glm::vec3(0.0f));
                go->transform().setLocalEuler(glm::vec3(0.0f));
                go->transform().setLocalScale(glm::vec3(1.0f));
                Util::SetExpandActive(go->find("Blood"), false);
                std::vector<engine::render::MeshRenderer*> renderers;
                go->getAllBelow<engine::render::MeshRenderer>(renderers, true);
                const int layer = engine::layers::nameToLayer("Stone");
                for (auto* r : renderers) r->object()->setLayer(layer);
                soldierGO = go;
            }
        }
        // Joins without AddSoldierInfoSuccess: the guard posts learn of it at the next change.
        guardian->Unlock();
        engine::logInfo("[raid] card " + std::to_string(CardID) + ": guardian " + std::to_string(guardian->ID()) +
                        " joins");
    } else {
        Util::SetExpandActive(modelTR, false);
        Util::SetExpandActive(imgCard, true);
        Util::SetSprite(imgCardIcon, guardian->GetIconName(), "UI");
        if (txtExp) txtExp->text = "+" + std::to_string(reward.Exp);
        guardian->AddExp(reward.Exp);
        engine::logInfo("[raid] card " + std::to_string(CardID) + ": guardian " + std::to_string(guardian->ID()) +
                        " +" + std::to_string(reward.Exp) + " EXP");
    }
    // Sent last, so listeners find the card marked as chosen and the unlock or EXP already
    // applied.
    Send::SendMsg(SendType::ChooseSoldierCar);
}

void GuardCardItemView::ClearData() {
    if (auto* old = soldierGO.get()) engine::Engine::current().scene().destroy(old);
    soldierGO = nullptr;
    // With the guardian pointer gone, a click that still arrives returns at the top of OnClick.
    reward = {};
    isChoose = false;
    Util::SetExpandActive(ItemGO.get(), false);
}

}  // namespace game
