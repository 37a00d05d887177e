#pragma once

#include "game/raid/ExpItemView.h"

namespace game {

// One row of the defeat window: a guardian who fought and the EXP the loss still paid it. Same shape as the
// victory rows.
class EnemyExpItemView : public ExpItemView {
public:
    using ExpItemView::ExpItemView;
};

}  // namespace game
