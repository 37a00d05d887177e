#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefFloor.h"
#include "game/config/RefMap.h"
#include "game/config/RefProduct.h"
#include "game/config/RefUpgrade.h"
#include "game/config/RefWorld.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameContext.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/UpgradeMgr.h"
#include "tests/support/GameFixture.h"
#include "tests/support/WorldRows.h"

namespace econ_test {

// Records chosen bus messages with their payloads, in the order they went out.
struct BusLog {
    struct Entry {
        game::SendType type;
        game::Args args;
    };
    std::vector<Entry> entries;

    void OnAny(const game::Args& a) { entries.push_back({game::Send::CurrentType(), a}); }
    void listen(std::initializer_list<game::SendType> types) {
        for (game::SendType t : types) game::Send::RegisterMsg(t, game::Listener<&BusLog::OnAny>(this));
    }
    int count(game::SendType t) const {
        int n = 0;
        for (auto& e : entries) n += e.type == t;
        return n;
    }
    const Entry* last(game::SendType t) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->type == t) return &*it;
        return nullptr;
    }
    std::vector<game::SendType> types() const {
        std::vector<game::SendType> out;
        for (auto& e : entries) out.push_back(e.type);
        return out;
    }
    void clear() { entries.clear(); }
};

template <class T>
T argAt(const game::Args& args, size_t i) {
    T out{};
    EXPECT_TRUE(game::ArgAt(args, i, out)) << "arg " << i;
    return out;
}

// A hand-made economy: worlds, factories of ten floors (grind rate = position), one map row per factory and a
// product speed per level. Frames are 0.25 s (exact in binary) unless a test says otherwise.
class EconomyFixture : public testing_support::GameFixture {
protected:
    static int64_t startSecond() { return kStartUtcMs / 1000; }

    void addWorld(int index, int start, int end) { testing_support::addWorldRow(index, start, end); }

    // Ten floors of factory k, FloorIDs 10k-9..10k; `waits` gives the unlock minutes from the ground floor up.
    void addFactory(int k, std::vector<float> waits = {}, game::FactoryType type = game::FactoryType::Mining) {
        testing_support::addFloorRows(k, 31, waits, type);
        auto map = std::make_unique<game::RefMap>();
        map->Index = k;
        map->MapName = "Factory_" + std::to_string(k);
        map->FactoryType = type;
        map->FloorName = "Floor_" + std::to_string(k);
        game::RefMap::cacheMap().put(k, std::move(map));
    }

    // Speed 0.5 at every level: a product every 4 s.
    void addProducts(float speed = 0.5f, int maxLevel = 25) {
        for (int lv = 1; lv <= maxLevel; ++lv) {
            auto row = std::make_unique<game::RefProduct>();
            row->Lv = lv;
            row->Speed = speed;
            game::RefProduct::cacheMap().put(lv, std::move(row));
        }
    }

    // A research line of every world with `profit` per level, bought to `level`.
    void addResearch(int index, game::ProfitType type, float profit, int level) {
        auto row = std::make_unique<game::RefUpgrade>();
        row->Index = index;
        row->WorldID = 0;
        row->UpgradeType = game::UpgradeType::Common;
        row->Profit = profit;
        row->ProfitType = type;
        row->Max = 10;
        row->BaseCost = 1;
        game::RefUpgrade::cacheMap().put(index, std::move(row));
        game::LocalSave::SetInt(std::to_string(index) + "_UpgradeLv", level);
    }

    // The default world set: world 100 = factories 1-2, world 101 = factories 3-4.
    void standardTables(std::vector<float> waits1 = {}, std::vector<float> waits2 = {}) {
        addWorld(100, 1, 2);
        addWorld(101, 3, 4);
        addFactory(1, waits1);
        addFactory(2, waits2);
        addFactory(3);
        addFactory(4);
        addProducts();
    }

    // Start-up of the managers the economy reads, in the game's order.
    void start(double gold = 0.0) {
        game::CurrencyMgr::Instance().Init();
        game::UpgradeMgr::Instance().Init();
        game::FactoryMgr::Instance().Init();
        if (gold != 0.0) game::CurrencyMgr::Instance().SetGold(gold);
    }

    // A new process on the same store and tables; `setup` runs before the managers start.
    void restart(const std::function<void()>& setup = {}) {
        auto keepTables = snapshotTables();
        ctx.reset();
        ctx = std::make_unique<game::GameContext>();
        keepTables();
        if (setup) setup();
        start();
    }

    game::FactoryMgr& mgr() { return game::FactoryMgr::Instance(); }
    game::FactoryInfo& factory(int id) { return *mgr().GetFacotryInfoFromID(id); }
    game::FloorInfo& floor(int floorID) { return *mgr().GetFloorInfoFromID((floorID - 1) / 10 + 1, floorID); }
    game::CurrencyMgr& wallet() { return game::CurrencyMgr::Instance(); }

    // Frames of the economy step.
    void tick(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) {
            eng->frame(dt);
            mgr().Update();
        }
    }
    void advanceWall(int64_t seconds) { wall->advance(seconds * 1000); }

private:
    // The tables live in the game context; a restart copies them into the new one.
    std::function<void()> snapshotTables() {
        auto worlds = std::make_shared<std::vector<game::RefWorld>>();
        for (auto [k, r] : game::RefWorld::cacheMap()) worlds->push_back(r);
        auto floors = std::make_shared<std::vector<game::RefFloor>>();
        for (auto [k, r] : game::RefFloor::cacheMap()) floors->push_back(r);
        auto maps = std::make_shared<std::vector<game::RefMap>>();
        for (auto [k, r] : game::RefMap::cacheMap()) maps->push_back(r);
        auto products = std::make_shared<std::vector<game::RefProduct>>();
        for (auto [k, r] : game::RefProduct::cacheMap()) products->push_back(r);
        auto upgrades = std::make_shared<std::vector<game::RefUpgrade>>();
        for (auto [k, r] : game::RefUpgrade::cacheMap()) upgrades->push_back(r);
        return [=] {
            for (auto& r : *worlds) game::RefWorld::cacheMap().put(r.Index, std::make_unique<game::RefWorld>(r));
            for (auto& r : *floors) game::RefFloor::cacheMap().put(r.FloorID, std::make_unique<game::RefFloor>(r));
            for (auto& r : *maps) game::RefMap::cacheMap().put(r.Index, std::make_unique<game::RefMap>(r));
            for (auto& r : *products) game::RefProduct::cacheMap().put(r.Lv, std::make_unique<game::RefProduct>(r));
            for (auto& r : *upgrades) game::RefUpgrade::cacheMap().put(r.Index, std::make_unique<game::RefUpgrade>(r));
        };
    }
};

}  // namespace econ_test
