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
    // The same, looking from column `hint` on (then from the first), and leaving `hint` just past the column
    // found: a row class that reads its columns in the table's order finds each at the first look.
    const std::string* find(std::string_view column, size_t& hint) const {
        if (!columns) return nullptr;
        const size_t count = columns->size();
        for (size_t k = 0; k < count; ++k) {
            size_t i = hint + k;
            if (i >= count) i -= count;
            if ((*columns)[i] == column) {
                hint = i + 1;
                return &cells[i];
            }
        }
        return nullptr;
    }
};

// A parsed table: the first cell of each data line (exactly as split, not trimmed) to its row, in line order.
using RawTable = RefTable<std::string, RawRow>;

}  // namespace game
