#pragma once

#include <string>
#include <string_view>

#include "engine/core/Enum.h"
#include "game/config/RawRow.h"

namespace game {

// Base of every table row class. A row class names its key column and reads its columns with the typed
// getters below while LoadByLine runs; a bad or missing cell is logged and read as the type's default, so
// loading always goes on.
class RefBase {
public:
    virtual ~RefBase() = default;

    // The row's line number as counted by the typed loader.
    int line = 0;

    // The name of the key column.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Row classes call this first, then read their columns.
    virtual void LoadByLine(const RawRow& _value, int _line);
    // The row class name, for log texts.
    virtual std::string_view ClassName() const { return "RefBase"; }

    // Ends the reading of the current row.
    void ClearData() { lineValue = nullptr; }

protected:
    // Each getter reads the column `key` of the row being loaded. A column the row lacks, and a cell that is not
    // of the getter's type, log `表"<class>"：第<line>行第<column>列数据填写错误: <cell>` and read as the type's
    // default (0, 0.0, false), so the game goes on with the row. An empty cell is the default without a log.
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    // An empty cell gives the member numbered 0; otherwise the member named by the cell, ignoring case. A name
    // that is no member is logged with the table and row and gives the member numbered 0.
    template <class E>
    E GetEnum(std::string_view key) const {
        const std::string* cell = Cell(key);
        if (!cell || cell->empty()) return static_cast<E>(0);
        if (auto e = engine::enumParse<E>(*cell)) return *e;
        LogEnumError(key, engine::enumTypeName<E>(), *cell);
        return static_cast<E>(0);
    }

private:
    // The cell under `key`; a column the row lacks is logged and gives null.
    const std::string* Cell(std::string_view key) const;
    void LogCellError(std::string_view key, std::string_view text) const;
    void LogEnumError(std::string_view key, std::string_view enumName, std::string_view text) const;

    // The row being read: set only while LoadByLine runs (ClearData ends it). Kept per row object, so
    // loading needs no shared state.
    const RawRow* lineValue = nullptr;
    // Where the next column is looked for first (the one after the last found).
    mutable size_t nextColumn_ = 0;
};

}  // namespace game
