/*
 * Forwards each call to the preferences of the current engine and holds no state of its own.
 * Booleans have no stored type: they travel through the integer calls as 1 or 0.
 */
#include "game/core/LocalSave.h"

#include "engine/Engine.h"

namespace game {

namespace {
// Looked up on every call, so no reference to an earlier engine's store is kept.
engine::Prefs& prefs() { return engine::Engine::current().prefs(); }
}  // namespace

int LocalSave::GetInt(std::string_view key, int defaultValue) { return prefs().getInt(key, defaultValue); }
void LocalSave::SetInt(std::string_view key, int value) { prefs().setInt(key, value); }
int64_t LocalSave::GetLong(std::string_view key, int64_t defaultValue) { return prefs().getLong(key, defaultValue); }
void LocalSave::SetLong(std::string_view key, int64_t value) { prefs().setLong(key, value); }
float LocalSave::GetFloat(std::string_view key, float defaultValue) { return prefs().getFloat(key, defaultValue); }
void LocalSave::SetFloat(std::string_view key, float value) { prefs().setFloat(key, value); }
std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    return prefs().getString(key, defaultValue);
}
void LocalSave::SetString(std::string_view key, std::string_view value) { prefs().setString(key, value); }
// The default passes through the same 1 or 0 form. A stored 2 reads as false, even when the
// default is true.
bool LocalSave::GetBool(std::string_view key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }
void LocalSave::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
bool LocalSave::HasKey(std::string_view key) { return prefs().hasKey(key); }
void LocalSave::SaveData() { prefs().flush(); }
void LocalSave::DeleteAll() { prefs().deleteAll(); }

}  // namespace game
