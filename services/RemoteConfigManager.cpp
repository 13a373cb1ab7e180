/*
 * Overlays an authored list of typed texts with the values stored by earlier starts, then
 * refreshes it from the remote service. SetUp loads the stored values before it starts StartUp,
 * which waits until AdManager allows analytics, hands the current texts over as defaults, fetches,
 * and lets UpdateFromService write accepted values to both the preference store and the list. The
 * readers parse RemoteData at the time of the call, so they answer before the fetch as well as
 * after it. Reordering the authored list changes which value a position yields.
 */
#include "services/RemoteConfigManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "services/AdManager.h"
#include "services/AnalyticsEvent.h"
#include "services/StaticClass.h"

namespace {
// Narrows [a, b) from both ends, so a text of blanks only comes out empty. The casts are needed
// because isspace is undefined for negative char values, which bytes above 127 can be.
std::string Trim(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
  return text.substr(a, b - a);
}
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}
std::string FloatText(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Returns the first problem as a text, or an empty text on success. Entries are collected in a
// separate list and moved in at the end, so a bad item leaves RemoteData as it was.
std::string ReadRemoteData(Component* c, const Json& j, LoadContext&) {
  if (!j.is_array()) return "expected a list of {\"Key\", \"DataType\", \"Data\"}";
  std::vector<RemoteConfigData> list;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    const std::string at = "item " + std::to_string(i) + ": ";
    if (!e.is_object()) return at + "expected an object";
    RemoteConfigData d;
    // The order of the tests matters: a key must be known to exist before it is looked up in a
    // const object, and its type must be known before get.
    if (!e.contains("Key") || !e["Key"].is_string()) return at + "Key: expected a text";
    d.Key = e["Key"].get<std::string>();
    if (!e.contains("DataType") || !e["DataType"].is_number_integer() || e["DataType"].get<int>() < 0 ||
        e["DataType"].get<int>() > 3)
      return at + "DataType: expected 0 (Bool), 1 (Int), 2 (Float) or 3 (String)";
    d.DataType = static_cast<RemoteConfigDataType>(e["DataType"].get<int>());
    // Data may be left out; the entry then starts with an empty text, which the Bool, Int and
    // Float readers report as no value.
    if (e.contains("Data")) {
      if (!e["Data"].is_string()) return at + "Data: expected the value as a text";
      d.Data = e["Data"].get<std::string>();
    }
    list.push_back(std::move(d));
  }
  static_cast<RemoteConfigManager*>(c)->RemoteData = std::move(list);
  return {};
}
}  // namespace

HIDEOUT_COMPONENT(RemoteConfigManager) { type.CustomField("RemoteData", ReadRemoteData); }

