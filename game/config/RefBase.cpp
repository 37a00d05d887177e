#include "game/config/RefBase.h"

#include <optional>

#include "engine/log/Log.h"
#include "engine/text/Text.h"

namespace game {

namespace {

using engine::text::Arg;

// The table's cells arrive trimmed; a cell with white space around it was built some other way and is not a
// number as written.
bool paddedCell(const std::string& cell) { return engine::text::trim(cell).size() != cell.size(); }

}  // namespace

void RefBase::LoadByLine(const RawRow& _value, int _line) {
    lineValue = &_value;
    line = _line;
    nextColumn_ = 0;
}

const std::string* RefBase::Cell(std::string_view key) const {
    const std::string* cell = lineValue ? lineValue->find(key, nextColumn_) : nullptr;
    if (!cell) LogCellError(key, "");
    return cell;
}

void RefBase::LogCellError(std::string_view key, std::string_view text) const {
    const Arg args[] = {std::string(ClassName()), int64_t{line}, std::string(key), std::string(text)};
    engine::logError(engine::text::format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", args));
}

void RefBase::LogEnumError(std::string_view key, std::string_view enumName, std::string_view text) const {
    // The enumeration's own text names no table or row; both follow it, so the line can be found in the file.
    const Arg args[] = {std::string(key), std::string(enumName), std::string(text), std::string(ClassName()),
                        int64_t{line}};
    engine::logError(
        engine::text::format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值 表\"{3}\"：第{4}行", args));
}

int RefBase::GetInt(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell || cell->empty()) return 0;
    // Optional sign and digits in the int range; anything else ("2.5", "1e3", "2147483648", "7x") is reported
    // and reads as 0, so the game goes on with the row.
    auto v = paddedCell(*cell) ? std::nullopt : engine::text::parseInt(*cell);
    if (!v) {
        LogCellError(key, *cell);
        return 0;
    }
    return *v;
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell || cell->empty()) return 0.0f;
    // A finite float with '.' as the decimal point; "2,5", "NaN", "inf" and values beyond the float range are
    // reported and read as 0.
    auto v = paddedCell(*cell) ? std::nullopt : engine::text::parseFloat(*cell);
    if (!v) {
        LogCellError(key, *cell);
        return 0.0f;
    }
    return *v;
}

std::string RefBase::GetString(std::string_view key) const {
    const std::string* cell = Cell(key);
    return cell ? *cell : std::string();
}

bool RefBase::GetBool(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell || cell->empty()) return false;
    if (auto b = engine::text::parseBool(*cell)) return *b;
    LogCellError(key, *cell);
    return false;
}

}  // namespace game
