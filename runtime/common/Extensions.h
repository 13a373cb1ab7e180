#pragma once
// List, vector and transform helpers shared by bots, weapons and screens.
#include <functional>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/random.h"

class Transform;

namespace ListExtension {
// A uniformly random element, among those matching `condition` when given; none when empty.
template <class T>
std::optional<T> RandomElement(const std::vector<T>& list, const std::function<bool(const T&)>& condition = {}) {
  if (!condition) {
    if (list.empty()) return std::nullopt;
    return list[Random::Range(0, static_cast<int>(list.size()))];
  }
  std::vector<const T*> matching;
  for (auto& e : list)
    if (condition(e)) matching.push_back(&e);
  if (matching.empty()) return std::nullopt;
  return *matching[Random::Range(0, static_cast<int>(matching.size()))];
}
template <class T> std::vector<T> Clone(const std::vector<T>& list) { return list; }
}  // namespace ListExtension

namespace Vector3Extension {
// Each coordinate uniformly in [c - range, c + range].
Vector3 GetRandomInRange(const Vector3& position, float rangeX, float rangeY, float rangeZ);
}

namespace TransformExtension {
// Forward turned about world up by -angle, +angle, then -angle + i * 2 * angle / numOfRay for
// i = 1..numOfRay: numOfRay + 2 directions.
std::vector<Vector3> GetConeDirectionVectors(const Transform& trans, float catchAngle, int numOfRay);
void SetXLocalScale(Transform& trans, float value);
void SetYLocalScale(Transform& trans, float value);
void SetZLocalScale(Transform& trans, float value);
void SetXPosition(Transform& trans, float value);
void SetYPosition(Transform& trans, float value);
void SetZPosition(Transform& trans, float value);
void SetXLocalPosition(Transform& trans, float value);
void SetYLocalPosition(Transform& trans, float value);
void SetZLocalPosition(Transform& trans, float value);
// Lays the children out in a row (left to right) or column (top to bottom), centred on the
// parent, `distance` apart, keeping each child's depth.
void SortChild(Transform& target, float distance, bool isHorizontal);
}  // namespace TransformExtension
