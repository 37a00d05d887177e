#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/Text.h"
#include "game/config/RefRow.h"

namespace game {

// One text of the game in every language. The English text is the key; the other columns hold the
// translations. Table "language", key column `Key`.
class RefLanguage : public RefRow<RefLanguage, std::string> {
public:
    static constexpr std::string_view kClassName = "RefLanguage";

    std::string Key;
    std::string CN;
    std::string DE;
    std::string ES;
    std::string FR;
    std::string ID;
    std::string IT;
    std::string JA;
    std::string KO;
    std::string PT;
    std::string RU;
    std::string TH;
    std::string TR;
    std::string VI;
    std::string ZH_TW;

    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const RawRow& _value, int _line) override;

    // `_key` in the current language. An unknown key, and an empty translation, show the key itself (English);
    // a backslash followed by "n" in a cell is a line break. `isFormat` has no effect.
    static std::string GetValue(std::string_view _key, bool isFormat = false);
    // GetValue, then composite formatting ("{0}", "{1}", ...) with `_obj` when there is at least one argument;
    // without arguments the placeholders stay. A placeholder with no argument, or a stray brace, stays in the
    // text literally and is logged once per key.
    static std::string GetValueParam(std::string_view _key, std::span<const engine::text::Arg> _obj);
    static std::string GetValueParam(std::string_view _key, std::initializer_list<engine::text::Arg> _obj) {
        return GetValueParam(_key, std::span<const engine::text::Arg>(_obj.begin(), _obj.size()));
    }

    // The column holding the text of language number `lang`; English and every language without a column of
    // its own read `Key`.
    using Column = std::string RefLanguage::*;
    static Column ColumnOf(int lang);
};

}  // namespace game
