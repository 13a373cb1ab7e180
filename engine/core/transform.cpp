/*
 * Stores position, rotation and scale relative to the parent and derives the world matrix and
 * world rotation when they are read. Setters change a local value and mark the transform and its
 * descendants stale; readers refresh the ancestors first, then themselves. World-space setters
 * convert into the parent's space and go through the local ones. Changes of parent also stamp a
 * new version on the ancestors, and a pose change is queued when there are watchers.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/scene.h"

namespace {
Quaternion EulerToQuat(const Vector3& e) {
  // The same angles come back frame after frame (a steady turn): the last answer is kept, for
  // angles equal to the bit (a zero's sign included).
  thread_local bool kept = false;
  thread_local Vector3 lastAngles;
  thread_local Quaternion lastTurn;
  if (kept && std::memcmp(&lastAngles, &e, sizeof e) == 0) return lastTurn;
  // Applied Z, then X, then Y.
  Quaternion qy = glm::angleAxis(glm::radians(e.y), Vector3(0, 1, 0));
  Quaternion qx = glm::angleAxis(glm::radians(e.x), Vector3(1, 0, 0));
  Quaternion qz = glm::angleAxis(glm::radians(e.z), Vector3(0, 0, 1));
  lastAngles = e;
  lastTurn = qy * qx * qz;
  kept = true;
  return lastTurn;
}

// Brings an angle into 0 up to 359.9995: -90 becomes 270 and 720 becomes 0. Values just short of a
// full turn snap to 0, so a rounding error below zero does not read as almost 360.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 359.9995f) a = 0;
  return a;
}

Vector3 QuatToEuler(const Quaternion& q) {
  // Inverse of EulerToQuat (R = Ry * Rx * Rz).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  float sx = -m[2][1];
  // Rounding can push the value slightly past 1, where asin would return NaN.
  sx = glm::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With X at plus or minus 90 degrees, Y and Z turn about the same axis and cannot be told
    // apart. Z is set to 0 and Y carries the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}
}  // namespace

namespace {
std::vector<Transform*>& PoseChanges() {
  static std::vector<Transform*> changes;
  return changes;
}
}  // namespace

Transform::~Transform() {
  // poseQueued is true exactly while the pointer is in the queue, so other transforms skip the
  // search.
  if (poseQueued) std::erase(PoseChanges(), this);
}

void Transform::TakePoseChanges(std::vector<Transform*>& out) {
  std::vector<Transform*>& changes = PoseChanges();
  out.clear();
  // The swap hands over the queue and leaves it the caller's emptied storage, so both buffers are
  // reused. Clearing the flags lets the next change queue a transform again.
  out.swap(changes);
  for (Transform* t : out) t->poseQueued = false;
}

void Transform::MarkDirty() {
  // Both flags must be set to stop here: after Rotation alone is read the matrix is still stale,
  // yet a new change has to be announced.
  if (dirty && rotationDirty) return;  // unread since the last change: its version already moved on
  dirty = true;
  rotationDirty = true;
  ++poseVersion;
  if (poseWatchers > 0 && !poseQueued) {
    poseQueued = true;
    PoseChanges().push_back(this);
  }
  for (Transform* c : children) c->MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!dirty) return;
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(glm::mat4(1), localScale);
  glm::mat4 w = local;
  if (parent) {
    // The parent's matrix is read straight from its storage next, so it has to be current first.
    parent->UpdateWorld();
    w = glm::make_mat4(parent->world) * local;
  }
  std::memcpy(world, glm::value_ptr(w), sizeof(world));
  dirty = false;
  // Refreshing the rotation here keeps the rule that a clean matrix comes with a clean rotation.
  UpdateRotation();
}

// The world rotation alone (what Rotation reads), without the matrix.
void Transform::UpdateRotation() const {
  if (!rotationDirty) return;
  if (parent) {
    parent->UpdateRotation();
    // Built from rotations only, so no scale in the parents can distort it.
    worldRotation = parent->worldRotation * localRotation;
  } else {
    worldRotation = localRotation;
  }
  rotationDirty = false;
}

// A dirty transform's descendants are all dirty too (marking reaches every clean one, and a
// descendant's matrix or rotation is cleaned only after its ancestors'; a read cleans at least the
// rotation, so "read since the last change" is "not both stale"), so a change to a dirty
// transform has nothing left to mark and its pose version has already moved on since the pose
// was last read.
void Transform::SetLocalPosition(const Vector3& p) {
  localPosition = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale = s;
  MarkDirty();
}
Vector3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(EulerToQuat(e)); }

Vector3 Transform::Position() const {
  UpdateWorld();
  return {world[12], world[13], world[14]};
}
void Transform::SetPosition(const Vector3& p) {
  if (!parent) return SetLocalPosition(p);
  // A world point becomes local through the inverse of the parent's matrix. Under an unrotated
  // parent at (10, 0, 0) with scale 2, world (12, 0, 0) is stored as (1, 0, 0).
  SetLocalPosition(parent->InverseTransformPoint(p));
}
Quaternion Transform::Rotation() const {
  UpdateRotation();
  return worldRotation;
}
void Transform::SetRotation(const Quaternion& q) {
  if (!parent) return SetLocalRotation(q);
  // The world rotation is parent times local, so the local one is the parent's inverse times the
  // wanted rotation.
  SetLocalRotation(glm::inverse(parent->Rotation()) * q);
}
Vector3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const Vector3& e) { SetRotation(EulerToQuat(e)); }
// Multiplies the local scales up the chain and ignores rotations, so it is only approximate when a
// turned child sits under an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
  Vector3 s = localScale;
  for (Transform* p = parent; p; p = p->parent) s *= p->localScale;
  return s;
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::Forward() const { return Rotation() * Vector3(0, 0, 1); }
Vector3 Transform::Right() const { return Rotation() * Vector3(1, 0, 0); }
Vector3 Transform::Up() const { return Rotation() * Vector3(0, 1, 0); }

namespace {
Quaternion LookRotation(Vector3 forward, Vector3 up) {
  float len = glm::length(forward);
  // A direction of almost no length gives the identity rotation instead of a division by zero.
  if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
  forward /= len;
  Vector3 right = glm::cross(up, forward);
  // Looking along `up` leaves no sideways axis, so Z stands in for it: forward (0, 1, 0) gives
  // right (-1, 0, 0). The X axis is the last resort, when forward lies along Z as well.
  if (glm::length(right) < 1e-6f) right = glm::cross(Vector3(0, 0, 1), forward);
  if (glm::length(right) < 1e-6f) right = Vector3(1, 0, 0);
  right = glm::normalize(right);
  Vector3 realUp = glm::cross(forward, right);
  glm::mat3 m(right, realUp, forward);  // columns
  return glm::normalize(glm::quat_cast(m));
}
}  // namespace

void Transform::SetForward(const Vector3& dir) { SetRotation(LookRotation(dir, Vector3(0, 1, 0))); }
void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  SetRotation(LookRotation(worldPoint - Position(), worldUp));
}
void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
  Quaternion q = EulerToQuat(eulerDegrees);
  // Multiplying on the left turns about the world's axes, on the right about the transform's own.
  if (worldSpace)
    SetRotation(q * Rotation());
  else
    SetLocalRotation(localRotation * q);
}
void Transform::Translate(const Vector3& delta, bool worldSpace) {
  // A local delta is turned but not scaled, so one unit along its own axis is one world unit.
  SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  UpdateWorld();
  return Vector3(glm::make_mat4(world) * glm::vec4(local, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& w) const {
  UpdateWorld();
  return Vector3(glm::inverse(glm::make_mat4(world)) * glm::vec4(w, 1));
}
Vector3 Transform::TransformDirection(const Vector3& local) const { return Rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& w) const {
  return glm::inverse(Rotation()) * w;
}
const float* Transform::LocalToWorld() const {
  UpdateWorld();
  // Points into this transform's own storage, whose contents change with a later refresh.
  return world;
}

namespace engine {
uint64_t g_structureVersion = 0;
}

uint64_t Transform::StructureVersion() { return engine::g_structureVersion; }

// The tree changed below this transform and every ancestor; also a structure change.
void Transform::TouchHierarchy() {
  const uint64_t version = ++engine::g_structureVersion;
  for (Transform* t = this; t; t = t->parent) t->hierarchyVersion = version;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // The world pose must be read before the links change, since it depends on the old chain of
  // parents.
  Vector3 wp = Position();
  Quaternion wr = Rotation();
  Vector3 ws = LossyScale();
  if (parent) {
    std::erase(parent->children, this);
    parent->TouchHierarchy();
  }
  parent = newParent;
  if (parent) parent->children.push_back(this);
  TouchHierarchy();
  if (worldPositionStays) {
    Vector3 ps = parent ? parent->LossyScale() : Vector3(1);
    // Divides out the new parent's scale: world 6 under a parent of 2 is stored as 3. On an axis
    // where the parent's scale is 0 the world value is kept.
    localScale = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                         ps.z != 0 ? ws.z / ps.z : ws.z);
    dirty = rotationDirty = false;
    MarkDirty();
    SetRotation(wr);
    SetPosition(wp);
  } else {
    // With the flags cleared MarkDirty cannot return early, so the pose version moves and the
    // descendants are marked although no setter ran.
    dirty = rotationDirty = false;
    MarkDirty();
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children[index];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  // Each part of the path picks the first direct child of that name, active or not. An empty path
  // returns this transform.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children)
      if (c->gameObject->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::SiblingIndex() const {
  if (!parent) return 0;
  for (size_t i = 0; i < parent->children.size(); ++i)
    if (parent->children[i] == this) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent) return;
  auto& list = parent->children;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index counts positions after this transform was taken out: moving A to 1 in A, B, C gives
  // B, A, C. Values out of range go to the nearest end.
  const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  // A transform counts as its own child here.
  for (const Transform* t = this; t; t = t->parent)
    if (t == other) return true;
  return false;
}