// Works on a trimmed, lower-cased copy, so " TRUE " reads as true. Other spellings such as "1" or
// "yes" give none.
std::optional<bool> RemoteConfigManager::ParseBool(const std::string& text) {
  std::string t = Trim(text);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

std::optional<int64_t> RemoteConfigManager::ParseInt(const std::string& text) {
  std::string t = Trim(text);
  int64_t v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars stops at the first character it can't use, so the end pointer must be checked as
  // well: "12abc" would otherwise read as 12. A leading "+" is refused too, and a number beyond 64
  // bits fails through r.ec.
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

// Same whole-text rule as ParseInt. from_chars also accepts "inf" and "nan", so a caller that
// needs a finite number has to test for it.
std::optional<float> RemoteConfigManager::ParseFloat(const std::string& text) {
  std::string t = Trim(text);
  float v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

void RemoteConfigManager::SetUp() {
  // Must come before StartUp, which passes the texts in RemoteData to the service as its defaults.
  LoadStoredValues();
  StartSequence(StartUp());
}

void RemoteConfigManager::LoadStoredValues() {
  auto& prefs = Preferences();
  for (auto& e : RemoteData) {
    const std::string key = PREFS_PREFIX + e.Key;
    if (!prefs.HasKey(key)) continue;  // first start: the authored text stands
    switch (e.DataType) {
      case RemoteConfigDataType::Bool:
        // A stored 1 becomes "True" and any other number "False", the same spelling
        // UpdateFromService writes.
        e.Data = prefs.GetInt(key, ParseBool(e.Data).value_or(false) ? 1 : 0) == 1 ? "True" : "False";
        break;
      case RemoteConfigDataType::Int:
        e.Data = std::to_string(prefs.GetInt(key, static_cast<int32_t>(ParseInt(e.Data).value_or(0))));
        break;
      case RemoteConfigDataType::Float:
        e.Data = FloatText(prefs.GetFloat(key, ParseFloat(e.Data).value_or(0.0f)));
        break;
      case RemoteConfigDataType::String:
        e.Data = prefs.GetString(key, e.Data);
        break;
    }
  }
}

void RemoteConfigManager::SetDefault(const std::string& key, const std::string& defaultValue) {
  defaults[key] = defaultValue;
}

Sequence RemoteConfigManager::StartUp() {
  // Tests for the manager first, since this sequence may start before AdManager exists.
  co_await WaitUntil([] { return AdManager::Ins() && AdManager::Ins()->CanInitAnalytics; });
  bool available = false;
  Analytics().CheckDependencies([&available](bool ok) { available = ok; });
  if (!available) {
    Log::Error("[RemoteConfig] the analytics service is not available; no fetch");
    // Leaving here raises no OnFetchComplete and keeps IsFetchComplete false; the readers go on
    // with the stored or authored texts.
    co_return;
  }
  Log::Info("[RemoteConfig] analytics service ready.");
  Log::Info("Enabling data collection.");
  AnalyticsService::SetCollectionEnabled(true);
  Log::Info("Set user properties.");
  AnalyticsService::SetUserProperty("sign_up_method", "guest");  // no sign-in: every player is a guest
  AnalyticsService::SetSessionTimeoutMinutes(30);

  Log::Info("WaitAds");
  co_await WaitUntil([] { return AdManager::Ins() != nullptr; });
  Log::Info("InitDefault");
  const std::string adsKey = AdManager::Ins()->adsRemoteKey;
  // The stored ad rules serve as the default, so a start without new remote values offers the
  // rules already in use.
  SetDefault(adsKey, Preferences().GetString("AdsSetting", "O"));
  SetDefault(adsKey + "_more_game_link", Preferences().GetString("MoreGame", ""));
  SetDefault(adsKey + "_notification_setting", "O");
  for (auto& e : RemoteData) SetDefault(e.Key, e.Data);
  Log::Info("SetDefaultData");
  Analytics().SetRemoteDefaults(defaults);
  // Set only after the defaults are handed over, because from here on GetRemoteString asks the
  // service first.
  serviceHasDefaults = true;
  co_await NextFrame();  // the service answers asynchronously
  Log::Info("EndInitDefaultData");
  Log::Info("StartFetchData");
  // The transport bounds the fetch in time; waiting here is frame by frame, never blocking.
  std::shared_ptr<const IRemoteFetch> fetch = Analytics().FetchRemote();
  // Captured by value: the predicate shares ownership, so the fetch outlives the wait.
  auto fetched = [fetch] { return fetch->Done(); };
  co_await WaitUntil(fetched);
  const bool success = fetch->Status() == RemoteFetchStatus::Success;
  Log::Info(success ? "[RemoteConfig] fetch completed" : "[RemoteConfig] fetch completed without new values");
  if (success) Analytics().ActivateRemote();
  // Runs after a failed fetch too; GetRemoteString then yields what the service already holds, or
  // the default set above.
  UpdateFromService();
  const std::string link = WithoutCarriageReturns(GetRemoteString(adsKey + "_more_game_link"));
  // SetMoreGameLink treats an empty text as a request to clear, so an absent remote link must not
  // reach it or the stored one would be lost.
  if (!link.empty()) StaticClass::SetMoreGameLink(link);
  // Set before the callbacks run, so a listener that asks IsFetchComplete gets true.
  fetchComplete = true;
  OnFetchComplete();
}

// An empty answer from the service counts as no answer and falls through to the default; a key
// with no default gives an empty text.
std::string RemoteConfigManager::GetRemoteString(const std::string& key) const {
  // Until this manager has handed over its defaults the service may hold another start's values.
  if (serviceHasDefaults) {
    std::string value = Analytics().RemoteString(key);
    if (!value.empty()) return value;
  }
  auto it = defaults.find(key);
  return it == defaults.end() ? std::string() : it->second;
}

namespace {
// What a log line may show of a refused value: short, one line.
std::string Shown(const std::string& text) {
  // A text of 50 characters shows its first 40 and "...", while one of exactly 40 is shown without
  // the dots.
  std::string out = text.substr(0, 40);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return out.size() < text.size() ? out + "..." : out;
}
void Refuse(const RemoteConfigData& e, const std::string& remote, const char* expected) {
  Log::Warning("[RemoteConfig] " + e.Key + ": \"" + Shown(remote) + "\" is not " + expected + "; keeping " + e.Data);
}
}  // namespace

// A value that cannot be read as the entry's type is refused: the entry keeps its current text.
void RemoteConfigManager::UpdateFromService() {
  auto& prefs = Preferences();
  for (auto& e : RemoteData) {
    const std::string key = PREFS_PREFIX + e.Key;
    const std::string remote = GetRemoteString(e.Key);
    switch (e.DataType) {
      case RemoteConfigDataType::Bool:
        if (auto v = ParseBool(remote)) {
          prefs.SetInt(key, *v ? 1 : 0);
          e.Data = *v ? "True" : "False";
        } else {
          Refuse(e, remote, "true or false");
        }
        break;
      case RemoteConfigDataType::Int:
        if (auto v = ParseInt(remote)) {
          const int32_t narrow = static_cast<int32_t>(*v);
          // The preference and the text take the same 32-bit number, so the next start loads what
          // this one shows.
          prefs.SetInt(key, narrow);
          e.Data = std::to_string(narrow);
        } else {
          Refuse(e, remote, "a whole number");
        }
        break;
      case RemoteConfigDataType::Float:
        // An infinite or NaN value parses but is refused here, which keeps it out of the
        // preference store and away from the readers.
        if (auto v = ParseFloat(remote); v && std::isfinite(*v)) {
          prefs.SetFloat(key, *v);
          e.Data = FloatText(*v);
        } else {
          Refuse(e, remote, "a number");
        }
        break;
      case RemoteConfigDataType::String:
        prefs.SetString(key, remote);
        e.Data = WithoutCarriageReturns(remote);
        break;
    }
  }
}

// The position is checked before the list is indexed, so an authored list shorter than the game
// code expects gives none instead of an access past the end.
std::optional<bool> RemoteConfigManager::GetBool(size_t position) const {
  if (position >= RemoteData.size()) return std::nullopt;
  return ParseBool(RemoteData[position].Data);
}
std::optional<int32_t> RemoteConfigManager::GetInt(size_t position) const {
  if (position >= RemoteData.size()) return std::nullopt;
  auto v = ParseInt(RemoteData[position].Data);
  if (!v) return std::nullopt;
  return static_cast<int32_t>(*v);
}
std::optional<float> RemoteConfigManager::GetFloat(size_t position) const {
  if (position >= RemoteData.size()) return std::nullopt;
  return ParseFloat(RemoteData[position].Data);
}
std::optional<std::string> RemoteConfigManager::GetString(size_t position) const {
  if (position >= RemoteData.size()) return std::nullopt;
  return RemoteData[position].Data;
}

bool RemoteConfigManager::ReadBool(size_t position, bool fallback) {
  return Ins() ? Ins()->GetBool(position).value_or(fallback) : fallback;
}
int32_t RemoteConfigManager::ReadInt(size_t position, int32_t fallback) {
  return Ins() ? Ins()->GetInt(position).value_or(fallback) : fallback;
}
float RemoteConfigManager::ReadFloat(size_t position, float fallback) {
  return Ins() ? Ins()->GetFloat(position).value_or(fallback) : fallback;
}
