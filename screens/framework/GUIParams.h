#pragma once
// Screen parameters: a list of boxed values whose meaning by position each screen defines
// (std::any). An empty list stands for "no parameters".
//
//   GUIController::Ins()->ShowGUI(GUINamesVesmar::Win, {GUIParam(coins), GUIParam(TeamNextBot::Hider)});
//   int coins = GetGUIParam<int>(initParams, 0, 0);
#include <any>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

using GUIParams = std::vector<std::any>;

// Boxes a value; string literals are boxed as std::string.
template <class T> std::any GUIParam(T value) {
  if constexpr (std::is_convertible_v<T, const char*> && !std::is_null_pointer_v<T>) return std::any(std::string(value));
  else return std::any(std::move(value));
}

namespace engine {
// The number in a box holding any arithmetic type or bool; false when it holds none.
bool UnboxNumber(const std::any& box, double& out);
}  // namespace engine

// The value at `index` as a T, or `fallback` when the list is shorter or the box holds another
// type. Numbers convert between arithmetic types and to enumerations (the numbers bind).
template <class T> T GetGUIParam(const GUIParams& params, size_t index, T fallback) {
  if (index >= params.size()) return fallback;
  const std::any& box = params[index];
  if (const T* exact = std::any_cast<T>(&box)) return *exact;
  if constexpr (std::is_enum_v<T>) {
    double v = 0;
    if (engine::UnboxNumber(box, v)) return static_cast<T>(static_cast<int64_t>(v));
  } else if constexpr (std::is_arithmetic_v<T>) {
    double v = 0;
    if (engine::UnboxNumber(box, v)) return static_cast<T>(v);
  }
  return fallback;
}
