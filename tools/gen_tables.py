#!/usr/bin/env python3
"""Writes the 23 configuration tables of Strata to assets/refdata/<name>.txt.

Usage:
    python3 tools/gen_tables.py            generate, validate, then write
    python3 tools/gen_tables.py --check    validate the files already in assets/refdata
    python3 tools/gen_tables.py --out DIR  generate into another folder

Retune the numbers in the "Tuning" section and run the script again: every
table is rebuilt from them and the whole set is validated before anything is
written. Hand-kept translations live in tools/data/texts.py and are copied
through into the language table.

Standard library only.
"""
import argparse
import math
import re
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
DEFAULT_OUT = ROOT / "assets" / "refdata"

sys.dont_write_bytecode = True    # keep tools/ free of __pycache__ folders
sys.path.insert(0, str(HERE / "data"))
import texts  # noqa: E402  (hand-kept translations, beside this script)


# =============================================================================
# Tuning
# =============================================================================

# --- Tempo: product speed per floor level (a product every 2/Speed s) --------
MAX_FLOOR_LEVEL = 25
SPEED_AT_LEVEL_1 = 0.60
SPEED_PER_LEVEL = 0.05
STAR_LEVELS = (5, 10, 15, 25)      # each one reached adds STAR_BONUS
STAR_BONUS = 0.10

# --- Worlds, factories, floors -------------------------------------------------
FIRST_WORLD_ID = 100
FACTORIES_PER_WORLD = 4            # 5 worlds x 4 = 20 factories, the code's last is 20
FLOORS_PER_FACTORY = 10
WORLD_NAMES = ("Copper Hills", "Amber Canyon", "Crystal Caverns", "Iron Depths", "Star Core")
# Factory type per world; farm site 2 (Cow) opens in world 101, site 3 (MC) in 102.
WORLD_FACTORY_TYPES = ("Mining", "Cow", "MC", "Mining", "Cow")
# Ids 1..30 belong to antiques, so floor products start above them:
# ProductID = PRODUCT_ID_BASE + 10 (w - 1) + position.
PRODUCT_ID_BASE = 30
# Product names by world and position 1..10 (art and achievement texts).
PRODUCT_NAMES = (
    ("Coal", "Copper", "Tin", "Iron", "Silver", "Gold", "Jade", "Ruby", "Emerald", "Sapphire"),
    ("Clay", "Bronze", "Quartz", "Cobalt", "Platinum", "Amber", "Topaz", "Garnet", "Amethyst",
     "Opal"),
    ("Basalt", "Nickel", "Zinc", "Titanium", "Moonstone", "Onyx", "Aquamarine", "Tourmaline",
     "Obsidian", "Crystal"),
    ("Granite", "Lead", "Tungsten", "Chromium", "Iridium", "Citrine", "Peridot", "Spinel",
     "Alexandrite", "Tanzanite"),
    ("Meteorite", "Palladium", "Osmium", "Rhodium", "Sunstone", "Bloodstone", "Star Sapphire",
     "Painite", "Red Diamond", "Diamond"),
)

# --- Floor waits (minutes, wall-clock) -----------------------------------------
# B(w, j): base wait of factory j (1..4) of world w (1..5). A ground floor waits B
# (the first factory of a world waits 0: it is free); position p >= 2 waits
# B * UPPER_WAIT_SHARE[p] / 100, rounded half up.
BASE_WAIT_MIN = (
    (10, 30, 60, 90),
    (45, 60, 90, 120),
    (60, 90, 120, 150),
    (90, 120, 150, 180),
    (120, 150, 180, 240),
)
UPPER_WAIT_SHARE = {2: 10, 3: 15, 4: 20, 5: 30, 6: 40, 7: 50, 8: 65, 9: 80, 10: 100}
OPENING_FREE_FLOORS = 5            # floors 1..5 of factory 1 never wait (guide, raids, drill)
MAX_WAIT_MIN = 240                 # a diamond skip costs 5 per minute + 5

# --- Raids -------------------------------------------------------------------------
# (Level, ExpBonus): the first row whose Level >= the raid level applies; the last
# row covers every level above. TurnStart stays 0: hit points and damage already grow.
ATTACK_ROWS = ((10, 1.0), (30, 1.25), (60, 1.5), (100, 2.0), (200, 2.5), (100000, 3.0))
ATTACK_TURN_START = 0

# --- Research ------------------------------------------------------------------
# Common lines, five per world. GrindRate is chosen so that Max levels climb
# RESEARCH_ORDERS_PER_WORLD powers of ten: GrindRate = orders / (0.86 Max).
RESEARCH_ORDERS_PER_WORLD = 40
# (Name, Icon, Desc, BaseCost, Profit, ProfitType, Max)
RESEARCH_COMMON = (
    ("Mine Prices", "research_price", "All floors earn {0} more", 100, 0.1, "ProductPrice", 25),
    ("Surface Sales", "research_revenue", "Floors 1 to 3 of every mine earn {0} more", 50, 0.25,
     "Revenue", 20),
    ("Auto Collect Time", "research_auto", "Auto collect runs {0} longer", 200, 1.0,
     "AutoCollectTime", 10),
    ("Speed Boost Time", "research_boost", "The x3 speed boost runs {0} longer", 200, 1.0,
     "BoostTime", 10),
    ("Free Cash Bonus", "research_cash", "Flying cash is worth {0} more", 200, 0.25, "FreeCash",
     10),
)
# Epic lines, bought with diamonds: cost = BaseCost + GrindRate * Lv.
# (Index, Name, Icon, Desc, BaseCost, Profit, ProfitType, Max, GrindRate)
RESEARCH_EPIC = (
    (1, "Golden Pickaxe", "epic_price", "All floors earn {0} more", 10, 0.25, "ProductPrice", 10,
     5.0),
    (2, "Express Carts", "epic_auto", "Auto collect runs {0} longer", 15, 2.0, "AutoCollectTime", 5,
     5.0),
    (3, "Overclock", "epic_boost", "The x3 speed boost runs {0} longer", 15, 2.0, "BoostTime", 5,
     5.0),
    (4, "Research Grant", "epic_cost", "Research costs {0}", 20, 0.03, "ResearchCost", 10, 10.0),
    (5, "Antique Radar", "epic_antique", "Antiques turn up {0} more often", 10, 0.2, "GoldProduct",
     10, 5.0),
    (6, "Lucky Coins", "epic_cash", "Flying cash is worth {0} more", 10, 0.25, "FreeCash", 10, 5.0),
)

# --- Achievements ----------------------------------------------------------------
ACHIEVEMENT_DIFFICULTY = (1.0, 1.25, 1.5, 1.75, 2.0)    # per world
# (position whose product counts, 0 = any product; Condition; Profit). The world's
# profits add up (max(1, sum)), so every Profit >= 1.5 shows at the first claim.
ACHIEVEMENT_ROWS = (
    (0, 250, 1.5), (1, 1000, 1.5), (0, 3000, 1.5), (2, 3000, 1.5), (0, 15000, 2.0),
    (3, 5000, 2.0), (5, 8000, 2.0), (0, 80000, 2.5), (8, 15000, 2.5), (10, 20000, 3.0),
)

# --- Antiques ----------------------------------------------------------------------
ANTIQUE_COUNT = 30                 # the code's MAX_ID
ANTIQUE_MUL_FIRST = 0.5            # floor income x(1 + ProductMul)
ANTIQUE_MUL_STEP = 0.1

# --- Number formatting -------------------------------------------------------------
# K M B T, then aa..az, ba..bz, ... . 103 rows reach DBL_MAX (179.70 "dt") plus the
# one spare row the formatter never shows.
UNIT_ROWS = 103

# --- CEOs (farm buildings, in table order) ------------------------------------------
# (Index, Name, Skills, Probability, Cost, Desc, BuildingName); BuildingID follows
# table order from 0, so each hire reveals the next building.
CEO_ROWS = (
    (1, "Foreman Rosa", "1,2", 40, 10, "Keeps the mines busy, even while you are away.",
     "Headquarters"),
    (2, "Engineer Tomas", "3,4", 30, 15, "Finds cheaper ways to upgrade every floor.", "Workshop"),
    (3, "Surveyor Mei", "5,6", 20, 20, "Plans new floors so they are built sooner.",
     "Survey Office"),
    (4, "Banker Otto", "7,1", 10, 25, "Grows your offline earnings and mine income.", "Bank"),
)
# (Index, CEOSkillType, Desc, Add per CEO level); cuts are negative.
CEO_SKILL_ROWS = (
    (1, "Profits", "Mine income {0}%", 0.1),
    (2, "AwayTime", "Offline time {0} min", 6.0),
    (3, "UpgradePrice1", "Upgrade cost of floors 1-5 {0}%", -0.06),
    (4, "UpgradePrice2", "Upgrade cost of floors 6-10 {0}%", -0.06),
    (5, "FactorTime", "Build time of a mine's first floor {0}%", -0.08),
    (6, "FloorTime", "Build time of the other floors {0}%", -0.08),
    (7, "AwayProfit", "Offline earnings {0}%", 0.2),
)
CEO_MAX_LEVEL = 5

