/*
 * Maps component names to their factories and turns JSON values into typed fields. Each ReadValue
 * specialization returns an empty string on success and otherwise a message for the author of the
 * file, so a caller tests the text and not an exception. The vector, colour and rotation readers
 * share ReadFloats for their number lists.
 */
#include <nlohmann/json.hpp>

#include "platform/component_registry.h"

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::Add(const std::string& name, const char* typeId,
                                      std::function<std::unique_ptr<Component>()> create) {
  auto& slot = types[name];
  // The type sits behind a unique_ptr, so the returned reference outlives later additions under
  // other names; adding the same name again destroys the earlier type.
  slot = std::make_unique<ComponentType>(name, std::move(create));
  namesByTypeId[typeId] = name;
  return *slot;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second.get();
}

std::string ComponentRegistry::NameOf(const Component& c) const {
  // The lookup uses the typeid name, so the typeId given to Add has to be that same string for the
  // class.
  auto it = namesByTypeId.find(typeid(c).name());
  return it == namesByTypeId.end() ? std::string() : it->second;
}

namespace engine {
bool JsonIsArray(const Json& j) { return j.is_array(); }
bool JsonIsNull(const Json& j) { return j.is_null(); }
size_t JsonSize(const Json& j) { return j.size(); }
const Json& JsonAt(const Json& j, size_t i) { return j.at(i); }
bool JsonReference(const Json& j, std::string& path) {
  // Only an object whose single member is a text "ref" counts; with a second key beside it the
  // value is treated as ordinary data and `path` is left alone.
  if (!j.is_object() || j.size() != 1 || !j.contains("ref") || !j["ref"].is_string()) return false;
  path = j["ref"].get<std::string>();
  return true;
}

namespace {
// `out` must point at n consecutive floats. Elements are written as they are checked, so [1, 2,
// "x"] fails after storing two of them; a caller should not use the target after an error.
std::string ReadFloats(const Json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return "expected " + std::to_string(n) + " numbers";
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return "expected " + std::to_string(n) + " numbers";
    out[i] = j[i].get<float>();
  }
  return {};
}
}  // namespace

namespace {
// A whole JSON number that an int holds (a plain cast would wrap larger ones).
bool FitsInt(const Json& j) {
  if (!j.is_number_integer()) return false;
  // The parser stores non-negative whole numbers as unsigned. Comparing them as unsigned keeps
  // 18446744073709551615 from turning into -1 and passing the signed test below.
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  return j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
}
}  // namespace

template <> std::string ReadValue<bool>(const Json& j, bool& out) {
  if (!j.is_boolean()) return "expected true or false";
  out = j.get<bool>();
  return {};
}
template <> std::string ReadValue<int>(const Json& j, int& out) {
  // A number written as 2.0 is stored as floating point and is refused here, even though its value
  // is whole.
  if (!j.is_number_integer()) return "expected a whole number";
  if (!FitsInt(j)) return "whole number out of range (" + j.dump() + "; -2147483648 to 2147483647)";
  out = j.get<int>();
  return {};
}
template <> std::string ReadValue<float>(const Json& j, float& out) {
  if (!j.is_number()) return "expected a number";
  out = j.get<float>();
  return {};
}
template <> std::string ReadValue<double>(const Json& j, double& out) {
  if (!j.is_number()) return "expected a number";
  out = j.get<double>();
  return {};
}
template <> std::string ReadValue<std::string>(const Json& j, std::string& out) {
  if (!j.is_string()) return "expected a text";
  out = j.get<std::string>();
  return {};
}
template <> std::string ReadValue<Vector2>(const Json& j, Vector2& out) { return ReadFloats(j, &out.x, 2); }
template <> std::string ReadValue<Vector3>(const Json& j, Vector3& out) { return ReadFloats(j, &out.x, 3); }
template <> std::string ReadValue<Vector4>(const Json& j, Vector4& out) { return ReadFloats(j, &out.x, 4); }
template <> std::string ReadValue<Color>(const Json& j, Color& out) {
  if (j.is_array() && j.size() == 3) {
    // Three numbers carry no alpha, so the colour is made opaque.
    out.a = 1;
    return ReadFloats(j, &out.r, 3);
  }
  if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Each pair of hex digits becomes 0 to 1: "#ff8000" gives 1, 128/255 (about 0.502) and 0,
      // with alpha 1.
      auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
      // stoi throws when it finds no digits; the empty catch then falls through to the format
      // message.
      try {
        out = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
        return {};
      } catch (...) {
      }
    }
    return "expected a colour \"#rrggbb\" or [r, g, b, a]";
  }
  return ReadFloats(j, &out.r, 4);
}
template <> std::string ReadValue<Quaternion>(const Json& j, Quaternion& out) {
  Vector3 e;
  auto err = ReadFloats(j, &e.x, 3);
  if (!err.empty()) return "expected Euler angles [x, y, z]";
  Quaternion qy = glm::angleAxis(glm::radians(e.y), Vector3(0, 1, 0));
  Quaternion qx = glm::angleAxis(glm::radians(e.x), Vector3(1, 0, 0));
  Quaternion qz = glm::angleAxis(glm::radians(e.z), Vector3(0, 0, 1));
  // The rightmost factor acts first, so the turn is Z, then X, then Y. Transform's EulerToQuat
  // uses the same order, and the two must stay alike for angles in files to match angles set in
  // code.
  out = qy * qx * qz;
  return {};
}
template <> std::string ReadValue<Prefab>(const Json& j, Prefab& out) {
  if (j.is_null()) {
    out = {};
    return {};
  }
  if (!j.is_string()) return "expected a template path";
  out.path = j.get<std::string>();
  // Checks only that the file exists, so a wrong path is reported while the field is read; the
  // template is not parsed here.
  if (Resources::Resolve(out.path).empty()) return "no template at " + out.path;
  return {};
}
}  // namespace engine
