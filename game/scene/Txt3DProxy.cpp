/*
 * Finds a glyph's advance by looking its character up in the serialized strings, narrow before
 * normal; a character in neither counts as wide.
 */
#include "game/scene/Txt3DProxy.h"

#include "engine/core/Fields.h"

namespace game {

void Txt3DProxy::fields(engine::FieldVisitor& v) {
    v.field("halfStr", halfStr);
    v.field("fullStr", fullStr);
    v.field("doubleStr", doubleStr);
}

float Txt3DProxy::GetSpace(char c) const {
    if (halfStr.find(c) != std::string::npos) return kHalfSpace;
    if (fullStr.find(c) != std::string::npos) return kFullSpace;
    return kDoubleSpace;
}

}  // namespace game