# --- Boosts and shop ------------------------------------------------------------------
# (Index, BoostType, Multiple, Time s, IconStr); one row per type.
BOOST_ROWS = (
    (1, "Boost_x2", 2.0, 1800, "boost_x2"),
    (2, "Boost_x4", 4.0, 1800, "boost_x4"),
    (3, "Boost_x5", 5.0, 3600, "boost_x5"),
    (4, "Boost_x10", 10.0, 3600, "boost_x10"),
)
# (ItemId, ItemType, diamond price, Value, Desc shown raw). TimeWarp Value = seconds
# of income, Boost Value = a boost Index. Diamond is the only unlock type that works.
SHOP_ROWS = (
    (1, "TimeWarp", 20, 3600, "1 h"),
    (2, "TimeWarp", 70, 14400, "4 h"),
    (3, "TimeWarp", 180, 43200, "12 h"),
    (4, "TimeWarp", 300, 86400, "24 h"),
    (11, "Boost", 15, 1, "x2 30 min"),
    (12, "Boost", 30, 2, "x4 30 min"),
    (13, "Boost", 60, 3, "x5 1 h"),
    (14, "Boost", 100, 4, "x10 1 h"),
)

# --- Missions: a queue, interleaved so two scripted slots are usually on offer ----------
MISSION_DESC = {
    "ReachFloor": "Build floor {1} in mine {0}",
    "ReachFloorAny": "Build {0} floors in all",
    "UnlockFactory": "Open {0} mines",
}
# (MissionType, FactorId, Condition, diamonds)
MISSION_ROWS = (
    ("ReachFloor", 1, 3, 5), ("ReachFloorAny", 0, 5, 5), ("ReachFloor", 1, 6, 8),
    ("ReachFloorAny", 0, 10, 10), ("UnlockFactory", 0, 2, 15), ("ReachFloor", 2, 5, 12),
    ("ReachFloorAny", 0, 20, 15), ("ReachFloor", 3, 5, 15), ("UnlockFactory", 0, 4, 20),
    ("ReachFloorAny", 0, 40, 25), ("ReachFloor", 5, 5, 20), ("UnlockFactory", 0, 6, 25),
    ("ReachFloorAny", 0, 60, 30), ("ReachFloor", 7, 10, 30), ("UnlockFactory", 0, 8, 35),
    ("ReachFloorAny", 0, 80, 35), ("ReachFloor", 10, 10, 40), ("UnlockFactory", 0, 12, 40),
    ("ReachFloorAny", 0, 120, 45), ("ReachFloor", 14, 10, 45), ("UnlockFactory", 0, 16, 50),
    ("ReachFloorAny", 0, 160, 50), ("ReachFloor", 18, 10, 55), ("UnlockFactory", 0, 20, 60),
    ("ReachFloorAny", 0, 200, 60),
)

# --- Lucky wheel: (RewardType, Value, Probability); Coin = seconds of income ----------
SPIN_ROWS = (
    ("Coin", 300, 25), ("Diamond", 2, 20), ("Coin", 600, 20), ("Diamond", 5, 12),
    ("Coin", 1800, 10), ("Diamond", 10, 6), ("Coin", 3600, 5), ("Diamond", 25, 2),
)

# --- Tips ------------------------------------------------------------------------------
TIP_GIFT_ROWS = (
    ("Cash", "Open the gift to get a reward!"),
    ("Antique", "An antique was found in the mine!"),
)
# (TipGuideType, IconStr, Desc, Time s after tips open)
TIP_GUIDE_ROWS = (
    ("Upgrade", "tip_upgrade", "Upgrade your floors to raise their income!", 30.0),
    ("Research", "tip_research", "New research is ready. Invest in your mines!", 60.0),
    ("Achievement", "tip_achievement", "Claim achievements for a lasting profit bonus!", 90.0),
    ("Mission", "tip_mission", "Finish missions to earn diamonds!", 120.0),
    ("Spin", "tip_spin", "Spin the lucky wheel for cash and diamonds!", 150.0),
    ("Shop", "tip_shop", "Time warps and boosts are waiting in the shop!", 180.0),
    ("Farm", "tip_farm", "Your farm can be upgraded!", 240.0),
)
TIP_NEWS_ROWS = (
    ("Mining News", "Every floor down earns ten times more than the floor above."),
    ("Tip of the Day", "Build permits keep counting down while you are away."),
    ("Guardian Report", "Guardians defend their floor from robbers and can raise its income."),
    ("Market Watch", "Prestige a floor at level 25 to double its profit."),
    ("Archaeology", "An antique placed on a floor multiplies its income."),
)

# --- Farm --------------------------------------------------------------------------------
# (GrindRate, FactoryType, max level of each part, Desc, TotalTime). Unlock costs
# floor(2 GR) diamonds and a track level floor((lv + 1) 2 GR).
FARM_SITE_ROWS = (
    (5.0, "Mining", 5, "A quarry that feeds the farm with stone.", 10.0),
    (10.0, "Cow", 5, "A clay pit opened by the mines of the second world.", 15.0),
    (20.0, "MC", 5, "A crystal seam found by the block mines.", 20.0),
)
FARM_UPGRADE_ROWS = (
    ("Drill", "Drill speed +{0}%", "farm_drill", "Drill"),
    ("Factory", "Factory speed +{0}%", "farm_factory", "Factory"),
    ("Truck", "Truck speed +{0}%", "farm_truck", "Car"),
)

# --- Guardians ------------------------------------------------------------------------------
GUARDIAN_MAX_LEVEL = 1000          # unread; the code caps at 1000
# (SoldierID, StarLevel, TotalValue, Control, Abillity1, Abillity2, Base1, Add1, Base2, Add2,
#  SoldierQuality, Weight, Name). Skill value = Base + Add (lv - 20) for skill 1, (lv - 40)
# for skill 2. Three-digit ids, so "Soldier{ID}" names never contain one another.
SOLDIER_ROWS = (
    (101, 1, 100.0, 20, "INCOME_BOOST", "DAMAGE_BOOST", 0.1, 0.002, 0.1, 0.003, "Common", 100,
     "Rookie Rick"),
    (102, 1, 96.0, 22, "DAMAGE_BOOST", "BLOOAD_BOOST", 0.1, 0.003, 0.1, 0.003, "Common", 100,
     "Lookout Lena"),
    (103, 2, 106.0, 22, "BLOOAD_BOOST", "HEAL_BLOOAD", 0.1, 0.003, 0.05, 0.001, "Common", 80,
     "Sergeant Bo"),
    (104, 2, 108.0, 24, "DAMGETAP_BOOST", "INCOME_BOOST", 0.5, 0.01, 0.1, 0.002, "Common", 80,
     "Tinker Tess"),
    (105, 2, 112.0, 24, "HEAL_BLOOAD", "DECREASE_DAMAGE", 0.05, 0.001, 0.05, 0.0002, "Common", 80,
     "Medic Ines"),
    (106, 3, 120.0, 26, "INCOME_BOOST", "BLOOAD_BOOST", 0.15, 0.003, 0.2, 0.004, "Rare", 40,
     "Captain Arlo"),
    (107, 3, 124.0, 28, "DAMAGE_BOOST", "DECREASE_DAMAGE", 0.2, 0.004, 0.08, 0.0003, "Rare", 40,
     "Ranger Kai"),
    (108, 4, 130.0, 30, "DECREASE_DAMAGE", "INCOME_BOOST", 0.08, 0.0003, 0.15, 0.003, "Rare", 30,
     "Warden Suri"),
    (109, 4, 134.0, 32, "DAMGETAP_BOOST", "DAMAGE_BOOST", 0.8, 0.015, 0.2, 0.004, "Rare", 30,
     "Gunner Nils"),
    (110, 5, 150.0, 34, "INCOME_BOOST", "DAMAGE_BOOST", 0.25, 0.004, 0.3, 0.005, "Legend", 10,
     "Marshal Vera"),
    (111, 5, 160.0, 36, "BLOOAD_BOOST", "DECREASE_DAMAGE", 0.3, 0.005, 0.12, 0.0004, "Legend", 10,
     "Titan Goran"),
    (112, 5, 170.0, 40, "HEAL_BLOOAD", "INCOME_BOOST", 0.12, 0.002, 0.25, 0.004, "Legend", 8,
     "Phoenix Ada"),
)

# --- Gift cards: (GiftCardType, Prob, IconName, IconCount) ----------------------------------
GIFT_CARD_ROWS = (
    ("Gold", 60, "gift_cash", "coin_02"),
    ("Diamond", 25, "gift_diamond", "diamond_00"),
    ("Card", 15, "gift_exp", "exp_icon"),
)


# =============================================================================
# Bounds the validator uses (facts of the code, not tuning)
# =============================================================================

