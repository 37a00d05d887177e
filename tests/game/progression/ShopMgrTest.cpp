/*
 * Checks that a free-gift time that cannot be parsed is logged and read as 0 without keeping the
 * shop's items from loading.
 */
#include "game/core/LocalSave.h"
#include "game/progression/ShopMgr.h"
#include "tests/game/services/PurchaseFixture.h"

namespace {

using namespace game;

class ShopMgrTest : public purchase_test::PurchaseFixture {};

TEST_F(ShopMgrTest, AnUnreadableFreeGiftTimeIsLoggedAndCountsAsNever) {
    start();
    LocalSave::SetString(ShopMgr::FREE_GIFT_KEY, "garbage");
    LocalSave::SaveData();
    // Capturing begins after the first start, so the expected line must come from the second one,
    // which reads the damaged text.
    engine::LogCapture logs;
    start();
    EXPECT_TRUE(logs.contains("SHOP_FREE_GIFT_LAST_TIME parse error: garbage"));
    EXPECT_EQ(ShopMgr::Instance().m_freeGiftLastTime, 0);
    // The items are there all the same, by kind in table order.
    ASSERT_EQ(ShopMgr::Instance().GetTypeList(ItemType::TimeWarp).size(), 4u);
    EXPECT_EQ(ShopMgr::Instance().GetTypeList(ItemType::Boost).front()->refShop->ItemId, 11);
    EXPECT_EQ(ShopMgr::Instance().GetItemInfo(13)->refShop->Value, 3);
}

}  // namespace
