/*
 * Parses tab-separated table text in one pass into raw rows that share one list of column names.
 * LoadTable unwraps the resource and LoadTableByText does the work: it counts lines, builds the
 * columns at the header line, then turns each data line into a row stored under its first cell.
 * The header has to be met before the first data line, because cells are placed by its columns. A
 * bad data line is logged and skipped, while a missing header ends the parse.
 */
#include "game/config/D2TableMgr.h"

#include <vector>

namespace game {

namespace {

using engine::text::Arg;

// Gives at least one cell, even for empty input, so callers may read the first one unchecked.
// "a\t\tb" gives "a", "" and "b". The views point into `s` and must not outlive it.
std::vector<std::string_view> splitTabs(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t tab = s.find('\t', start);
        if (tab == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace

RawTable D2TableMgr::LoadTable(const std::shared_ptr<const engine::TextAsset>& resource, int fieldLine,
                               int contentLine) {
    if (!resource) return {};
    return LoadTableByText(resource->name, resource->text, fieldLine, contentLine);
}

RawTable D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                     int contentLine) {
    RawTable table;
    std::shared_ptr<std::vector<std::string>> columns;  // distinct names, first-appearance order
    // A header of ID, A, B, A gives the columns ID, A, B and the slots 0, 1, 2, 1.
    std::vector<size_t> slotOf;                         // header position -> column slot
    size_t headerCells = 0;

    int number = 0;
    size_t pos = 0;
    while (pos < tableText.size()) {
        size_t nl = tableText.find('\n', pos);
        std::string_view piece =
            tableText.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Moves on before any `continue` below, or a skipped line would be read again forever.
        pos = nl == std::string_view::npos ? tableText.size() : nl + 1;
        // A run of line feeds is one break: empty pieces are dropped and not numbered.
        if (piece.empty()) continue;
        ++number;
        // A white-space line (a lone carriage return, too) keeps its number but is skipped.
        if (engine::text::trim(piece).empty()) continue;

        // Tested before `contentLine`, so the header is never taken for data, whatever the two
        // numbers are.
        if (number == fieldLine) {
            std::vector<std::string> names;
            for (auto cell : splitTabs(piece)) names.emplace_back(engine::text::trim(cell));
            if (names.empty()) {
                const Arg args[] = {std::string(tableName)};
                engine::logError(engine::text::format("ParseTable fieldCnt <= 0, name:{0}", args));
                return table;
            }
            columns = std::make_shared<std::vector<std::string>>();
            slotOf.clear();
            for (auto& name : names) {
                size_t slot = 0;
                while (slot < columns->size() && (*columns)[slot] != name) ++slot;
                if (slot == columns->size()) columns->push_back(name);
                slotOf.push_back(slot);
            }
            headerCells = names.size();
            continue;
        }
        if (number < contentLine) continue;  // free comment lines

        // No row can have been stored yet, so the returned table is empty.
        if (!columns) {
            const Arg args[] = {int64_t{fieldLine}, std::string(tableName)};
            engine::logError(engine::text::format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", args));
            return table;
        }

        auto cells = splitTabs(piece);
        // A lone cell is accepted only when the header has a single column too.
        if (cells.size() < 2 && cells.size() < headerCells) {
            const Arg args[] = {std::string(tableName), int64_t{number}};
            engine::logError(engine::text::format("这是一个空行,表:{0} , 行:{1}", args));
            continue;
        }

        auto row = std::make_unique<RawRow>();
        row->columns = columns;
        // Sized by distinct columns, not header cells, to match the indexes that RawRow::find
        // returns.
        row->cells.resize(columns->size());
        // Cells beyond the header are ignored; a repeated column name keeps the later cell.
        for (size_t i = 0; i < headerCells; ++i)
            row->cells[slotOf[i]] = i < cells.size() ? std::string(engine::text::trim(cells[i])) : std::string();

        // The key stays untrimmed: " 7" and "7" are two rows here, though both hold "7" in their
        // first column.
        std::string firstCell(cells[0]);
        // The first row with a given first cell wins. This differs from LoadGenericLineBySelf,
        // where the later row replaces the earlier one under the same typed key.
        if (table.contains(firstCell)) {
            const Arg args[] = {std::string(tableName), firstCell, int64_t{number}};
            engine::logError(engine::text::format(
                "ParseTable error: the first cell is already used, name:{0}, cell:{1}, line:{2}", args));
            continue;
        }
        table.put(std::move(firstCell), std::move(row));
    }
    return table;
}

// "RefAntique" gives "antique"; a name of three letters or fewer gives an empty string. Only A to
// Z are lowered.
std::string D2TableMgr::TableName(std::string_view className) {
    std::string name(className.size() > 3 ? className.substr(3) : std::string_view());
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

void D2TableMgr::LogRowError(std::string_view logName, int line) {
    const Arg args[] = {std::string(logName), int64_t{line}};
    engine::logError(engine::text::format("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", args));
}

void D2TableMgr::LogTableEnd(std::string_view logName, size_t count) {
    const Arg args[] = {std::string(logName), static_cast<int64_t>(count)};
    engine::logInfo(engine::text::format("LoadTable:<{0}> end !!! cnt:{1}", args));
}

}  // namespace game