WORLD_IDS = tuple(range(FIRST_WORLD_ID, FIRST_WORLD_ID + 5))
LAST_FACTORY = 20                  # hard-coded as the last factory
FLOOR_COUNT = LAST_FACTORY * FLOORS_PER_FACTORY
FARM_BUILDINGS = 4                 # CEO buildings on the farm
SPIN_SECTORS = 8                   # sectors of the wheel
REACHABLE_RAID_LEVEL = 10000       # the last attack row must lie above it
GUARDIAN_LEVEL_BOUND = 2000        # ad upgrades can pass the 1000 cap
CARD_BONUS_MAX = 0.6               # best floor card
BOOST_SUM_BOUND = 1700             # every boost type at once (2+4+5+...+1000)
SPEED_BOOST = 3                    # the x3 speed boost
OFFLINE_BASE_S = 300
ANTIQUE_SALE_SECONDS = 3 * 29      # a sale pays income x 3 x up to 29 s
GIFT_GOLD_SECONDS = 29 * 10        # gift card Gold with the ad
FLYING_CASH_SECONDS = 300
MONEY_LIMIT_PAYOUT = 1e300
MONEY_LIMIT_CHECK = 1e306
SHORT_LABEL_MAX = {"Lv": 4, "LV {0}": 10, "MAX": 7, "GO": 7}


# =============================================================================
# Table schemas (column names and cell kinds, in file order)
# =============================================================================
# Kinds: int, float, bool, str (free text), key (a language key), name (a resource
# or sprite name: [A-Za-z0-9_]+), or the name of an enumeration.

ENUMS = {
    "FactoryType": ("Mining", "Cow", "MC"),
    "ProductType": ("Mineral", "Mineral2", "Mineral3", "MineralReplace"),
    "CEOSkillType": ("AwayTime", "AwayProfit", "UpgradePrice1", "UpgradePrice2", "Profits",
                     "FactorTime", "FloorTime"),
    "BoostType": ("Boost_x2", "Boost_x4", "Boost_x5", "Boost_x10", "Boost_x20", "Boost_x50",
                  "Boost_x100", "Boost_x500", "Boost_x1000"),
    "UnLockType": ("None", "Gold", "Task", "AD", "Diamond"),
    "ItemType": ("TimeWarp", "Boost"),
    "MissionType": ("Null", "UnlockFactory", "ReachFloor", "ReachFloorAny", "PlayTime", "Earn",
                    "Spend"),
    "MissionMethod": ("Global", "Single"),
    "RewardType": ("Coin", "Item", "Diamond"),
    "UpgradeType": ("Common", "Epic"),
    "ProfitType": ("ConveyorSpeed", "ProductPrice", "Efficiency", "Revenue", "AutoCollectTime",
                   "BoostTime", "ResearchCost", "GoldProduct", "FreeCash"),
    "AchievementType": ("Product",),
    "TipGiftType": ("None", "Cash", "Antique"),
    "TipGuideType": ("Upgrade", "Research", "Achievement", "Mission", "Farm", "Shop", "GoldItem",
                     "Spin"),
    "TipGuildShowType": ("Sigle", "Random"),
    "SoldierAbillity": ("None", "DAMGETAP_BOOST", "DAMAGE_BOOST", "HEAL_BLOOAD", "INCOME_BOOST",
                        "BLOOAD_BOOST", "DECREASE_DAMAGE"),
    "SoldierQuality": ("Common", "Rare", "Legend"),
    "FactoryUpgradeType": ("Drill", "Factory", "Car"),
    "GiftCardType": ("Gold", "Diamond", "Card"),
}

LANGUAGES = ("CN", "DE", "ES", "FR", "ID", "IT", "JA", "KO", "PT", "RU", "TH", "TR", "VI", "ZH_TW")

SCHEMAS = {
    "attack": (("AttackID", "int"), ("Index", "int"), ("Level", "int"), ("TurnStart", "int"),
               ("ExpBonus", "float")),
    # UnlockTime is stored in a float but parsed as an int: it must be a whole number.
    "floor": (("FloorID", "int"), ("Factory", "int"), ("GrindRate", "int"), ("UnlockTime", "int"),
              ("FactoryType", "FactoryType"), ("ProductID", "int"), ("ProductType", "ProductType"),
              ("TipModel", "int")),
    "product": (("Lv", "int"), ("Speed", "float")),
    "units": (("UnitsID", "int"), ("Part", "str")),
    "world": (("Index", "int"), ("WorldID", "int"), ("MapName", "str"), ("StartFactory", "int"),
              ("EndFactory", "int")),
    "map": (("Index", "int"), ("MapName", "name"), ("ShowZoo", "bool"),
            ("FactoryType", "FactoryType"), ("FloorName", "name")),
    "ceo": (("Index", "int"), ("Name", "key"), ("Skills", "str"), ("Probability", "int"),
            ("Cost", "int"), ("Icon", "name"), ("Desc", "key"), ("BuildingID", "int"),
            ("BuildingName", "str")),
    "ceoskill": (("Index", "int"), ("CEOSkillType", "CEOSkillType"), ("Desc", "key"),
                 ("Add", "float")),
    "boost": (("Index", "int"), ("BoostType", "BoostType"), ("Multiple", "float"), ("Time", "int"),
              ("IconStr", "name")),
    "shop": (("ItemId", "int"), ("UnLockType", "UnLockType"), ("ItemType", "ItemType"),
             ("Param", "int"), ("Value", "int"), ("Desc", "str")),
    "mission": (("MissionId", "int"), ("MissionType", "MissionType"),
                ("MissionMethod", "MissionMethod"), ("FactorId", "int"), ("Condition", "int"),
                ("Desc", "key"), ("RewardType", "RewardType"), ("RewardValue", "int")),
    "spin": (("Index", "int"), ("RewardType", "RewardType"), ("Value", "int"),
             ("Probability", "int")),
    "upgrade": (("Index", "int"), ("WorldID", "int"), ("UpgradeType", "UpgradeType"),
                ("Name", "key"), ("Icon", "name"), ("Desc", "key"), ("BaseCost", "int"),
                ("Profit", "float"), ("ProfitType", "ProfitType"), ("Max", "int"),
                ("GrindRate", "float")),
    "achievement": (("Index", "int"), ("WorldID", "int"), ("AchievementType", "AchievementType"),
                    ("Desc", "key"), ("ProductID", "int"), ("Condition", "int"),
                    ("Profit", "float"), ("Difficulty", "float")),
    "tipgift": (("Index", "int"), ("TipGiftType", "TipGiftType"), ("Desc", "key")),
    "tipguide": (("Index", "int"), ("TipGuideType", "TipGuideType"), ("IconStr", "name"),
                 ("Desc", "key"), ("TipGuildShowType", "TipGuildShowType"), ("Time", "float")),
    "tipnews": (("Index", "int"), ("Title", "key"), ("Desc", "key")),
    "farmanimal": (("Index", "int"), ("FarmID", "int"), ("GrindRate", "float"),
                   ("FactoryType", "FactoryType"), ("MaxFactoryLevel", "int"),
                   ("MaxCarLevel", "int"), ("MaxDrillLv", "int"), ("IconStr", "name"),
                   ("Desc", "key"), ("IconName", "name"), ("TotalTime", "float")),
    "soldier": (("SoldierID", "int"), ("StarLevel", "int"), ("MaxLevel", "int"),
                ("TotalValue", "float"), ("Control", "int"), ("Abillity1", "SoldierAbillity"),
                ("Abillity2", "SoldierAbillity"), ("BaseAbillity1Value", "float"),
                ("AddAbillity1Value", "float"), ("BaseAbillity2Value", "float"),
                ("AddAbillity2Value", "float"), ("SoldierQuality", "SoldierQuality"),
                ("Weight", "int"), ("Name", "key")),
    "farmupgrade": (("FarmUpgradeID", "int"), ("Name", "key"), ("Des", "key"),
                    ("IconName", "name"), ("FactoryUpgradeType", "FactoryUpgradeType")),
    "giftcard": (("GiftCardIndex", "int"), ("GiftCardType", "GiftCardType"), ("Prob", "int"),
                 ("IconName", "name"), ("IconCount", "name")),
    "antique": (("AntiqueIndex", "int"), ("ProductMul", "float")),
    "language": (("Key", "str"),) + tuple((lang, "str") for lang in LANGUAGES),
}

TABLE_ORDER = ("attack", "floor", "product", "units", "world", "map", "ceo", "ceoskill", "boost",
               "shop", "mission", "spin", "upgrade", "achievement", "tipgift", "tipguide",
               "tipnews", "farmanimal", "soldier", "farmupgrade", "giftcard", "antique",
               "language")

