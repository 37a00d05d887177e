/*
 * Builds a line of text out of pooled glyph objects. SetText first gives the previous glyphs back
 * through ClearText, then walks the string with a running x and takes one object per character
 * other than a space. tempList holds those objects, so the next ClearText knows what to return.
 */
#include "game/scene/Txt3DModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/core/BattleMgr.h"
#include "game/core/ObjectPool.h"
#include "game/scene/Txt3DProxy.h"

namespace game {

STRATA_REGISTER_COMPONENT(Txt3DModule);

std::string Txt3DModule::GlyphName(char c) { return c == '.' ? std::string("dot") : std::string(1, c); }

void Txt3DModule::ClearText() {
    auto& pool = ObjectPool::Instance();
    for (auto& glyph : tempList)
        if (auto* go = glyph.get()) pool.Recycle(go, true);
    tempList.clear();
}

void Txt3DModule::SetText(std::string_view str) {
    Text = std::string(str);
    ClearText();
    const Txt3DProxy* spacing = BattleMgr::Instance().txt3DProxy.get();
    auto& pool = ObjectPool::Instance();
    float x = startX;
    for (size_t i = 0; i < str.size(); ++i) {
        const char c = str[i];
        // Without the spacing table every glyph takes the widest advance, so digits never overlap.
        const float advance = c == ' ' ? kSpaceAdvance : spacing ? spacing->GetSpace(c) : Txt3DProxy::kDoubleSpace;
        // The advance is that of the character being placed, so "1 2" puts 2 at startX + 0.016665
        // + its own advance.
        if (i > 0) x += advance;
        if (c == ' ') continue;
        engine::SceneObject* glyph = pool.Get("Num", GlyphName(c), &transform(), true);
        // x has already moved, so a character without an object leaves a gap.
        if (!glyph) continue;
        glyph->transform().setLocalPosition({x, kGlyphY, 0.0f});
        glyph->transform().setLocalScale({kGlyphScale, kGlyphScale, 1.0f});
        tempList.emplace_back(glyph);
    }
}

}  // namespace game
