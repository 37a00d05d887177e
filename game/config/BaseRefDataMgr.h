#pragma once

#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/text/Text.h"
#include "game/config/D2TableMgr.h"
#include "game/config/RefTable.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Singleton.h"

namespace game {

// Loads tables from the packaged resources "refdata/<table name>" into their row classes' tables.
template <class T>
class BaseRefDataMgr : public Singleton<T> {
public:
    // Tables whose text has been requested and not parsed yet.
    int pendings = 0;

    // A routine that loads one table into `_table`; it ends once no table is pending.
    template <class K, class V>
    static engine::Routine Co_LoadGeneric(RefTable<K, V>* _table) {
        ++T::Instance().pendings;
        // The loader is synchronous: the table is parsed before Load_RefData returns.
        LocalAssetMgr::Instance().Load_RefData(D2TableMgr::TableName(V::kClassName),
                                               [_table](std::shared_ptr<const engine::TextAsset> text) {
                                                   auto raw = D2TableMgr::LoadTable(text, 2, 3);
                                                   if (D2TableMgr::LoadByTable(*_table, raw)) --T::Instance().pendings;
                                               });
        while (T::Instance().pendings > 0) co_await engine::wait::frame();
    }

    // The same load, at once.
    template <class K, class V>
    static void LoadGeneric(RefTable<K, V>& _table) {
        const std::string name = D2TableMgr::TableName(V::kClassName);
        const engine::text::Arg args[] = {name};
        engine::logInfo(engine::text::format("LoadTable:<{0}> start ...", args));
        LocalAssetMgr::Instance().Load_RefData(name, [&_table](std::shared_ptr<const engine::TextAsset> text) {
            D2TableMgr::LoadByTable(_table, D2TableMgr::LoadTable(text, 2, 3));
        });
    }
};

}  // namespace game