# Texts the code passes to the language table by themselves (not through a table cell).
CODE_KEYS = (
    # economy, factory scene and windows
    "min", "Free", "Max", "MAX", "Lv", "LV {0}", "level+{0}", "PERMIT PENDING", "Not much cash",
    "Not much diamonds", "Start", "Get", "Sure", "Complete!", "Stage {0} - {1}", "Stage {0}",
    "Profit + {0}", "Guard Defense + {0}", "COMPLETE {0} MINES", "TO ENTER", "NEW MINE!",
    "CLICK THE STONE", "CLEAN UP DUST", "MINE INCOME", "REPLACE MINE",
    # modifiers and goals
    "Get {0} Boost!", "Get {0} Cash!", "Play for {0}m", "Earn {0} cash", "Spend {0} cash",
    "A Stack Of Cash", "A Stack Of Diamond", "Add Guardian Exp",
    "New World Unlocked! Login to check Please!", "Collected enough gold, do you want to see?",
    "Hey Boss! It's time to upgrade more machines.", "Let's discover more treasures!",
    # services
    "Waiting to refresh!", "No Ad Ready!", "Waiting...", "Close", "OK", "Purchase Success",
    "Purchase Fail", "Restore Success", "Restore Fail",
    "Transaction submitted and waiting for processing, the reward will be get a few minutes "
    "after payment",
    # HUD
    "Robbers", "New Drill", "Free Cash", "Boost", "Auto Collect",
    "SPEED UP YOUR PRODUCTION FOR 5 MIN!", "AUTO COLLECT IN ALL MINE FOR 10 MIN!",
    "number of free", "number of ads",
    # spin wheel, settings and language windows
    "Lucky Wheel", "SPIN", "Settings", "Sound", "Music", "Vibration", "Language", "Restore", "NEW FLOOR",
    # feature windows and farm
    "Reward: {0} profit X{1}", "Mineral", "Miner", "RANDOM GIFT", "GO", "LEVEL", "UNLOCK",
    "Unlock it now!", "unlock more worlds to get", "Lv {0}", "TREASURE CHEST!",
    "Great, we got a treasure chest. You can get a lot of money by selling it!",
    # raid
    "Boss!", "Level", "Ready!", "OPEN", "CLOSE", "Sort By", "Rarity", "Status", "Mine", "Common",
    "Rare", "Legend", "Guardian", "Remove", "Assign", "level {0} unlock",
    "Increase product line's tap damage by {0}%", "Increase guardian's damage by {0}%",
    "guardian can healing by attacks {0}%", "Increase product line's income by {0}%",
    "Increase guardian's HP by {0}%", "decrease robber's damage by {0}%",
)


# =============================================================================
# Helpers
# =============================================================================

def f32(x):
    """The game keeps these values in single precision."""
    return struct.unpack("f", struct.pack("f", x))[0]


def split_floor(floor_id):
    """(factory 1..20, position 1..10, world 1..5, factory within its world 1..4)."""
    k = (floor_id - 1) // FLOORS_PER_FACTORY + 1
    p = (floor_id - 1) % FLOORS_PER_FACTORY + 1
    w = (k - 1) // FACTORIES_PER_WORLD + 1
    j = (k - 1) % FACTORIES_PER_WORLD + 1
    return k, p, w, j


def product_id(world, position):
    return PRODUCT_ID_BASE + 10 * (world - 1) + position


def product_speed(level):
    s = SPEED_AT_LEVEL_1 + SPEED_PER_LEVEL * (level - 1)
    s += STAR_BONUS * sum(1 for star in STAR_LEVELS if level >= star)
    return round(s, 2)


def unlock_minutes(floor_id):
    k, p, w, j = split_floor(floor_id)
    base = BASE_WAIT_MIN[w - 1][j - 1]
    if p == 1:
        return 0 if j == 1 else base       # a world's start factory opens free
    if k == 1 and p <= OPENING_FREE_FLOORS:
        return 0
    return (base * UPPER_WAIT_SHARE[p] + 50) // 100


def achievement_desc(world, position):
    if position == 0:
        return "Produce {0} minerals"
    return "Mine {0} " + PRODUCT_NAMES[world - 1][position - 1]


def fmt_float(v):
    """Decimal point, no exponent, at least one decimal: 2 -> "2.0", 0.0002 -> "0.0002"."""
    s = format(float(v), ".10f").rstrip("0")
    return s + "0" if s.endswith(".") else s


PLACEHOLDER = re.compile(r"\{(\d+)\}")


def placeholders(text):
    return set(PLACEHOLDER.findall(text))


# =============================================================================
# One function per table: each returns the rows in file order
# =============================================================================

def table_attack():
    return [[i, i, level, ATTACK_TURN_START, bonus]
            for i, (level, bonus) in enumerate(ATTACK_ROWS, 1)]


def table_floor():
    rows = []
    for fid in range(1, FLOOR_COUNT + 1):
        k, p, w, _ = split_floor(fid)
        ptype = "Mineral" if p <= 4 else "Mineral2" if p <= 7 else "Mineral3"
        rows.append([fid, k, p, unlock_minutes(fid), WORLD_FACTORY_TYPES[w - 1],
                     product_id(w, p), ptype, 0])
    return rows


def table_product():
    return [[lv, product_speed(lv)] for lv in range(1, MAX_FLOOR_LEVEL + 1)]


def table_units():
    two = [a + b for a in "abcdefghijklmnopqrstuvwxyz" for b in "abcdefghijklmnopqrstuvwxyz"]
    parts = ["K", "M", "B", "T"] + two
    return [[i, parts[i]] for i in range(UNIT_ROWS)]


def table_world():
    rows = []
    for w, name in enumerate(WORLD_NAMES, 1):
        first = (w - 1) * FACTORIES_PER_WORLD + 1
        rows.append([FIRST_WORLD_ID + w - 1, FIRST_WORLD_ID + w - 1, name, first,
                     first + FACTORIES_PER_WORLD - 1])
    return rows


def table_map():
    rows = []
    for k in range(1, LAST_FACTORY + 1):
        w, j = (k - 1) // FACTORIES_PER_WORLD + 1, (k - 1) % FACTORIES_PER_WORLD + 1
        rows.append([k, "Factory_%d_%d" % (w, j), False, WORLD_FACTORY_TYPES[w - 1],
                     "Floor_%d" % w])
    return rows


def table_ceo():
    return [[index, name, skills, prob, cost, "iconBuiliding%d" % index, desc, building_id,
             building]
            for building_id, (index, name, skills, prob, cost, desc, building)
            in enumerate(CEO_ROWS)]


def table_ceoskill():
    return [list(row) for row in CEO_SKILL_ROWS]


def table_boost():
    return [list(row) for row in BOOST_ROWS]


def table_shop():
    return [[item, "Diamond", kind, price, value, desc]
            for item, kind, price, value, desc in SHOP_ROWS]


def table_mission():
    rows = []
    for i, (kind, factory, cond, reward) in enumerate(MISSION_ROWS, 1):
        method = "Single" if factory else "Global"
        rows.append([i, kind, method, factory, cond, MISSION_DESC[kind], "Diamond", reward])
    return rows


def table_spin():
    return [[i, kind, value, prob] for i, (kind, value, prob) in enumerate(SPIN_ROWS, 1)]


def table_upgrade():
    rows = []
    for w in range(1, len(WORLD_IDS) + 1):
        for n, (name, icon, desc, base, profit, ptype, mx) in enumerate(RESEARCH_COMMON, 1):
            grind = round(RESEARCH_ORDERS_PER_WORLD / (0.86 * mx), 2)
            rows.append([100 * w + n, FIRST_WORLD_ID + w - 1, "Common", name, icon, desc, base,
                         profit, ptype, mx, grind])
    for index, name, icon, desc, base, profit, ptype, mx, grind in RESEARCH_EPIC:
        rows.append([index, 0, "Epic", name, icon, desc, base, profit, ptype, mx, grind])
    return rows


def table_achievement():
    rows = []
    for w in range(1, len(WORLD_IDS) + 1):
        for n, (pos, cond, profit) in enumerate(ACHIEVEMENT_ROWS, 1):
            pid = product_id(w, pos) if pos else 0
            rows.append([100 * w + n, FIRST_WORLD_ID + w - 1, "Product", achievement_desc(w, pos),
                         pid, cond, profit, ACHIEVEMENT_DIFFICULTY[w - 1]])
    return rows


def table_tipgift():
    return [[i, kind, desc] for i, (kind, desc) in enumerate(TIP_GIFT_ROWS, 1)]


def table_tipguide():
    return [[i, kind, icon, desc, "Sigle", time]
            for i, (kind, icon, desc, time) in enumerate(TIP_GUIDE_ROWS, 1)]


def table_tipnews():
    return [[i, title, desc] for i, (title, desc) in enumerate(TIP_NEWS_ROWS, 1)]


def table_farmanimal():
    rows = []
    for i, (grind, ftype, max_lv, desc, total) in enumerate(FARM_SITE_ROWS, 1):
        icon = "farm_site%d" % i
        rows.append([i, i, grind, ftype, max_lv, max_lv, max_lv, icon, desc, icon, total])
    return rows


def table_soldier():
    return [[sid, star, GUARDIAN_MAX_LEVEL, total, control, ab1, ab2, b1, a1, b2, a2, quality,
             weight, name]
            for (sid, star, total, control, ab1, ab2, b1, a1, b2, a2, quality, weight, name)
            in SOLDIER_ROWS]


def table_farmupgrade():
    return [[i, name, des, icon, kind]
            for i, (name, des, icon, kind) in enumerate(FARM_UPGRADE_ROWS, 1)]


def table_giftcard():
    return [[i, kind, prob, icon, count]
            for i, (kind, prob, icon, count) in enumerate(GIFT_CARD_ROWS, 1)]


def table_antique():
    return [[i, round(ANTIQUE_MUL_FIRST + ANTIQUE_MUL_STEP * (i - 1), 1)]
            for i in range(1, ANTIQUE_COUNT + 1)]


