#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Enum.h"
#include "engine/log/Log.h"
#include "engine/resources/Assets.h"
#include "engine/text/Text.h"
#include "game/config/RawRow.h"
#include "game/config/RefTable.h"

namespace game {

// Turns a table's tab-separated text into rows of column name to cell, and those into typed row objects.
// Lenient by design: a bad line is logged and skipped, a bad cell is logged and read as a default, and loading
// always goes on.
//
// Text format: lines end at "\n" (empty lines are not numbered); line `fieldLine` holds the column names;
// lines from `contentLine` on are data; lines in between are free comments. Cells are split at tabs and
// trimmed; there is no quoting or escaping.
class D2TableMgr {
public:
    // A missing resource gives an empty table (the loader has logged it).
    static RawTable LoadTable(const std::shared_ptr<const engine::TextAsset>& resource, int fieldLine, int contentLine);
    static RawTable LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                    int contentLine);

    // Fills `_table` with one row object per raw row, in line order, then logs the table's end line.
    // Always true.
    template <class K, class V>
    static bool LoadByTable(RefTable<K, V>& _table, const RawTable& raw) {
        const std::string logName = TableName(V::kClassName);
        int counter = 3;
        for (auto [firstCell, row] : raw) {
            (void)firstCell;
            bool ok = false;
            try {
                ok = LoadGenericLineBySelf(_table, row, counter);
            } catch (const std::exception& e) {
                engine::logError(e.what());
            }
            if (!ok) LogRowError(logName, counter);
            ++counter;
        }
        LogTableEnd(logName, _table.size());
        return true;
    }

    // Builds one row object from `_value` and stores it under its key column's value; a key already present
    // takes the later row. False when the row has no usable key (nothing stored).
    template <class K, class V>
    static bool LoadGenericLineBySelf(RefTable<K, V>& _table, const RawRow& _value, int _line) {
        auto row = std::make_unique<V>();
        const std::string keyColumn = row->GetFirstKeyName();
        const std::string* keyText = _value.find(keyColumn);
        K key{};
        const bool hasKey = ParseKey(keyText, key);
        row->LoadByLine(_value, _line);
        row->ClearData();
        if (!hasKey) {
            engine::logError("error D2TableMgr.LoadGenericLineBySelf: no key in column " + keyColumn +
                             ", table:" + std::string(V::kClassName));
            return false;
        }
        _table.put(std::move(key), std::move(row));
        return true;
    }

    // The table name of a row class: without its first three letters ("Ref"), in lower case.
    static std::string TableName(std::string_view className);

private:
    template <class K>
    static bool ParseKey(const std::string* text, K& out) {
        if constexpr (std::is_same_v<K, int>) {
            // A missing or non-integer key reads as 0, silently.
            out = text ? engine::text::parseInt(*text).value_or(0) : 0;
            return true;
        } else if constexpr (std::is_same_v<K, std::string>) {
            if (!text) return false;
            out = *text;
            return true;
        } else {
            static_assert(std::is_enum_v<K>, "table keys are int, string or an enumeration");
            if (!text) return false;
            auto e = engine::enumParse<K>(*text);
            if (!e) return false;
            out = *e;
            return true;
        }
    }

    static void LogRowError(std::string_view logName, int line);
    static void LogTableEnd(std::string_view logName, size_t count);
};

}  // namespace game
