#include "game/config/RefBase.h"

#include "engine/log/Log.h"
#include "engine/text/Text.h"

namespace game {

namespace {
using engine::text::Arg;
}

void RefBase::LoadByLine(const RawRow& _value, int _line) {
    lineValue = &_value;
    line = _line;
}

const std::string* RefBase::Cell(std::string_view key) const {
    const std::string* cell = lineValue ? lineValue->find(key) : nullptr;
    if (!cell) LogCellError(key, "");
    return cell;
}

void RefBase::LogCellError(std::string_view key, std::string_view text) const {
    const Arg args[] = {std::string(ClassName()), int64_t{line}, std::string(key), std::string(text)};
    engine::logError(engine::text::format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", args));
}

void RefBase::LogEnumError(std::string_view key, std::string_view enumName, std::string_view text) const {
    const Arg args[] = {std::string(key), std::string(enumName), std::string(text)};
    engine::logError(engine::text::format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", args));
}

int RefBase::GetInt(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell || cell->empty()) return 0;
    return engine::text::parseInt(*cell).value_or(0);
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell || cell->empty()) return 0.0f;
    return engine::text::parseFloat(*cell).value_or(0.0f);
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