def table_language():
    """Copied through from tools/data/texts.py (checked by the validator)."""
    rows = []
    for key, translations in texts.ROWS:
        unknown = set(translations) - set(LANGUAGES)
        if unknown:
            raise GenerationError("texts.py: row %r names unknown languages %s"
                                  % (key, sorted(unknown)))
        rows.append([key] + [translations.get(lang, "") for lang in LANGUAGES])
    return rows


TABLE_BUILDERS = {name: globals()["table_" + name] for name in TABLE_ORDER}


# =============================================================================
# Writing
# =============================================================================

class GenerationError(Exception):
    pass


def format_cell(table, column, kind, value):
    where = "%s.%s = %r" % (table, column, value)
    if kind == "int":
        if not isinstance(value, int) or isinstance(value, bool):
            raise GenerationError("not an int: " + where)
        return str(value)
    if kind == "float":
        if isinstance(value, bool) or not isinstance(value, (int, float)) \
                or not math.isfinite(value):
            raise GenerationError("not a finite number: " + where)
        return fmt_float(value)
    if kind == "bool":
        if not isinstance(value, bool):
            raise GenerationError("not a bool: " + where)
        return "True" if value else "False"
    if not isinstance(value, str):
        raise GenerationError("not a text: " + where)
    if kind in ENUMS and value not in ENUMS[kind]:
        raise GenerationError("not a member of %s: %s" % (kind, where))
    return value


def render(table, rows):
    schema = SCHEMAS[table]
    lines = ["# %s: generated by tools/gen_tables.py, edit the generator not this file" % table,
             "\t".join(col for col, _ in schema)]
    for row in rows:
        if len(row) != len(schema):
            raise GenerationError("%s: row %r has %d cells, the header %d"
                                  % (table, row[:1], len(row), len(schema)))
        lines.append("\t".join(format_cell(table, col, kind, value)
                               for (col, kind), value in zip(schema, row)))
    return "\n".join(lines) + "\n"


# =============================================================================
# Validation: reads the text of every table back and checks the rules the code
# relies on. Everything here works on the file text, not on the tuning above.
# =============================================================================

INT_RE = re.compile(r"-?[0-9]+\Z")
FLOAT_RE = re.compile(r"-?[0-9]+(\.[0-9]+)?\Z")
NAME_RE = re.compile(r"[A-Za-z0-9_]+\Z")


class Report:
    def __init__(self):
        self.errors = []
        self.notes = []

    def check(self, ok, rule, message):
        if not ok:
            self.errors.append("[%s] %s" % (rule, message))
        return ok


def parse_table(name, data, rep):
    """File bytes -> list of typed rows (dicts), following the format rules."""
    schema = SCHEMAS[name]
    rule = "format %s" % name
    if not rep.check(not data.startswith(b"\xef\xbb\xbf"), rule, "starts with a byte-order mark"):
        data = data[3:]
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        rep.check(False, rule, "not UTF-8: %s" % e)
        return []
    rep.check("\r" not in text, rule, "holds a carriage return (LF line ends only)")
    rep.check(text.endswith("\n"), rule, "last line has no line feed")
    lines = text.rstrip("\n").split("\n")
    for n, line in enumerate(lines, 1):
        rep.check(line.strip() != "", rule, "line %d is blank" % n)
    if not rep.check(len(lines) >= 2, rule, "no header line"):
        return []
    rep.check(lines[0].strip() != "" and lines[0].startswith("#"), rule,
              "line 1 must be a non-empty comment")
    header = lines[1].split("\t")
    want = [col for col, _ in schema]
    if not rep.check(header == want, rule, "header is %r, expected %r" % (header, want)):
        return []
    rows, first_cells = [], set()
    for n, line in enumerate(lines[2:], 3):
        cells = line.split("\t")
        if not rep.check(len(cells) == len(schema), rule,
                         "line %d has %d cells, expected %d" % (n, len(cells), len(schema))):
            continue
        rep.check(cells[0] not in first_cells, "cells-and-keys",
                  "%s line %d: first cell %r repeats" % (name, n, cells[0]))
        first_cells.add(cells[0])
        row = {"_line": n}
        for (col, kind), cell in zip(schema, cells):
            row[col] = parse_cell(name, n, col, kind, cell, rep)
        rows.append(row)
    return rows


def parse_cell(table, line, col, kind, cell, rep):
    where = "%s line %d %s=%r" % (table, line, col, cell)
    rep.check(cell == cell.strip(), "format", where + ": leading or trailing white space")
    if kind == "int":
        rep.check(INT_RE.match(cell) is not None, "cells-and-keys", where + ": not an int")
        return int(cell) if INT_RE.match(cell) else 0
    if kind == "float":
        ok = rep.check(FLOAT_RE.match(cell) is not None, "format", where + ": not a float")
        return float(cell) if ok else 0.0
    if kind == "bool":
        rep.check(cell in ("True", "False"), "format", where + ": bool must be True or False")
        return cell == "True"
    if kind in ENUMS:
        rep.check(cell in ENUMS[kind], "cells-and-keys", where + ": not a member name of " + kind)
        return cell
    if kind == "name":
        rep.check(NAME_RE.match(cell) is not None, "format",
                  where + ": resource names may hold only [A-Za-z0-9_]")
    elif kind == "key":
        rep.check(cell != "", "format", where + ": empty language key")
    return cell


def check_keys(name, rows, rep):
    key = SCHEMAS[name][0][0]
    seen = set()
    for r in rows:
        rep.check(r[key] not in seen, "cells-and-keys",
                  "%s line %d: key %s=%r repeats" % (name, r["_line"], key, r[key]))
        seen.add(r[key])


def world_of_factory(t, factory):
    for w in t["world"]:
        if w["StartFactory"] <= factory <= w["EndFactory"]:
            return w["Index"]
    return None


def rule_attack(t, rep):
    rows = t["attack"]
    rep.check(len(rows) >= 1, "raid-levels", "attack: needs at least one row")
    levels = [r["Level"] for r in rows]
    rep.check(all(a < b for a, b in zip(levels, levels[1:])), "raid-levels",
              "attack: Level must be unique and strictly ascending: %s" % levels)
    if rows:
        rep.check(levels[-1] > REACHABLE_RAID_LEVEL, "attack",
                  "attack: the last Level %d must lie above any reachable raid level (%d)"
                  % (levels[-1], REACHABLE_RAID_LEVEL))
    for r in rows:
        rep.check(r["TurnStart"] >= 0 and r["TurnStart"] % 5 == 0, "attack",
                  "attack %d: TurnStart must be >= 0 and a multiple of 5" % r["AttackID"])
        rep.check(r["ExpBonus"] > 0, "attack", "attack %d: ExpBonus must be > 0" % r["AttackID"])


def rule_world(t, rep):
    rows = t["world"]
    ids = [r["Index"] for r in rows]
    rep.check(ids == list(WORLD_IDS), "worlds", "world: Index must be %s, is %s"
              % (list(WORLD_IDS), ids))
    for r in rows:
        rep.check(r["Index"] == r["WorldID"], "worlds", "world %d: WorldID must equal Index"
                  % r["Index"])
        rep.check(r["MapName"] != "", "world", "world %d: MapName is empty" % r["Index"])
        rep.check(r["EndFactory"] - r["StartFactory"] + 1 >= 2, "worlds",
                  "world %d: needs at least 2 factories" % r["Index"])
    expect = 1
    for r in rows:
        rep.check(r["StartFactory"] == expect, "worlds",
                  "world %d: StartFactory must be %d (contiguous from 1)" % (r["Index"], expect))
        expect = r["EndFactory"] + 1
    if rows:
        rep.check(rows[-1]["EndFactory"] == LAST_FACTORY, "worlds",
                  "world: the last world must end at factory %d" % LAST_FACTORY)


def rule_map(t, rep):
    rows = t["map"]
    rep.check([r["Index"] for r in rows] == list(range(1, LAST_FACTORY + 1)), "floors",
              "map: needs one row per factory 1..%d in order" % LAST_FACTORY)
    by_index = {r["Index"]: r for r in rows}
    rep.check(by_index.get(1, {}).get("MapName") == "Factory_1_1", "map",
              "map: factory 1 must use the fallback MapName Factory_1_1")
    for r in rows:
        rep.check(r["ShowZoo"] is False, "map", "map %d: ShowZoo is unread, write False"
                  % r["Index"])


