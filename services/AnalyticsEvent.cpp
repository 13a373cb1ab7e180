/*
 * Passes analytics events and settings to the platform service and keeps a copy of each in one
 * process-wide state. LogEvent records the event before converting it to the platform's form, and
 * the reading functions answer from that state without asking the platform. Clear resets the copy
 * only; what the platform received stays as it is.
 */
#include "services/AnalyticsEvent.h"

#include <sstream>

#include "platform/analytics.h"

namespace {
struct ServiceState {
  std::vector<AnalyticsEvent> sent;
  bool collection = false;
  std::vector<std::pair<std::string, std::string>> properties;
  int sessionTimeoutMinutes = 0;
};
ServiceState& State() {
  static ServiceState s;
  return s;
}
}  // namespace

std::string AnalyticsParameter::Text() const {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  // The stream's default precision gives six significant digits, so 1234567.0 reads as
  // 1.23457e+06. The platform gets the full value, since LogEvent passes the variant on and not
  // this text.
  std::ostringstream out;
  out << std::get<double>(value);
  return out.str();
}

const AnalyticsParameter* AnalyticsEvent::Find(const std::string& parameterName) const {
  for (auto& p : parameters)
    if (p.name == parameterName) return &p;
  return nullptr;
}

std::string AnalyticsEvent::ToString() const {
  std::string text = name + "(";
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i) text += ", ";
    text += parameters[i].name + "=" + parameters[i].Text();
  }
  return text + ")";
}

// The record of sent events is for tests and tools; the platform service writes and uploads.
void AnalyticsService::LogEvent(const AnalyticsEvent& event) {
  // Making room before adding keeps the list at MAX_KEPT or below; once full, each new event
  // shifts all the others.
  if (State().sent.size() >= MAX_KEPT) State().sent.erase(State().sent.begin());
  State().sent.push_back(event);
  AnalyticsRecord record{event.name, {}};
  record.parameters.reserve(event.parameters.size());
  for (const auto& p : event.parameters) record.parameters.emplace_back(p.name, p.value);
  Analytics().LogEvent(record);
}
void AnalyticsService::SetCollectionEnabled(bool enabled) {
  State().collection = enabled;
  Analytics().SetCollectionEnabled(enabled);
}
void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  Analytics().SetUserProperty(name, value);
  // An existing name is overwritten, so each property appears once with its latest value.
  for (auto& p : State().properties)
    if (p.first == name) {
      p.second = value;
      return;
    }
  State().properties.emplace_back(name, value);
}
void AnalyticsService::SetSessionTimeoutMinutes(int minutes) {
  State().sessionTimeoutMinutes = minutes;
  // Widened to 64 bits before multiplying, so a large number of minutes cannot overflow; 30
  // becomes 1800.
  Analytics().SetSessionTimeoutSeconds(int64_t{minutes} * 60);
}
// A reference to the live list: a later LogEvent or Clear changes it, whereas SentNamed returns
// copies.
const std::vector<AnalyticsEvent>& AnalyticsService::Sent() { return State().sent; }
std::vector<AnalyticsEvent> AnalyticsService::SentNamed(const std::string& name) {
  std::vector<AnalyticsEvent> out;
  for (auto& e : State().sent)
    if (e.name == name) out.push_back(e);
  return out;
}
bool AnalyticsService::CollectionEnabled() { return State().collection; }
std::string AnalyticsService::UserProperty(const std::string& name) {
  for (auto& p : State().properties)
    if (p.first == name) return p.second;
  return {};
}
void AnalyticsService::Clear() { State() = ServiceState{}; }
