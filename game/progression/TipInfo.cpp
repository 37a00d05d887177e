/*
 * Supplies the default tip icon and builds save keys such as "TIP_GUIDE_KEY_3".
 */
#include "game/progression/TipInfo.h"

namespace game {

std::string TipInfo::GetIconStr(bool, int) const { return "tip!03"; }

std::string TipInfo::SaveKey(std::string_view key, int index) { return std::string(key) + "_" + std::to_string(index); }

}  // namespace game
