#pragma once
// Key-value preference store: 32-bit integers, 32-bit floats and strings by key. A key holds one
// type at a time: a Set of another type replaces it, and a Get of the wrong type answers the
// default. Values are readable at once; Save() makes every write so far durable (the file store
// also saves when it is destroyed). Main thread only.
#include <cstdint>
#include <memory>
#include <string>

class IPreferences {
 public:
  virtual ~IPreferences() = default;

  virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;  // the int at key, else defaultValue
  virtual void SetInt(const std::string& key, int32_t value) = 0;                      // key holds this int from now on
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;  // the float at key, else defaultValue
  virtual void SetFloat(const std::string& key, float value) = 0;                      // key holds this float from now on
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;  // the string at key, else defaultValue
  virtual void SetString(const std::string& key, const std::string& value) = 0;        // key holds this string from now on
  virtual bool HasKey(const std::string& key) const = 0;  // whether key holds a value of any type
  virtual void DeleteKey(const std::string& key) = 0;     // key holds nothing from now on
  virtual void DeleteAll() = 0;                           // no key holds anything from now on
  virtual bool Save() = 0;  // writes pending changes durably; false (logged) when they could not be written
};

// File store on SQLite at filePath. An unreadable or foreign file is kept aside as
// "<file>.corrupt-<YYYYMMDD-HHMMSS>" and the store starts empty; if the file cannot be opened
// at all the store keeps values in memory only. Either case logs one "[Preferences]" error.
std::unique_ptr<IPreferences> CreateSqlitePreferences(const std::string& filePath);
// In-memory store (headless runs, tests): Save() keeps nothing and answers true.
std::unique_ptr<IPreferences> CreateMemoryPreferences();

// The process-wide store: an in-memory one until the app installs the file store.
IPreferences& Preferences();
// Replaces the process-wide store (the previous one is destroyed, so a file store saves);
// nullptr installs a fresh in-memory store.
void SetPreferences(std::unique_ptr<IPreferences> preferences);

// $HIDEOUT_PREFS when set, else $XDG_DATA_HOME/hideout/progress.db (XDG_DATA_HOME defaulting to
// ~/.local/share). Creates the folder that holds it.
std::string DefaultPreferencesPath();
