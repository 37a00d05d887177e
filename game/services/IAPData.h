#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "engine/services/Store.h"

namespace game {

#define STRATA_IAP_REWARD_TYPES(X) X(NoAds, 0) X(NoAdsPlus, 1) X(Diamond, 2)
STRATA_DEFINE_ENUM(IAPRewardType, STRATA_IAP_REWARD_TYPES)

// One store product of the shop: what it grants and how its cell shows it.
class IAPData {
public:
    IAPData(std::string id, engine::StoreProductType productType, std::string desc, IAPRewardType rewardType,
            int rewardNum, std::string iconStr)
        : id(std::move(id)),
          productType(productType),
          desc(std::move(desc)),
          rewardType(rewardType),
          rewardNum(rewardNum),
          iconStr(std::move(iconStr)) {}

    std::string id;
    engine::StoreProductType productType;
    // The price text of the shop cell: built in until the store answers with its own.
    std::string desc;
    IAPRewardType rewardType;
    int rewardNum;
    std::string iconStr;
};

}  // namespace game
