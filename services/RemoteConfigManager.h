#pragma once
// Tunable values read by position, kept in the preference store and refreshed by a fetch of the
// platform's remote-configuration service (platform/analytics.h) once advertising allows it. A
// failed fetch keeps the stored or authored values; either way OnFetchComplete is raised.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "progression/data/CallbackList.h"
#include "runtime/common/Singleton.h"

enum class RemoteConfigDataType : int32_t { Bool = 0, Int = 1, Float = 2, String = 3 };

struct RemoteConfigData {
  std::string Key;  // key in the remote service
  RemoteConfigDataType DataType = RemoteConfigDataType::String;
  std::string Data;  // the value as text ("True", "12", "0.1")
};

class RemoteConfigManager : public ServiceSingleton<RemoteConfigManager> {
 public:
  static constexpr const char* kTypeName = "RemoteConfigManager";
  static constexpr const char* PREFS_PREFIX = "RemoteConfigData_";

  // Authored: keys, types and default texts; game code reads them by position.
  std::vector<RemoteConfigData> RemoteData;
  std::map<std::string, std::string> defaults;  // handed to the service
  CallbackList<> OnFetchComplete;               // once per fetch, after every value is updated

  void SetUp() override;

  bool IsFetchComplete() const { return fetchComplete; }
  void SetDefault(const std::string& key, const std::string& defaultValue);

  // Readers by position: the entry's text parsed; none when the position is out of range or the
  // text does not parse ("True"/"False" for booleans).
  std::optional<bool> GetBool(size_t position) const;
  std::optional<int32_t> GetInt(size_t position) const;
  std::optional<float> GetFloat(size_t position) const;
  std::optional<std::string> GetString(size_t position) const;
  // The same through Ins(), with a fallback when there is no manager or no value.
  static bool ReadBool(size_t position, bool fallback);
  static int32_t ReadInt(size_t position, int32_t fallback);
  static float ReadFloat(size_t position, float fallback);
  // The remote value under a key outside the list (the service's value or its default).
  std::string GetRemoteString(const std::string& key) const;

  // Text conversions the readers use: booleans are "True"/"False" (any case), numbers in full.
  static std::optional<bool> ParseBool(const std::string& text);
  static std::optional<int64_t> ParseInt(const std::string& text);
  static std::optional<float> ParseFloat(const std::string& text);

 private:
  void LoadStoredValues();
  Sequence StartUp();
  void UpdateFromService();
  bool fetchComplete = false;
  bool serviceHasDefaults = false;
};
