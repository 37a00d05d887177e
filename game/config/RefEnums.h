#pragma once

#include "engine/core/Enum.h"

namespace game {

// Enumerations written in table cells by member name (matched ignoring case). The names and numbers are part of
// the data format and of saved values: the misspellings stay.

// No member is numbered 0: an empty cell reads as 0, which is no factory type.
// clang-format off
#define STRATA_FACTORY_TYPES(X) X(Mining, 1) X(Cow, 2) X(MC, 3)
// clang-format on
STRATA_DEFINE_ENUM(FactoryType, STRATA_FACTORY_TYPES)

// clang-format off
#define STRATA_PRODUCT_TYPES(X) X(Mineral, 1) X(Mineral2, 2) X(Mineral3, 3) X(MineralReplace, 4)
// clang-format on
STRATA_DEFINE_ENUM(ProductType, STRATA_PRODUCT_TYPES)

// clang-format off
#define STRATA_CEO_SKILL_TYPES(X)                                                                      \
    X(AwayTime, 0) X(AwayProfit, 1) X(UpgradePrice1, 2) X(UpgradePrice2, 3) X(Profits, 4) X(FactorTime, 5) \
        X(FloorTime, 6)
// clang-format on
STRATA_DEFINE_ENUM(CEOSkillType, STRATA_CEO_SKILL_TYPES)

// clang-format off
#define STRATA_BOOST_TYPES(X)                                                                                \
    X(Boost_x2, 0) X(Boost_x4, 1) X(Boost_x5, 2) X(Boost_x10, 3) X(Boost_x20, 4) X(Boost_x50, 5) X(Boost_x100, 6) \
        X(Boost_x500, 7) X(Boost_x1000, 8)
// clang-format on
STRATA_DEFINE_ENUM(BoostType, STRATA_BOOST_TYPES)

// clang-format off
#define STRATA_UNLOCK_TYPES(X) X(None, 0) X(Gold, 1) X(Task, 2) X(AD, 3) X(Diamond, 4)
// clang-format on
STRATA_DEFINE_ENUM(UnLockType, STRATA_UNLOCK_TYPES)

// clang-format off
#define STRATA_ITEM_TYPES(X) X(TimeWarp, 0) X(Boost, 1)
// clang-format on
STRATA_DEFINE_ENUM(ItemType, STRATA_ITEM_TYPES)

// clang-format off
#define STRATA_MISSION_TYPES(X) \
    X(Null, 0) X(UnlockFactory, 1) X(ReachFloor, 2) X(ReachFloorAny, 3) X(PlayTime, 100) X(Earn, 200) X(Spend, 300)
// clang-format on
STRATA_DEFINE_ENUM(MissionType, STRATA_MISSION_TYPES)

// clang-format off
#define STRATA_MISSION_METHODS(X) X(Global, 0) X(Single, 1)
// clang-format on
STRATA_DEFINE_ENUM(MissionMethod, STRATA_MISSION_METHODS)

// clang-format off
#define STRATA_REWARD_TYPES(X) X(Coin, 0) X(Item, 1) X(Diamond, 2)
// clang-format on
STRATA_DEFINE_ENUM(RewardType, STRATA_REWARD_TYPES)

// clang-format off
#define STRATA_UPGRADE_TYPES(X) X(Common, 0) X(Epic, 1)
// clang-format on
STRATA_DEFINE_ENUM(UpgradeType, STRATA_UPGRADE_TYPES)

// clang-format off
#define STRATA_PROFIT_TYPES(X)                                                                                  \
    X(ConveyorSpeed, 0) X(ProductPrice, 1) X(Efficiency, 2) X(Revenue, 3) X(AutoCollectTime, 4) X(BoostTime, 5) \
        X(ResearchCost, 6) X(GoldProduct, 7) X(FreeCash, 8)
// clang-format on
STRATA_DEFINE_ENUM(ProfitType, STRATA_PROFIT_TYPES)

// clang-format off
#define STRATA_ACHIEVEMENT_TYPES(X) X(Product, 0)
// clang-format on
STRATA_DEFINE_ENUM(AchievementType, STRATA_ACHIEVEMENT_TYPES)

// clang-format off
#define STRATA_TIP_GIFT_TYPES(X) X(None, 0) X(Cash, 1) X(Antique, 2)
// clang-format on
STRATA_DEFINE_ENUM(TipGiftType, STRATA_TIP_GIFT_TYPES)

// clang-format off
#define STRATA_TIP_GUIDE_TYPES(X) \
    X(Upgrade, 0) X(Research, 1) X(Achievement, 2) X(Mission, 3) X(Farm, 4) X(Shop, 5) X(GoldItem, 6) X(Spin, 7)
// clang-format on
STRATA_DEFINE_ENUM(TipGuideType, STRATA_TIP_GUIDE_TYPES)

// clang-format off
#define STRATA_TIP_GUILD_SHOW_TYPES(X) X(Sigle, 0) X(Random, 1)
// clang-format on
STRATA_DEFINE_ENUM(TipGuildShowType, STRATA_TIP_GUILD_SHOW_TYPES)

// clang-format off
#define STRATA_SOLDIER_ABILLITIES(X)                                                                         \
    X(None, 0) X(DAMGETAP_BOOST, 1) X(DAMAGE_BOOST, 2) X(HEAL_BLOOAD, 3) X(INCOME_BOOST, 4) X(BLOOAD_BOOST, 5) \
        X(DECREASE_DAMAGE, 6)
// clang-format on
STRATA_DEFINE_ENUM(SoldierAbillity, STRATA_SOLDIER_ABILLITIES)

// clang-format off
#define STRATA_SOLDIER_QUALITIES(X) X(Common, 0) X(Rare, 1) X(Legend, 2)
// clang-format on
STRATA_DEFINE_ENUM(SoldierQuality, STRATA_SOLDIER_QUALITIES)

// clang-format off
#define STRATA_FACTORY_UPGRADE_TYPES(X) X(Drill, 0) X(Factory, 1) X(Car, 2)
// clang-format on
STRATA_DEFINE_ENUM(FactoryUpgradeType, STRATA_FACTORY_UPGRADE_TYPES)

// clang-format off
#define STRATA_GIFT_CARD_TYPES(X) X(Gold, 0) X(Diamond, 1) X(Card, 2)
// clang-format on
STRATA_DEFINE_ENUM(GiftCardType, STRATA_GIFT_CARD_TYPES)

// clang-format off
#define STRATA_TASK_TYPES(X) \
    X(Nothing, 0) X(SignInDay, 1) X(GradeNum, 2) X(BestScore, 3) X(GameTimes, 4) X(ReliveTimes, 5)
// clang-format on
STRATA_DEFINE_ENUM(TaskType, STRATA_TASK_TYPES)

}  // namespace game
