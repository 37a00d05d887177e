#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/RefTable.h"

namespace game {

// One data line of a table as text: column name to cell (trimmed; empty when the line is shorter than the
// header). The column names are shared by all rows of a table.
struct RawRow {
    std::shared_ptr<const std::vector<std::string>> columns;
    std::vector<std::string> cells;  // one per column, same order

    // The cell under `column`, or null when the table has no such column.
    const std::string* find(std::string_view column) const {
        if (!columns) return nullptr;
        for (size_t i = 0; i < columns->size(); ++i)
            if ((*columns)[i] == column) return &cells[i];
        return nullptr;
    }
};

// A parsed table: the first cell of each data line (exactly as split, not trimmed) to its row, in line order.
using RawTable = RefTable<std::string, RawRow>;

}  // namespace game
