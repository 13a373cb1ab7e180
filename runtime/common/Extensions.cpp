/*
 * Turns directions about the vertical, picks random points in a box, replaces single coordinates
 * of a transform and spaces out children. The axis setters share three templates that read the
 * whole vector, change one component and write it back, so the other two keep their values. The
 * only state held between calls is a per-thread set of cone turns, rebuilt when the angle or ray
 * count changes.
 */
#include "runtime/common/Extensions.h"

#include <cstring>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene.h"

Vector3 Vector3Extension::GetRandomInRange(const Vector3& p, float rx, float ry, float rz) {
  return {Random::Range(p.x - rx, p.x + rx), Random::Range(p.y - ry, p.y + ry), Random::Range(p.z - rz, p.z + rz)};
}

namespace TransformExtension {
std::vector<Vector3> GetConeDirectionVectors(const Transform& trans, float catchAngle, int numOfRay) {
  // The turns about the vertical depend on the cone alone: the last cone's are kept.
  struct Turns {
    bool kept = false;
    float catchAngle = 0;
    int numOfRay = 0;
    std::vector<Quaternion> turns;
  };
  thread_local Turns last;
  // `kept` matters on the first call: a cone of angle 0 and 0 rays would otherwise match the
  // defaults and return an empty list. Comparing bytes lets even a NaN angle match itself.
  if (!last.kept || std::memcmp(&last.catchAngle, &catchAngle, sizeof catchAngle) != 0 || last.numOfRay != numOfRay) {
    auto turn = [](float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3(0, 1, 0)); };
    last.turns.clear();
    last.turns.push_back(turn(-catchAngle));
    last.turns.push_back(turn(catchAngle));
    // For 30 degrees and 3 rays this adds -10, 10 and 30 after the edges -30 and 30, so the right
    // edge appears twice. With 0 rays the loop is skipped, dividing nothing, and only the edges
    // remain.
    for (int i = 1; i <= numOfRay; ++i) last.turns.push_back(turn(-catchAngle + i * 2 * catchAngle / numOfRay));
    last.catchAngle = catchAngle;
    last.numOfRay = numOfRay;
    last.kept = true;
  }
  const Vector3 forward = trans.Forward();
  std::vector<Vector3> out;
  out.reserve(last.turns.size());
  for (const Quaternion& q : last.turns) out.push_back(q * forward);
  return out;
}

namespace {
template <int Axis> void SetLocalScaleAxis(Transform& t, float v) {
  Vector3 s = t.LocalScale();
  s[Axis] = v;
  t.SetLocalScale(s);
}
template <int Axis> void SetPositionAxis(Transform& t, float v) {
  Vector3 p = t.Position();
  p[Axis] = v;
  t.SetPosition(p);
}
template <int Axis> void SetLocalPositionAxis(Transform& t, float v) {
  Vector3 p = t.LocalPosition();
  p[Axis] = v;
  t.SetLocalPosition(p);
}
}  // namespace

void SetXLocalScale(Transform& t, float v) { SetLocalScaleAxis<0>(t, v); }
void SetYLocalScale(Transform& t, float v) { SetLocalScaleAxis<1>(t, v); }
void SetZLocalScale(Transform& t, float v) { SetLocalScaleAxis<2>(t, v); }
void SetXPosition(Transform& t, float v) { SetPositionAxis<0>(t, v); }
void SetYPosition(Transform& t, float v) { SetPositionAxis<1>(t, v); }
void SetZPosition(Transform& t, float v) { SetPositionAxis<2>(t, v); }
void SetXLocalPosition(Transform& t, float v) { SetLocalPositionAxis<0>(t, v); }
void SetYLocalPosition(Transform& t, float v) { SetLocalPositionAxis<1>(t, v); }
void SetZLocalPosition(Transform& t, float v) { SetLocalPositionAxis<2>(t, v); }

void SortChild(Transform& target, float distance, bool isHorizontal) {
  int n = target.ChildCount();
  // Four children 2 apart start at -3 and land on -3, -1, 1 and 3; a single child lands on 0.
  float start = -(n - 1) * distance / 2;
  for (int i = 0; i < n; ++i) {
    Transform* c = target.GetChild(i);
    Vector3 p = c->LocalPosition();
    // The column negates the offset so that the first child gets the highest y.
    if (isHorizontal)
      p.x = start + i * distance;
    else
      p.y = -(start + i * distance);
    c->SetLocalPosition(p);
  }
}
}  // namespace TransformExtension
