/*
 * Loads the translation rows and turns a text key into the string to show. GetValueParam calls
 * GetValue, which finds the row by key, picks the column for the current language through ColumnOf
 * and falls back to the key; the arguments are then formatted in. The rows and the set of reported
 * keys are both held per game.
 */
#include "game/config/RefLanguage.h"

#include <unordered_set>

#include "engine/log/Log.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Singleton.h"

namespace game {

namespace {

// Keys whose translation failed to format, so each is reported once per game.
class LangFormatFaults : public Singleton<LangFormatFaults> {
public:
    std::unordered_set<std::string> keys;
};

}  // namespace

void RefLanguage::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Key = GetString("Key");
    CN = GetString("CN");
    DE = GetString("DE");
    ES = GetString("ES");
    FR = GetString("FR");
    ID = GetString("ID");
    IT = GetString("IT");
    JA = GetString("JA");
    KO = GetString("KO");
    PT = GetString("PT");
    RU = GetString("RU");
    TH = GetString("TH");
    TR = GetString("TR");
    VI = GetString("VI");
    ZH_TW = GetString("ZH_TW");
}

// Gives a pointer to member, which GetValue applies to the row it found: 22 picks JA, while 10 has
// no case and picks Key.
RefLanguage::Column RefLanguage::ColumnOf(int lang) {
    switch (lang) {
    case 14: return &RefLanguage::FR;
    case 15: return &RefLanguage::DE;
    case 20: return &RefLanguage::ID;
    case 21: return &RefLanguage::IT;
    case 22: return &RefLanguage::JA;
    case 23: return &RefLanguage::KO;
    case 28: return &RefLanguage::PT;
    case 30: return &RefLanguage::RU;
    case 34: return &RefLanguage::ES;
    case 36: return &RefLanguage::TH;
    case 37: return &RefLanguage::TR;
    case 39: return &RefLanguage::VI;
    case 40: return &RefLanguage::CN;
    case 41: return &RefLanguage::ZH_TW;
    default: return &RefLanguage::Key;
    }
}

std::string RefLanguage::GetValue(std::string_view _key, bool /*isFormat*/) {
    if (_key.empty()) return {};
    std::string key(_key);
    const RefLanguage* row = cacheMap().find(key);
    // An unknown key is an ordinary case here: the key is shown as it stands and this method logs
    // nothing.
    if (!row) return key;
    std::string text = engine::text::replaceAll(row->*ColumnOf(SettingsMgr::CurLang()), "\\n", "\n");
    return text.empty() ? key : text;
}

std::string RefLanguage::GetValueParam(std::string_view _key, std::span<const engine::text::Arg> _obj) {
    std::string text = GetValue(_key);
    if (_obj.empty()) return text;
    bool ok = true;
    std::string out = engine::text::format(text, _obj, &ok);
    // emplace reports true only for a key not yet in the set, so a text formatted again and again
    // logs one line. The set ignores the language, so a second faulty translation of the same key
    // stays silent.
    if (!ok && LangFormatFaults::Instance().keys.emplace(_key).second)
        engine::logError("error RefLanguage.GetValueParam: a placeholder has no argument or a brace is stray in \"" +
                         std::string(_key) + "\"");
    return out;
}

}  // namespace game