def rule_floor(t, rep):
    rows = t["floor"]
    rep.check([r["FloorID"] for r in rows] == list(range(1, FLOOR_COUNT + 1)), "floors",
              "floor: FloorID must run 1..%d densely in order" % FLOOR_COUNT)
    maps = {r["Index"]: r for r in t["map"]}
    starts = {r["StartFactory"] for r in t["world"]}
    world_ids = {w["Index"]: w for w in t["world"]}
    for r in rows:
        f = r["FloorID"]
        k = (f - 1) // 10 + 1
        p = (f - 1) % 10 + 1
        rep.check(r["Factory"] == k, "floors", "floor %d: Factory must be %d" % (f, k))
        rep.check(r["GrindRate"] == p, "floors", "floor %d: GrindRate must be the position %d"
                  % (f, p))
        wait = r["UnlockTime"]
        rep.check(0 <= wait <= MAX_WAIT_MIN, "floor",
                  "floor %d: UnlockTime %d must lie in 0..%d" % (f, wait, MAX_WAIT_MIN))
        if f <= 5:
            rep.check(wait == 0, "floors", "floor %d: floors 1-5 must not wait" % f)
        if p == 1 and k in starts:
            rep.check(wait == 0, "floor",
                      "floor %d: ground floor of a world's start factory must not wait" % f)
        m = maps.get(k)
        rep.check(m is not None and m["FactoryType"] == r["FactoryType"], "floor",
                  "floor %d: FactoryType must equal map %d's" % (f, k))
        rep.check(r["ProductType"] in ("Mineral", "Mineral2", "Mineral3"), "floor",
                  "floor %d: ProductType must be Mineral, Mineral2 or Mineral3" % f)
        pid = r["ProductID"]
        rep.check(not 0 <= pid <= ANTIQUE_COUNT, "floor",
                  "floor %d: ProductID %d clashes with the antique ids 0..%d"
                  % (f, pid, ANTIQUE_COUNT))
        w = world_of_factory(t, k)
        if w in world_ids:
            expect = PRODUCT_ID_BASE + 10 * (w - WORLD_IDS[0]) + p
            rep.check(pid == expect, "floor",
                      "floor %d: ProductID must be %d (world and position)" % (f, expect))
        rep.check(r["TipModel"] == 0, "floor", "floor %d: TipModel is unread, write 0" % f)


def rule_product(t, rep):
    rows = t["product"]
    rep.check([r["Lv"] for r in rows] == list(range(1, MAX_FLOOR_LEVEL + 1)), "product",
              "product: needs Lv 1..%d in order" % MAX_FLOOR_LEVEL)
    speeds = [r["Speed"] for r in rows]
    rep.check(all(s > 0 for s in speeds), "product", "product: every Speed must be > 0")
    rep.check(all(a <= b for a, b in zip(speeds, speeds[1:])), "product",
              "product: Speed must not drop with the level")


def rule_units(t, rep):
    rows = t["units"]
    ids = [r["UnitsID"] for r in rows]
    rep.check(ids == list(range(len(rows))), "units", "units: UnitsID must run 0..n densely")
    # k divisions by 1000 show row k-1; DBL_MAX needs floor(log1000(DBL_MAX)) divisions,
    # and the highest row is never shown.
    need = int(math.log(sys.float_info.max, 1000)) + 1
    rep.check(len(rows) >= need, "money-finite",
              "units: %d rows do not reach DBL_MAX with a spare row (need %d)"
              % (len(rows), need))
    parts = [r["Part"] for r in rows]
    rep.check(len(set(parts)) == len(parts), "units", "units: Part values repeat")
    for r in rows:
        rep.check(r["Part"] != "" and " " not in r["Part"], "units",
                  "units %d: Part must be a non-empty suffix without spaces" % r["UnitsID"])


def rule_ceo(t, rep):
    rows = t["ceo"]
    skills = {r["Index"] for r in t["ceoskill"]}
    rep.check(len(rows) <= FARM_BUILDINGS, "ceo",
              "ceo: %d rows, but the farm has %d buildings" % (len(rows), FARM_BUILDINGS))
    for i, r in enumerate(rows):
        rep.check(r["BuildingID"] == i, "ceo-totals",
                  "ceo %d: BuildingID must be %d (0, 1, 2, ... in table order)" % (r["Index"], i))
        rep.check(r["Cost"] >= 2, "ceo", "ceo %d: Cost must be >= 2" % r["Index"])
        rep.check(r["Icon"] == "iconBuiliding%d" % r["Index"], "ceo",
                  "ceo %d: Icon must be iconBuiliding%d" % (r["Index"], r["Index"]))
        ids = r["Skills"].split(",")
        for s in ids:
            ok = INT_RE.match(s) is not None and int(s) in skills
            rep.check(ok, "ceo", "ceo %d: Skills entry %r is not a ceoskill Index"
                      % (r["Index"], s))


def ceo_skill_totals(t):
    """Sum of Add x max level over every CEO that has the skill, by skill type."""
    by_index = {r["Index"]: r for r in t["ceoskill"]}
    totals = {name: 0.0 for name in ENUMS["CEOSkillType"]}
    for ceo in t["ceo"]:
        for s in ceo["Skills"].split(","):
            if INT_RE.match(s) and int(s) in by_index:
                sk = by_index[int(s)]
                totals[sk["CEOSkillType"]] += sk["Add"] * CEO_MAX_LEVEL
    return totals


def rule_ceoskill(t, rep):
    cuts = ("UpgradePrice1", "UpgradePrice2", "FactorTime", "FloorTime")
    for r in t["ceoskill"]:
        rep.check(placeholders(r["Desc"]) == {"0"}, "ceoskill",
                  "ceoskill %d: Desc needs exactly the placeholder {0}" % r["Index"])
        if r["CEOSkillType"] in cuts:
            rep.check(r["Add"] < 0, "ceoskill",
                      "ceoskill %d: a cut (%s) needs a negative Add" % (r["Index"],
                                                                      r["CEOSkillType"]))
    totals = ceo_skill_totals(t)
    for kind, total in totals.items():
        rep.check(total > -1, "ceo-totals", "ceoskill: %s total at level %d is %.2f (must be > -1)"
                  % (kind, CEO_MAX_LEVEL, total))
        if kind in cuts:
            rep.check(total >= -0.5, "ceoskill",
                      "ceoskill: %s total %.2f leaves no headroom (keep >= -0.5)" % (kind, total))
    rep.check(OFFLINE_BASE_S + 60 * totals["AwayTime"] > 0, "ceoskill",
              "ceoskill: AwayTime total makes the offline cap <= 0")


def rule_boost(t, rep):
    kinds = [r["BoostType"] for r in t["boost"]]
    rep.check(len(set(kinds)) == len(kinds), "boost", "boost: a BoostType has several rows")
    for r in t["boost"]:
        rep.check(r["Time"] > 0, "boost", "boost %d: Time must be > 0" % r["Index"])
        rep.check(r["Multiple"] > 0, "boost", "boost %d: Multiple must be > 0" % r["Index"])


def rule_shop(t, rep):
    boosts = {r["Index"] for r in t["boost"]}
    for r in t["shop"]:
        i = r["ItemId"]
        rep.check(r["UnLockType"] == "Diamond", "shop-rows",
                  "shop %d: only Diamond rows work (not %s)" % (i, r["UnLockType"]))
        rep.check(r["Param"] > 0, "shop", "shop %d: Param (price) must be > 0" % i)
        if r["ItemType"] == "TimeWarp":
            rep.check(r["Value"] > 0, "shop", "shop %d: a time warp needs Value > 0" % i)
        else:
            rep.check(r["Value"] in boosts, "shop-rows",
                      "shop %d: Value %d is no boost Index" % (i, r["Value"]))
        rep.check(0 < len(r["Desc"]) <= 12 and r["Desc"].isascii(), "shop",
                  "shop %d: Desc is shown raw; keep it short and language-neutral" % i)


def rule_mission(t, rep):
    for r in t["mission"]:
        i, kind, fac, cond = r["MissionId"], r["MissionType"], r["FactorId"], r["Condition"]
        if kind == "UnlockFactory":
            ok = fac == 0 and 1 <= cond <= LAST_FACTORY
        elif kind == "ReachFloor":
            ok = 1 <= fac <= LAST_FACTORY and 1 <= cond <= FLOORS_PER_FACTORY
        elif kind == "ReachFloorAny":
            ok = fac == 0 and 1 <= cond <= FLOOR_COUNT
        else:
            ok = False
        rep.check(ok, "mission", "mission %d: %s with FactorId %d and Condition %d has no counter"
                  % (i, kind, fac, cond))
        want = {"0", "1"} if fac else {"0"}
        rep.check(placeholders(r["Desc"]) == want, "mission",
                  "mission %d: Desc must use the placeholders %s" % (i, sorted(want)))
        rep.check(r["RewardValue"] > 0, "mission", "mission %d: RewardValue must be > 0" % i)
        rep.check(r["RewardType"] == "Diamond", "mission", "mission %d: write Diamond" % i)
        rep.check(r["MissionMethod"] == ("Single" if fac else "Global"), "mission",
                  "mission %d: MissionMethod is Single with a FactorId, else Global" % i)


def rule_spin(t, rep):
    rows = t["spin"]
    rep.check(1 <= len(rows) <= SPIN_SECTORS, "spin-wheel",
              "spin: needs 1..%d rows, has %d" % (SPIN_SECTORS, len(rows)))
    for r in rows:
        rep.check(r["Probability"] > 0, "spin-wheel", "spin %d: Probability must be > 0" % r["Index"])
        rep.check(r["RewardType"] != "Item", "spin", "spin %d: Item prizes pay nothing"
                  % r["Index"])
        rep.check(r["Value"] > 0, "spin", "spin %d: Value must be > 0" % r["Index"])


