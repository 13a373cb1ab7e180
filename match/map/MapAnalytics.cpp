/*
 * Converts name and value pairs to the analytics manager's parameter type, in the same order, and
 * moves the list into the send call.
 */
#include "match/map/MapAnalytics.h"

#include "services/LogEventManager.h"

namespace MapAnalytics {
void Send(const std::string& eventName, const Parameters& parameters) {
  std::vector<AnalyticsParameter> list;
  list.reserve(parameters.size());
  for (auto& [name, value] : parameters) list.emplace_back(name, value);
  LogEventManager::Send(eventName, std::move(list));
}
}  // namespace MapAnalytics
