#pragma once

#include <string_view>

#include "engine/core/Enum.h"

namespace game {

// The message kinds of the bus, numbered 1 to 192 without gaps (there is no member 0). Beside each kind stands
// its argument shape: the values in order, typed as the senders build them with MakeArgs, so that a sender and a
// listener can both be checked against this one place. Every sender of a kind builds exactly that array; its
// listeners read it by position with ArgAt.
//   int stands for the bus's int32_t and int64_t for its long (whole seconds); vec3 is glm::vec3 and string is
//   std::string. An enumeration travels as its int and reads back as the enumeration. A pointer travels as an
//   object reference and reads back only as exactly the same pointer type, so a listener names the type written
//   here, not a base or a derived class.
//   () is sent with the shared empty array (NoArgs). "unused" marks a kind that nothing sends: listeners
//   registered for it never run.
// clang-format off: one kind a line, its shape in one column
#define STRATA_SEND_TYPES(X) \
    X(TimeUpdate, 1)               /* unused (nothing sends or hears it) */ \
    X(LoadingProgress, 2)          /* (float progress 0 to 1) */ \
    X(SignChane, 3)                /* unused (nothing sends or hears it) */ \
    X(GradeChange, 4)              /* (int change, int grade) */ \
    X(ExpChange, 5)                /* (int change, int experience, int experience needed) */ \
    X(GoldChange, 6)               /* (double change before rounding, double balance) */ \
    X(ScoreChange, 7)              /* (int change, int score) */ \
    X(RoleChange, 8)               /* unused (nothing sends or hears it) */ \
    X(SignDayChange, 9)            /* (int sign-in day) */ \
    X(TryUnLockItem, 10)           /* (int shop item id) */ \
    X(UnLockItemSuccess, 11)       /* (ShopItemState state) */ \
    X(UseItemChange, 12)           /* (int selected shop item id) */ \
    X(TaskComplete, 13)            /* (int task id) */ \
    X(TaskValueChange, 14)         /* (TaskType type whose tasks to refresh) */ \
    X(ProductProgressChange, 15)   /* unused (nothing sends or hears it) */ \
    X(FactoryChange, 16)           /* () */ \
    X(FloorEarnCoin, 17)           /* unused (nothing sends it); its listener reads (int floor id, double gain) */ \
    X(DiamondChange, 18)           /* () */ \
    X(TrySetTotalSecondIncome, 19) /* () */ \
    X(MissionValueAdd, 20)         /* (MissionType type, double amount, int factory id or 0) */ \
    X(FloorUnlock, 21)             /* (int floor id) */ \
    X(FloorUpgrade, 22)            /* (int factory id, int floor id) */ \
    X(ProductMoveComplete, 23)     /* unused (nothing sends or hears it) */ \
    X(ShowRate, 24)                /* (int floor id, int floor level) */ \
    X(CheckUnlockTimeChange, 25)   /* () */ \
    X(FactoryCoinChange, 26)       /* (int factory id) */ \
    X(ProductInfoChange, 27)       /* (int floor id) */ \
    X(CameraToLastLockFloor, 28)   /* () */ \
    X(CEOUpgrade, 29)              /* () */ \
    X(TotalBoostMulChange, 30)     /* () */ \
    X(BoostBackpackChange, 31)     /* () */ \
    X(BoostTime, 32)               /* (BoostType type, int64_t seconds left, float multiplier) */ \
    X(ShowTopClose, 33)            /* (string type name of the asking window) */ \
    X(ShowFlyCoin, 34)             /* (CurrencyType icon, vec3 world position of the source, int icon count) */ \
    X(MissionComplete, 35)         /* (int mission slot index) */ \
    X(MissionValueChange, 36)      /* () */ \
    X(MissionTip, 37)              /* () */ \
    X(FactoryCoinCollect, 38)      /* () */ \
    X(OpenAutoCollect, 39)         /* () */ \
    X(OpenBoost, 40)               /* () */ \
    X(AutoCollectOpen, 41)         /* (bool on) */ \
    X(SpeedBoostOpen, 42)          /* (bool on) */ \
    X(OfflineTimeGain, 43)         /* (int64_t seconds away, capped) */ \
    X(SaveGame, 44)                /* () */ \
    X(ShowFlyReward, 45)           /* () */ \
    X(HideFlyReward, 46)           /* () */ \
    X(HidePortal, 47)              /* () */ \
    X(RefreshNewWorld, 48)         /* () */ \
    X(WorldChange, 49)             /* (int start factory id of the new world) */ \
    X(ShowPortal, 50)              /* () */ \
    X(HideTopPanel, 51)            /* () */ \
    X(ShowTopPanel, 52)            /* () */ \
    X(CameraClosetChange, 53)      /* () */ \
    X(NextFactory, 54)             /* () */ \
    X(PreFactory, 55)              /* () */ \
    X(ShowNewFloor, 56)            /* (FloorInfo* new floor) */ \
    X(RefreshFloorView, 57)        /* () */ \
    X(UnlockFloorSuccess, 58)      /* (int floor id, FloorState state, int grind rate) */ \
    X(CreateShalfProduct, 59)      /* (string key "<ProductType>_<product id>", vec3 position, bool antique) */ \
    X(CreateLineProduct, 60)       /* (std::vector<DropProductView*>* the shelf's drops) */ \
    X(AddDropCount, 61)            /* (DropProductView* drop) */ \
    X(RemoveDropCount, 62)         /* (DropProductView* drop) */ \
    X(UnlockAllView, 63)           /* () */ \
    X(ShowDrillAnim, 64)           /* (FloorInfo* new floor) */ \
    X(TryCreateFloorView, 65)      /* () */ \
    X(ResearchRefresh, 66)         /* () */ \
    X(LangChange, 67)              /* () */ \
    X(AchievementCanComplete, 68)  /* () */ \
    X(AchievementProfitChange, 69) /* () */ \
    X(AddAchievement, 70)          /* (AchievementType type, int product id, int amount) */ \
    X(ShowFarm, 71)                /* (bool show the farm) */ \
    X(ShowTip, 72)                 /* (TipInfo* tip) */ \
    X(FarmAnimalUpgrade, 73)       /* (int farm id, int row index) */ \
    X(FloorPrestigeUpgrade, 74)    /* (FloorInfo* floor) */ \
    X(TryShowFlyReset, 75)         /* (FloorInfo* floor) */ \
    X(SoldierInfoUpgrade, 76)      /* () */ \
    X(SoldierInfoExpChange, 77)    /* (SoldierInfo* guardian) */ \
    X(FloorInfoSoldierChange, 78)  /* (FloorInfo* floor, bool a guardian waits for a floor) */ \
    X(TryAddSoldierInfo, 79)       /* unused (nothing sends it) */ \
    X(SoldierInfoUnlock, 80)       /* unused (nothing sends or hears it) */ \
    X(AddSoldierInfoSuccess, 81)   /* (bool a guardian waits for a floor) */ \
    X(SortTypeChange, 82)          /* () */ \
    X(TryChangeSortType, 83)       /* () */ \
    X(ShowEnemyTimeChange, 84)     /* () */ \
    X(InitEnemyView, 85)           /* () */ \
    X(SoldierBulletHit, 86)        /* unused (nothing sends or hears it) */ \
    X(SoldierHit, 87)              /* (EnemyInfo* enemy, SoldierInfo* guardian) */ \
    X(EnemyHit, 88)                /* (EnemyInfo* enemy, SoldierInfo* guardian) */ \
    X(CreateSoldierBullet, 89)     /* (SoldierInfo* shooter, EnemyInfo* target) */ \
    X(CreateEnemyBullet, 90)       /* (SoldierInfo* target, EnemyInfo* shooter) */ \
    X(SoldierHPChange, 91)         /* (SoldierInfo* guardian) */ \
    X(SoldierDeath, 92)            /* () */ \
    X(EnemyHPChange, 93)           /* (EnemyInfo* enemy) */ \
    X(EnemyDeath, 94)              /* () */ \
    /* (double reward gold, bool guardian reward due, bool attack level a multiple of 5, \
       FactoryInfo* defended factory) */ \
    X(SoldierWin, 95) \
    X(ClearAllEnemyView, 96)         /* () */ \
    X(FloorFightStateChange, 97)     /* (int factory id, int floor id) */ \
    X(EnemyWin, 98)                  /* () */ \
    X(AddFightReward, 99)            /* (double gold) */ \
    X(TapEnemy, 100)                 /* () */ \
    X(AddSpinCount, 101)             /* () */ \
    X(FirstSoldierReward, 102)       /* () */ \
    X(SpinCountChange, 103)          /* (float spin count divided by 5) */ \
    X(RefreshSoldierReliveTime, 104) /* (SoldierInfo* guardian) */ \
    X(EnemyFightStateChange, 105)    /* (EnemyFightState state) */ \
    X(EnterFightWorld, 106)          /* () */ \
    X(ShowEnemy, 107)                /* unused (nothing sends it) */ \
    X(CameraToFightFloor, 108)       /* () */ \
    X(TryStartFight, 109)            /* () */ \
    X(CreateTapTip, 110)             /* (EnemyInfo* enemy, int damage) */ \
    X(IsShowEnemyChange, 111)        /* () */ \
    X(EnemyBeTapCountChange, 112)    /* (int tap count, always 0) */ \
    X(FlyEffectComplete, 113)        /* unused (nothing sends or hears it) */ \
    X(ChangeFactoryEnemy, 114)       /* () */ \
    X(AddNewSoldier, 115)            /* (SoldierInfo* guardian) */ \
    X(AddSoldierOfflineExp, 116)     /* (int64_t seconds away, capped) */ \
    X(RefreshFloorViewIncome, 117)   /* unused (nothing sends it); its listener reads (FloorInfo* floor) */ \
    X(CreateSoldierDamageTip, 118)   /* (EnemyInfo* enemy, int damage) */ \
    X(CreateEnemyDamageTip, 119)     /* (SoldierInfo* guardian, int damage) */ \
    X(SkipFloorUnlockTime, 120)      /* (int floor id) */ \
    X(TryOpenChest, 121)             /* (int chest index, RewardSoliderView* chest) */ \
    X(OpenChest, 122)                /* (int chest index, ChestReward* reward) */ \
    X(TryRewardKey, 123)             /* () */ \
    X(RefreshRewardChest, 124)       /* () */ \
    X(SetChestData, 125)             /* () */ \
    X(EnemySkipWin, 126)             /* () */ \
    X(PurchaseRestoreResult, 127)    /* (bool success) */ \
    X(RefreshPurchView, 128)         /* () */ \
    X(PurchaseFail, 129)             /* (string product id, or "Not initialized") */ \
    X(PurchaseSuccess, 130)          /* (string product id) */ \
    X(RemoveAd, 131)                 /* () */ \
    X(RefreshDaily, 132)             /* () */ \
    X(RewadPlusCountChange, 133)     /* () */ \
    X(CheatCamera, 134)              /* unused (nothing sends it) */ \
    X(RefreshRewardPlusTime, 135)    /* (string countdown text to the next day) */ \
    X(FactoryHideChange, 136)        /* unused (nothing sends it); its listener reads (bool forward, bool fast sky) */ \
    X(GuildRefresh, 137)             /* (GuideType reached guide step) */ \
    X(AddOilEarn, 138)               /* (int factory id, OilInfo* well) */ \
    X(RefreshOilProgress, 139)       /* (OilInfo* well) */ \
    X(RefreshOilState, 140)          /* (int factory id, OilInfo* well) */ \
    X(RefreshOilUnlockTime, 141)     /* (OilInfo* well) */ \
    X(ShowOilEarn, 142)              /* (double amount, OilInfo* well) */ \
    X(MoveToOilView, 143)            /* () */ \
    X(RefreshOilEarnTime, 144)       /* (OilInfo* well) */ \
    X(RebornMsg, 145)                /* () */ \
    X(CreateAntique, 146)            /* () */ \
    X(HideAntique, 147)              /* () */ \
    X(ClearAntiqueView, 148)         /* (engine::SceneObject* the antique's marker) */ \
    X(ShowAntique, 149)              /* () */ \
    X(HideAntiqueTeach, 150)         /* () */ \
    X(UnlockNewDrill, 151)           /* () */ \
    X(MoveCameraToDrill, 152)        /* () */ \
    X(ShowNewDrillAnim, 153)         /* () */ \
    X(DrillUnlockTimeChange, 154)    /* () */ \
    X(CurDrillChange, 155)           /* () */ \
    X(NewDrillWaitUnlock, 156)       /* () */ \
    X(RecycleAntique, 157)           /* () */ \
    X(CheckAntiqueTeach, 158)        /* () */ \
    X(TryResetTipNew, 159)           /* () */ \
    X(TryResetTipGuide, 160)         /* () */ \
    X(ConveyorLevelChange, 161)      /* (int conveyor level) */ \
    X(TryUnlockFrameFactory, 162)    /* unused (nothing sends or hears it) */ \
    X(FarmFactoryStateChange, 163)   /* (FarmFactoryInfo* farm factory) */ \
    X(AddFarmProduct, 164)           /* (FarmFactoryInfo* farm factory) */ \
    X(RemoveFarmProduct, 165)        /* (FarmFactoryInfo* farm factory, int carried count) */ \
    X(AddFarmTransPort, 166)         /* (FarmFactoryInfo* farm factory) */ \
    X(AddFarmMiner, 167)             /* (FarmFactoryInfo* farm factory, int carried count) */ \
    X(CollectFarmDropView, 168)      /* (FarmMinerItemView* drop) */ \
    X(AddNewTrunk, 169)              /* () */ \
    X(RefreshFarmUpgradeLevel, 170)  /* (FarmFactoryInfo* farm factory, FactoryUpgradeType type) */ \
    X(FarmCollectChange, 171)        /* () */ \
    X(AddCollectCount, 172)          /* unused (nothing sends or hears it) */ \
    X(NewWorld, 173)                 /* () */ \
    X(HireCountChange, 174)          /* () */ \
    X(PurchasePending, 175)          /* (string product id) */ \
    X(ShowAirSupport, 176)           /* () */ \
    X(EnemyJumpComplete, 177)        /* (FloorInfo* attacked floor) */ \
    X(AirSupportHit, 178)            /* (EnemyInfo* enemy) */ \
    X(AirSupportChange, 179)         /* () */ \
    X(CreateAirSupportBullet, 180)   /* (EnemyInfo* target, std::vector<engine::Transform*>* fire positions) */ \
    X(MoveCameraToReplace, 181)      /* (FloorInfo* floor) */ \
    X(MoveToReplaceComplete, 182)    /* (FloorInfo* floor) */ \
    X(CheckAirSupport, 183)          /* () */ \
    X(RefreshAllFloorGain, 184)      /* () */ \
    X(TryAddSoldierInfoEXP, 185)     /* unused (nothing sends it) */ \
    X(CameraToEnmeyPos, 186)         /* () */ \
    X(CameraPosChange, 187)          /* () */ \
    X(ChooseSoldierCar, 188)         /* () */ \
    X(TryResetWorld, 189)            /* () */ \
    X(ResetWorldLevelChange, 190)    /* () */ \
    X(FarmFactoryWinClose, 191)      /* () */ \
    X(ShowUpgradeEffect, 192)        /* (FarmFactoryInfo* farm factory, FarmUpgradeInfo* upgrade) */
// clang-format on

STRATA_DEFINE_ENUM(SendType, STRATA_SEND_TYPES)

constexpr int kSendTypeCount = 192;

// The member's name ("GoldChange"), or "" for a value that is no member.
std::string_view SendTypeName(SendType type);

}  // namespace game
