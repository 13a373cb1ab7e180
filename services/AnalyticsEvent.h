#pragma once
// Analytics events as the game sends them, and the game's side of the analytics service: events
// go to the platform service (platform/analytics.h: the event log, the upload) and the last ones
// sent are also kept here for tests and tools to read.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct AnalyticsParameter {
  std::string name;                                   // sent unchanged
  std::variant<std::string, int64_t, double> value;  // text, 64-bit integer or double

  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(int64_t{v}) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, bool v) : name(std::move(n)), value(std::string(v ? "True" : "False")) {}

  // The value as text ("True", "12", "0.5").
  std::string Text() const;
  bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;

  // The parameter of that name; null when absent.
  const AnalyticsParameter* Find(const std::string& parameterName) const;
  // "name(p1=v1, p2=v2)"
  std::string ToString() const;
};

// The game's side of the analytics service.
class AnalyticsService {
 public:
  static constexpr size_t MAX_KEPT = 10000;  // sent events kept for reading; the oldest go first

  static void LogEvent(const AnalyticsEvent& event);
  static void SetCollectionEnabled(bool enabled);
  static void SetUserProperty(const std::string& name, const std::string& value);
  static void SetSessionTimeoutMinutes(int minutes);

  // The events sent since the last Clear (the last MAX_KEPT), in order.
  static const std::vector<AnalyticsEvent>& Sent();
  // Sent events of that (sanitised) name.
  static std::vector<AnalyticsEvent> SentNamed(const std::string& name);
  static bool CollectionEnabled();
  static std::string UserProperty(const std::string& name);
  static void Clear();
};
