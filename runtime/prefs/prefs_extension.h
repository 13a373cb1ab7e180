#pragma once
// Booleans and dates in the process-wide preference store (platform/preferences.h).
#include <string>

#include "runtime/prefs/date_time.h"

namespace PlayerPrefsExtension {
// Stores 1 for true, 0 for false.
void SetBool(const std::string& key, bool value);
// True exactly when the stored int (or, when absent, the default as 1 or 0) equals 1.
bool GetBool(const std::string& key, bool defaultValue = false);
// A stored switch: 1 or 0; anything else (logged once per key) reads as the default.
bool GetSwitch(const std::string& key, bool defaultValue);
// A stored float within [min, max]; a value outside (logged once per key) reads as the default.
float GetFloatInRange(const std::string& key, float defaultValue, float min, float max);
// Stores the JSON text of the date's JsonDateTime.
void SetDateTime(const std::string& key, const DateTime& value);
// The stored date; defaultValue when the key is absent or empty, or (logged once) unreadable.
DateTime GetDateTime(const std::string& key, const DateTime& defaultValue = DateTime{});
}  // namespace PlayerPrefsExtension
