#include "engine/tween/tween_path.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

void TweenPath::Build(std::vector<Vector3> waypoints, PathType pathType, int resolution) {
  points = std::move(waypoints);
  type = pathType;
  samples = type == PathType::Linear ? 1 : std::max(1, resolution);
  lengths.clear();
  if (points.empty()) return;
  const size_t segments = points.size() - 1;
  lengths.reserve(segments * samples + 1);
  lengths.push_back(0);
  Vector3 previous = points[0];
  for (size_t s = 0; s < segments; ++s)
    for (int k = 1; k <= samples; ++k) {
      const Vector3 p = Evaluate(s, float(k) / float(samples));
      lengths.push_back(lengths.back() + glm::distance(previous, p));
      previous = p;
    }
}

Vector3 TweenPath::PointAt(float fraction) const {
  if (points.empty()) return Vector3(0);
  const float total = Length();
  if (points.size() == 1 || !(total > 0)) return points[0];
  const float target = std::clamp(fraction, 0.0f, 1.0f) * total;
  // Last sample at or before the target, kept inside the table so a segment follows it.
  size_t i = size_t(std::upper_bound(lengths.begin(), lengths.end(), target) - lengths.begin());
  i = std::clamp<size_t>(i, 1, lengths.size() - 1) - 1;
  const float span = lengths[i + 1] - lengths[i];
  const float local = span > 0 ? std::clamp((target - lengths[i]) / span, 0.0f, 1.0f) : 0;
  const size_t segment = i / size_t(samples);
  const float u = (float(i % size_t(samples)) + local) / float(samples);
  return Evaluate(segment, u);
}

float TweenPath::WaypointFraction(size_t index) const {
  const float total = Length();
  if (!(total > 0) || index >= points.size()) return index == 0 ? 0 : 1;
  return lengths[index * size_t(samples)] / total;
}

Vector3 TweenPath::Evaluate(size_t segment, float u) const {
  const Vector3& p1 = points[segment];
  const Vector3& p2 = points[segment + 1];
  if (type == PathType::Linear) return p1 + (p2 - p1) * u;
  // Uniform Catmull-Rom; the missing neighbours at the ends are mirrored, so the curve leaves
  // the first waypoint and reaches the last one heading along the end segments.
  const Vector3 p0 = segment > 0 ? points[segment - 1] : 2.0f * p1 - p2;
  const Vector3 p3 = segment + 2 < points.size() ? points[segment + 2] : 2.0f * p2 - p1;
  const float u2 = u * u;
  const float u3 = u2 * u;
  return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

}  // namespace engine
