#include "match/map/MapAnalytics.h"

#include "platform/log.h"

namespace MapAnalytics {
void Send(const std::string& eventName, const Parameters& parameters) {
  std::string text = eventName;
  for (auto& [k, v] : parameters) text += " " + k + "=" + v;
  Log::Info("[MapAnalytics] " + text);
}
}  // namespace MapAnalytics
