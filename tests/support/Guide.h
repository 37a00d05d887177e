#pragma once

#include "game/core/Send.h"
#include "game/progression/GuideMgr.h"

namespace testing_support {

// Puts the player's guide at `step` as reaching it in play does: every feature up to it opens, its marked buttons
// come up and the step's own hand shows.
inline void reachGuideStep(game::GuideType step) {
    game::GuideMgr::Instance().OpenGuide(step);
    game::Send::SendMsg(game::SendType::GuildRefresh, game::MakeArgs(step));
}

}  // namespace testing_support
