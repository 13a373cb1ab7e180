#include "runtime/prefs/prefs_extension.h"

#include <unordered_set>

#include "platform/log.h"
#include "platform/preferences.h"

void PlayerPrefsExtension::SetBool(const std::string& key, bool value) { Preferences().SetInt(key, value ? 1 : 0); }

bool PlayerPrefsExtension::GetBool(const std::string& key, bool defaultValue) {
  return Preferences().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PlayerPrefsExtension::SetDateTime(const std::string& key, const DateTime& value) {
  Preferences().SetString(key, JsonDateTime(value).ToJson());
}

DateTime PlayerPrefsExtension::GetDateTime(const std::string& key, const DateTime& defaultValue) {
  const std::string text = Preferences().GetString(key, "");
  if (text.empty()) return defaultValue;
  if (std::optional<JsonDateTime> stored = JsonDateTime::FromJson(text)) return *stored;
  static std::unordered_set<std::string> reported;
  if (reported.insert(key).second)
    Log::Error("[PlayerPrefsExtension] preference \"" + key + "\" holds no readable date (" + text +
               "); using the default");
  return defaultValue;
}
