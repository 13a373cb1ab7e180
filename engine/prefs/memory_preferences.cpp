/*
 * Keeps preferences in a PreferenceMap for as long as the object lives, with no file behind it.
 * Reads and writes go straight to the map, and the factory at the end hands the store out through
 * the IPreferences interface.
 */
#include "engine/prefs/preference_map.h"
#include "platform/preferences.h"

namespace engine {
namespace {

class MemoryPreferences final : public IPreferences {
 public:
  int32_t GetInt(const std::string& key, int32_t defaultValue) const override { return values_.Get(key, defaultValue); }
  void SetInt(const std::string& key, int32_t value) override { values_.Set(key, value); }
  float GetFloat(const std::string& key, float defaultValue) const override { return values_.Get(key, defaultValue); }
  void SetFloat(const std::string& key, float value) override { values_.Set(key, value); }
  std::string GetString(const std::string& key, const std::string& defaultValue) const override {
    return values_.Get(key, defaultValue);
  }
  void SetString(const std::string& key, const std::string& value) override { values_.Set(key, value); }
  bool HasKey(const std::string& key) const override { return values_.Has(key); }
  void DeleteKey(const std::string& key) override { values_.Erase(key); }
  void DeleteAll() override { values_.Clear(); }
  // There is nothing to write, so saving succeeds at once and the values still vanish with the
  // object.
  bool Save() override { return true; }

 private:
  PreferenceMap values_;
};

}  // namespace
}  // namespace engine

std::unique_ptr<IPreferences> CreateMemoryPreferences() { return std::make_unique<engine::MemoryPreferences>(); }