def rule_upgrade(t, rep):
    worlds = {r["Index"] for r in t["world"]}
    sums = {"ResearchCost": 0.0, "GoldProduct": 0.0}
    for r in t["upgrade"]:
        i = r["Index"]
        rep.check(i != 0, "upgrade", "upgrade: Index 0 never gets its texts")
        rep.check(r["Max"] >= 1, "upgrade", "upgrade %d: Max must be >= 1" % i)
        if r["UpgradeType"] == "Common":
            rep.check(r["WorldID"] in worlds, "research-sums",
                      "upgrade %d: a common line needs a world Index, not %d" % (i, r["WorldID"]))
        else:
            rep.check(r["WorldID"] == 0, "upgrade", "upgrade %d: an epic line needs WorldID 0" % i)
        rep.check(r["ProfitType"] not in ("Efficiency", "ConveyorSpeed"), "research-sums",
                  "upgrade %d: %s changes no income" % (i, r["ProfitType"]))
        rep.check(r["BaseCost"] > 0 and r["GrindRate"] > 0 and r["Profit"] > 0, "upgrade",
                  "upgrade %d: BaseCost, GrindRate and Profit must be > 0" % i)
        rep.check(placeholders(r["Desc"]) == {"0"}, "upgrade",
                  "upgrade %d: Desc needs exactly the placeholder {0}" % i)
        if r["ProfitType"] in sums:
            sums[r["ProfitType"]] += r["Profit"] * r["Max"]
    rep.check(sums["ResearchCost"] < 1, "research-sums",
              "upgrade: sum of ResearchCost Profit x Max is %.3f (must be < 1)"
              % sums["ResearchCost"])
    rep.check(sums["GoldProduct"] < 3.6, "research-sums",
              "upgrade: sum of GoldProduct Profit x Max is %.3f (must be < 3.6)"
              % sums["GoldProduct"])


def rule_achievement(t, rep):
    worlds = {r["Index"] for r in t["world"]}
    floor_pids = {}
    for f in t["floor"]:
        floor_pids.setdefault(world_of_factory(t, f["Factory"]), set()).add(f["ProductID"])
    for r in t["achievement"]:
        i = r["Index"]
        rep.check(r["WorldID"] in worlds, "achievement",
                  "achievement %d: WorldID %d is no world Index" % (i, r["WorldID"]))
        pid = r["ProductID"]
        rep.check(pid == 0 or pid in floor_pids.get(r["WorldID"], set()), "achievement",
                  "achievement %d: ProductID %d is no product of world %d" % (i, pid,
                                                                           r["WorldID"]))
        target = int(f32(f32(r["Condition"]) * f32(r["Difficulty"])))
        rep.check(target >= 1, "achievement", "achievement %d: target %d must be >= 1"
                  % (i, target))
        rep.check(r["Profit"] >= 1, "achievement-profit", "achievement %d: Profit %.2f must be >= 1"
                  % (i, r["Profit"]))
        rep.check(placeholders(r["Desc"]) == {"0"}, "achievement",
                  "achievement %d: Desc needs exactly the placeholder {0}" % i)


def rule_tips(t, rep):
    kinds = [r["TipGiftType"] for r in t["tipgift"]]
    rep.check(kinds.count("Cash") == 1, "tip-gifts", "tipgift: needs exactly one Cash row")
    rep.check(kinds.count("Antique") == 1, "tip-gifts", "tipgift: needs exactly one Antique row")
    rep.check("None" not in kinds, "tip-gifts", "tipgift: a None row stops gifts and antiques")
    guides = t["tipguide"]
    rep.check(len(guides) >= 2, "tipguide", "tipguide: needs at least 2 rows")
    for r in guides:
        rep.check(r["Time"] > 0, "tipguide", "tipguide %d: Time must be > 0" % r["Index"])
        rep.check(r["TipGuideType"] != "GoldItem", "tipguide",
                  "tipguide %d: the GoldItem window is unreachable" % r["Index"])
        rep.check(r["TipGuildShowType"] == "Sigle", "tipguide",
                  "tipguide %d: TipGuildShowType is unread, write Sigle" % r["Index"])
    rep.check(len(t["tipnews"]) >= 1, "tipnews", "tipnews: needs at least 1 row")


def rule_farm(t, rep):
    rows = t["farmanimal"]
    map_types = {r["FactoryType"] for r in t["map"]}
    rep.check([r["Index"] for r in rows] == list(range(1, len(rows) + 1)), "farmanimal",
              "farmanimal: Index must run 1..N densely")
    rep.check(bool(rows) and rows[0]["FactoryType"] == "Mining", "farmanimal",
              "farmanimal: site 1 must be Mining so it opens early")
    for r in rows:
        i = r["Index"]
        rep.check(r["FactoryType"] in map_types, "farmanimal",
                  "farmanimal %d: FactoryType %s appears in no map row" % (i, r["FactoryType"]))
        for col in ("MaxFactoryLevel", "MaxCarLevel", "MaxDrillLv"):
            rep.check(r[col] >= 1, "farmanimal", "farmanimal %d: %s must be >= 1" % (i, col))
        rep.check(r["GrindRate"] >= 0.5, "farmanimal", "farmanimal %d: GrindRate must be >= 0.5"
                  % i)
        rep.check(r["TotalTime"] > 0, "farmanimal", "farmanimal %d: TotalTime must be > 0" % i)
    kinds = [r["FactoryUpgradeType"] for r in t["farmupgrade"]]
    rep.check(sorted(kinds) == sorted(ENUMS["FactoryUpgradeType"]), "farmupgrade",
              "farmupgrade: needs exactly one row per type, has %s" % kinds)
    for r in t["farmupgrade"]:
        rep.check(placeholders(r["Des"]) == {"0"}, "farmupgrade",
                  "farmupgrade %d: Des needs exactly the placeholder {0}" % r["FarmUpgradeID"])


def soldier_skill(r, kind, level):
    """Value of skill `kind` of guardian row r at `level` (0 when it lacks the skill)."""
    value = 0.0
    if r["Abillity1"] == kind:
        value = max(value, r["BaseAbillity1Value"] + r["AddAbillity1Value"] * (level - 20))
    if r["Abillity2"] == kind:
        value = max(value, r["BaseAbillity2Value"] + r["AddAbillity2Value"] * (level - 40))
    return value


def rule_soldier(t, rep):
    rows = t["soldier"]
    rep.check(len(rows) >= 4, "soldier", "soldier: needs at least 4 rows")
    if len(rows) < 10:
        rep.notes.append("soldier: fewer than 10 guardians cannot staff a whole factory")
    names = ["Soldier%d" % r["SoldierID"] for r in rows]
    for a in names:
        for b in names:
            rep.check(a == b or a not in b, "guardians", "soldier: model name %s lies inside %s"
                      % (a, b))
    for r in rows:
        i = r["SoldierID"]
        rep.check(1 <= r["StarLevel"] <= 5, "guardians", "soldier %d: StarLevel must be 1..5" % i)
        rep.check(r["TotalValue"] > r["Control"] >= 1, "guardians",
                  "soldier %d: needs TotalValue > Control >= 1" % i)
        rep.check(r["Weight"] >= 1, "guardians", "soldier %d: Weight must be >= 1" % i)
        rep.check(r["MaxLevel"] == GUARDIAN_MAX_LEVEL, "soldier",
                  "soldier %d: MaxLevel is unread, write %d" % (i, GUARDIAN_MAX_LEVEL))
        dec = soldier_skill(r, "DECREASE_DAMAGE", GUARDIAN_LEVEL_BOUND)
        rep.check(dec < 1, "guardians", "soldier %d: DECREASE_DAMAGE reaches %.3f at level %d"
                  % (i, dec, GUARDIAN_LEVEL_BOUND))


def rule_giftcard(t, rep):
    rows = t["giftcard"]
    rep.check(len(rows) >= 2, "gift-cards", "giftcard: needs at least 2 rows")
    for kind in ("Gold", "Diamond"):
        rep.check(any(r["GiftCardType"] == kind and r["Prob"] > 0 for r in rows), "gift-cards",
                  "giftcard: needs a %s row with Prob > 0" % kind)
    for r in rows:
        rep.check(r["Prob"] >= 0, "giftcard", "giftcard %d: Prob must be >= 0"
                  % r["GiftCardIndex"])
    if any(r["GiftCardType"] == "Card" for r in rows):
        rep.check(len(t["soldier"]) > 0, "giftcard", "giftcard: Card rows need guardians")


def rule_antique(t, rep):
    rows = t["antique"]
    rep.check([r["AntiqueIndex"] for r in rows] == list(range(1, ANTIQUE_COUNT + 1)), "antique",
              "antique: AntiqueIndex must run 1..%d densely" % ANTIQUE_COUNT)
    for r in rows:
        rep.check(r["ProductMul"] >= 0, "antique", "antique %d: ProductMul must be >= 0"
                  % r["AntiqueIndex"])


def table_key_cells(t):
    """Every table cell the code looks up in the language table."""
    keys = []
    for name, schema in SCHEMAS.items():
        if name == "language":
            continue
        for col, kind in schema:
            if kind == "key":
                keys.extend((name, col, r[col]) for r in t[name])
    return keys


