#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/component_registry.h"
#include "platform/virtual_camera.h"

namespace {
std::vector<VirtualCamera*>& LiveList() {
  static std::vector<VirtualCamera*> live;
  return live;
}
long g_activations = 0;

// The rotation whose +Z points along `forward` with +Y as close to `up` as it can be.
Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 z = glm::normalize(forward);
  Vector3 x = glm::cross(up, z);
  if (glm::dot(x, x) < 1e-8f) x = glm::cross(std::fabs(z.y) > 0.9f ? Vector3(0, 0, 1) : Vector3(0, 1, 0), z);
  x = glm::normalize(x);
  Vector3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}
}  // namespace

void VirtualCamera::OnEnable() {
  activation = ++g_activations;
  LiveList().push_back(this);
}

void VirtualCamera::OnDisable() {
  std::erase(LiveList(), this);
  CameraBrain::Forget(this);
}

const std::vector<VirtualCamera*>& VirtualCamera::Live() { return LiveList(); }

VirtualCamera* VirtualCamera::Highest() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : LiveList())  // in order of enabling, so `>=` keeps the latest on ties
    if (!best || c->priority >= best->priority) best = c;
  return best;
}

void VirtualCamera::UpdateState(float deltaSeconds, bool snap) {
  Vector3 wantPosition = follow ? follow->Position() + follow->Rotation() * followOffset : transform->Position();
  float k = (snap || damping <= 0) ? 1.0f : 1.0f - std::exp(-std::max(0.0f, deltaSeconds) / damping);
  statePosition = k >= 1 ? wantPosition : glm::mix(statePosition, wantPosition, k);

  Quaternion wantRotation = follow ? follow->Rotation() : transform->Rotation();
  if (lookAt) {
    Vector3 aim = lookAt->Position() - statePosition;
    // Looking at the point it stands on (follow and look-at the same anchor, no offset) keeps
    // the anchor's own rotation.
    if (glm::dot(aim, aim) > 1e-6f) wantRotation = LookRotation(aim, Vector3(0, 1, 0));
  }
  stateRotation = k >= 1 ? wantRotation : glm::slerp(stateRotation, wantRotation, k);

  if (follow) transform->SetPosition(statePosition);
  if (follow || lookAt) transform->SetRotation(stateRotation);
}

HIDEOUT_COMPONENT(VirtualCamera) {
  type.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("damping", &VirtualCamera::damping)
      .Field("fieldOfView", &VirtualCamera::fieldOfView);
}
