#pragma once
// A path through waypoints, walked at constant speed: positions are looked up by the fraction of
// the path's length travelled, from a table of lengths sampled along each segment.
#include <cstddef>
#include <vector>

#include "platform/tween.h"

namespace engine {

class TweenPath {
 public:
  // Linear paths are measured exactly; curves with `resolution` samples per segment.
  void Build(std::vector<Vector3> waypoints, PathType type, int resolution);
  // Position after `fraction` (0..1, clamped) of the length; the first waypoint on an empty path.
  Vector3 PointAt(float fraction) const;
  // Fraction of the length at which the path passes waypoint `index`.
  float WaypointFraction(size_t index) const;
  float Length() const { return lengths.empty() ? 0 : lengths.back(); }
  const std::vector<Vector3>& Waypoints() const { return points; }

 private:
  Vector3 Evaluate(size_t segment, float u) const;

  std::vector<Vector3> points;
  PathType type = PathType::Linear;
  int samples = 1;             // per segment
  std::vector<float> lengths;  // length from the start at each sample, segments × samples + 1
};

}  // namespace engine