def rule_language(t, rep):
    rows = t["language"]
    by_key = {}
    for r in rows:
        key = r["Key"]
        rep.check(key != "", "language", "language line %d: empty key" % r["_line"])
        rep.check(key not in by_key, "language", "language: key %r repeats" % key)
        by_key[key] = r
        want = placeholders(key)
        for lang in LANGUAGES:
            cell = r[lang]
            if cell == "":
                continue
            rep.check(placeholders(cell) == want, "language",
                      "language %r %s: placeholders %s differ from the key's %s"
                      % (key, lang, sorted(placeholders(cell)), sorted(want)))
            rep.check(PLACEHOLDER.sub("", cell).count("{") == 0
                      and PLACEHOLDER.sub("", cell).count("}") == 0, "language",
                      "language %r %s: stray brace" % (key, lang))
        rep.check(PLACEHOLDER.sub("", key).count("{") == 0, "language",
                  "language %r: stray brace in the key" % key)
    required, seen = [], set()
    for table, col, key in [("code", "", k) for k in CODE_KEYS] + table_key_cells(t):
        if key not in seen:
            seen.add(key)
            required.append((table, col, key))
    for table, col, key in required:
        r = by_key.get(key)
        src = "a text the code uses" if table == "code" else "%s.%s" % (table, col)
        if not rep.check(r is not None, "language",
                         "language: no row for %r (%s); add it to tools/data/texts.py"
                         % (key, src)):
            continue
        missing = [lang for lang in LANGUAGES if r[lang] == ""]
        rep.check(not missing, "language", "language %r: no translation for %s"
                  % (key, ", ".join(missing)))
    for key, limit in SHORT_LABEL_MAX.items():
        r = by_key.get(key)
        for lang in LANGUAGES if r else ():
            rep.check(len(r[lang]) <= limit, "language",
                      "language %r %s: %r is too long for its button (max %d)"
                      % (key, lang, r[lang], limit))
    filled = sum(1 for r in rows for lang in LANGUAGES if r[lang] != "")
    total = len(rows) * len(LANGUAGES)
    rep.notes.append("language: %d keys, %d of %d cells translated (%.1f %%)"
                     % (len(rows), filled, total, 100.0 * filled / max(total, 1)))


def money_bounds(t):
    """The largest income per second (all boosts of the boost table, x3 speed), its
    unboosted base, and the largest coin price any table produces."""
    ach = {}
    for r in t["achievement"]:
        ach[r["WorldID"]] = ach.get(r["WorldID"], 0.0) + r["Profit"]
    research = {}
    for r in t["upgrade"]:
        if r["UpgradeType"] == "Common":
            research.setdefault(r["WorldID"], {}).setdefault(r["ProfitType"], 0.0)
            research[r["WorldID"]][r["ProfitType"]] += r["Profit"] * r["Max"]
    epic = {}
    for r in t["upgrade"]:
        if r["UpgradeType"] == "Epic":
            epic[r["ProfitType"]] = epic.get(r["ProfitType"], 0.0) + r["Profit"] * r["Max"]
    ceo = ceo_skill_totals(t)
    antique = 1 + max((r["ProductMul"] for r in t["antique"]), default=0.0)
    guardian = 1 + max((soldier_skill(r, "INCOME_BOOST", GUARDIAN_LEVEL_BOUND)
                        for r in t["soldier"]), default=0.0)
    speed = max((r["Speed"] for r in t["product"]), default=1.0)
    top_level = max((r["Lv"] for r in t["product"]), default=1)
    income = 0.0
    for f in t["floor"]:
        fid, p = f["FloorID"], f["GrindRate"]
        w = world_of_factory(t, f["Factory"])
        res = research.get(w, {})
        grind = 1.0 if p <= 2 else 0.85 ** p
        gain = (grind * guardian * antique * 2.0 ** p * (1 + CARD_BONUS_MAX)
                * 2 * 10.0 ** (fid - 1) * (10 + 7 * (top_level - 1))
                * (1 + max(0.0, ceo["Profits"]))
                * (1 + res.get("ProductPrice", 0.0) + epic.get("ProductPrice", 0.0))
                * (1 + (res.get("Revenue", 0.0) + epic.get("Revenue", 0.0) if p <= 3 else 0.0))
                * max(1.0, ach.get(w, 0.0)))
        income += gain * speed / 2
    boost_sum = sum(r["Multiple"] for r in t["boost"])
    cost = 0.0
    up_cut = 1 + max(0.0, ceo["UpgradePrice1"], ceo["UpgradePrice2"])
    for f in t["floor"]:
        fid, p = f["FloorID"], f["GrindRate"]
        cost = max(cost, 12 * 10.0 ** fid * p * (top_level - 1) * up_cut * 2.0 ** p)
        cost = max(cost, 2 * 10.0 ** (fid + 1) * (3 * FLOORS_PER_FACTORY + 1))
    starts = {r["Index"]: r["StartFactory"] for r in t["world"]}
    for r in t["upgrade"]:
        if r["UpgradeType"] == "Common" and r["WorldID"] in starts:
            x = 2 * 0.43 * r["Max"] * r["GrindRate"]
            n = int(x)
            cost = max(cost, 10.0 ** n * 10.0 ** (10 * (starts[r["WorldID"]] - 1))
                       * r["BaseCost"] * (1 + x - n))
    return income, income * max(boost_sum, 1.0) * SPEED_BOOST, cost


def rule_numbers(t, rep):
    base, boosted, cost = money_bounds(t)
    rep.check(math.isfinite(boosted) and boosted < MONEY_LIMIT_CHECK, "numbers",
              "numbers: the largest income %.3g per second is not below %.0e"
              % (boosted, MONEY_LIMIT_CHECK))
    rep.check(math.isfinite(cost) and cost < MONEY_LIMIT_CHECK, "numbers",
              "numbers: the largest price %.3g is not below %.0e" % (cost, MONEY_LIMIT_CHECK))
    away = ceo_skill_totals(t)["AwayTime"]
    seconds = max([OFFLINE_BASE_S + 60 * away, ANTIQUE_SALE_SECONDS, GIFT_GOLD_SECONDS,
                   FLYING_CASH_SECONDS]
                  + [r["Value"] for r in t["shop"] if r["ItemType"] == "TimeWarp"]
                  + [r["Value"] for r in t["spin"] if r["RewardType"] == "Coin"])
    worst = base * BOOST_SUM_BOUND * SPEED_BOOST * seconds
    rep.check(math.isfinite(worst) and worst < MONEY_LIMIT_PAYOUT, "money-finite",
              "numbers: income x %d x %d x %d s = %.3g is not below %.0e"
              % (BOOST_SUM_BOUND, SPEED_BOOST, seconds, worst, MONEY_LIMIT_PAYOUT))
    rep.notes.append("numbers: top income %.2e/s (table boosts), top price %.2e, worst payout "
                     "%.2e" % (boosted, cost, worst))


RULES = (rule_attack, rule_world, rule_map, rule_floor, rule_product, rule_units, rule_ceo,
         rule_ceoskill, rule_boost, rule_shop, rule_mission, rule_spin, rule_upgrade,
         rule_achievement, rule_tips, rule_farm, rule_soldier, rule_giftcard, rule_antique,
         rule_language, rule_numbers)


def validate(files):
    """files: table name -> file bytes. Returns the report."""
    rep = Report()
    tables = {}
    for name in TABLE_ORDER:
        if not rep.check(name in files, "format", "%s.txt is missing" % name):
            tables[name] = []
            continue
        tables[name] = parse_table(name, files[name], rep)
        check_keys(name, tables[name], rep)
    for rule in RULES:
        try:
            rule(tables, rep)
        except (KeyError, IndexError, TypeError, ValueError) as e:
            rep.check(False, rule.__name__, "could not be evaluated: %r" % e)
    return rep


# =============================================================================
# Main
# =============================================================================

def generate():
    return {name: render(name, TABLE_BUILDERS[name]()).encode("utf-8") for name in TABLE_ORDER}


def report_and_exit_code(rep):
    for note in rep.notes:
        print("note: " + note)
    if rep.errors:
        print("%d table rule(s) broken:" % len(rep.errors), file=sys.stderr)
        for e in rep.errors:
            print("  " + e, file=sys.stderr)
        return 1
    return 0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true",
                    help="only validate the files already in the output folder")
    ap.add_argument("--out", type=Path, default=DEFAULT_OUT, help="output folder")
    args = ap.parse_args(argv)

    if args.check:
        files = {}
        for name in TABLE_ORDER:
            path = args.out / (name + ".txt")
            if path.exists():
                files[name] = path.read_bytes()
        return report_and_exit_code(validate(files))

    try:
        files = generate()
    except GenerationError as e:
        print("generation failed: %s" % e, file=sys.stderr)
        return 1
    code = report_and_exit_code(validate(files))
    if code:
        print("nothing written", file=sys.stderr)
        return code
    args.out.mkdir(parents=True, exist_ok=True)
    for name in TABLE_ORDER:
        (args.out / (name + ".txt")).write_bytes(files[name])
        rows = files[name].count(b"\n") - 2
        print("wrote %-16s %4d rows" % (name + ".txt", rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
