/*
 * Reads and writes booleans, ranged floats and dates through the shared preference store. Values
 * that fail their check are replaced by the caller's default on reading; the stored entry is left
 * as it is, and the log gets one message per key.
 */
#include "runtime/prefs/prefs_extension.h"

#include <unordered_set>

#include "platform/log.h"
#include "platform/preferences.h"

void PlayerPrefsExtension::SetBool(const std::string& key, bool value) { Preferences().SetInt(key, value ? 1 : 0); }

bool PlayerPrefsExtension::GetBool(const std::string& key, bool defaultValue) {
  // A stored 2 reads as false even when the default is true; GetSwitch would return the default.
  return Preferences().GetInt(key, defaultValue ? 1 : 0) == 1;
}

namespace {
void ReportOnce(const std::string& key, const std::string& what) {
  // Lives as long as the process and is shared by GetSwitch and GetFloatInRange, so a key is
  // reported once between them.
  static std::unordered_set<std::string> reported;
  if (reported.insert(key).second)
    Log::Warning("[PlayerPrefsExtension] preference \"" + key + "\" holds " + what + "; using the default");
}
}  // namespace

bool PlayerPrefsExtension::GetSwitch(const std::string& key, bool defaultValue) {
  const int32_t stored = Preferences().GetInt(key, defaultValue ? 1 : 0);
  if (stored == 0 || stored == 1) return stored == 1;
  ReportOnce(key, std::to_string(stored) + ", not 0 or 1");
  return defaultValue;
}

float PlayerPrefsExtension::GetFloatInRange(const std::string& key, float defaultValue, float min, float max) {
  const float stored = Preferences().GetFloat(key, defaultValue);
  if (stored >= min && stored <= max) return stored;  // false for NaN as well
  ReportOnce(key, std::to_string(stored) + ", outside " + std::to_string(min) + ".." + std::to_string(max));
  return defaultValue;
}

void PlayerPrefsExtension::SetDateTime(const std::string& key, const DateTime& value) {
  Preferences().SetString(key, JsonDateTime(value).ToJson());
}

DateTime PlayerPrefsExtension::GetDateTime(const std::string& key, const DateTime& defaultValue) {
  const std::string text = Preferences().GetString(key, "");
  if (text.empty()) return defaultValue;
  if (std::optional<JsonDateTime> stored = JsonDateTime::FromJson(text)) return *stored;
  // Separate from the set in ReportOnce, so a key reported there can still log its date error.
  static std::unordered_set<std::string> reported;
  if (reported.insert(key).second)
    Log::Error("[PlayerPrefsExtension] preference \"" + key + "\" holds no readable date (" + text +
               "); using the default");
  return defaultValue;
}
