/*
 * Reads a JSON string and parses it as a curve name; an empty result means success.
 */
#include "runtime/ui_anim/EaseField.h"

namespace engine {
std::string ReadEase(const Json& j, Ease& out) {
  std::string name;
  if (!ReadValue<std::string>(j, name).empty() || !ParseEase(name, out))
    return "expected an easing name such as \"OutBack\" or \"InOutSine\"";
  return {};
}
}  // namespace engine
