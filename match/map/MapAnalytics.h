#pragma once
// The analytics events the map's pick-ups send, in one place so the parameter form is shared.
#include <string>
#include <utility>
#include <vector>

namespace MapAnalytics {
using Parameters = std::vector<std::pair<std::string, std::string>>;
// Sends `eventName` with text parameters through the analytics manager (nothing without one).
void Send(const std::string& eventName, const Parameters& parameters);
}  // namespace MapAnalytics
