/*
 * Joins two parts behind the navigation interface: world_ answers questions about the mesh, and
 * crowd_ holds the agents that move on it. Most methods pass straight through; those that replace
 * the mesh, save it or change a single agent setting have bodies of their own. Agents are known by
 * id and survive a change of mesh, though their paths do not. They walk only during Update, so
 * positions and velocities hold still between ticks unless an agent is warped, stopped or placed
 * again.
 */
#pragma once
// INavigation over Recast, Detour and DetourCrowd: one single-tile mesh, its queries and a crowd.
#include <cstdint>
#include <vector>

#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/nav_mesh_world.h"
#include "platform/navigation.h"

namespace engine {

class DetourNavigation final : public INavigation {
 public:
  DetourNavigation();

  NavBuildResult Build(const NavBuildInput& input) override;
  std::vector<uint8_t> Serialize() const override;
  bool Deserialize(std::span<const uint8_t> bytes) override;
  void Clear() override;
  bool HasMesh() const override { return world_.HasMesh(); }
  // Identifies the input the current mesh was baked from, and is 0 when there is none. After
  // Deserialize it comes from the saved header, so a caller can compare it with the hash of its
  // present input.
  uint64_t InputHash() const override { return inputHash_; }
  int PolygonCount() const override { return world_.PolygonCount(); }

  std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance) const override {
    return world_.SamplePosition(point, maxDistance);
  }
  NavRaycastHit Raycast(const Vector3& start, const Vector3& end) const override { return world_.Raycast(start, end); }
  NavPath CalculatePath(const Vector3& start, const Vector3& end) const override {
    return world_.CalculatePath(start, end);
  }
  bool IsReachable(const Vector3& from, const Vector3& to) const override { return world_.IsReachable(from, to); }

  // Works before a mesh exists: the agent gets an id and is placed when one is loaded. Only a full
  // crowd gives INVALID_NAV_AGENT.
  NavAgentId AddAgent(const Vector3& position, const NavAgentParams& params) override {
    return crowd_.Add(position, params);
  }
  void RemoveAgent(NavAgentId id) override { crowd_.Remove(id); }
  bool HasAgent(NavAgentId id) const override { return crowd_.Has(id); }
  // True also when the path only leads part of the way; false means the agent has no path and has
  // been stopped.
  bool SetDestination(NavAgentId id, const Vector3& destination) override {
    return crowd_.SetDestination(id, destination);
  }
  void ResetPath(NavAgentId id) override { crowd_.ResetPath(id); }
  bool Warp(NavAgentId id, const Vector3& position) override { return crowd_.Warp(id, position); }
  void SetSpeed(NavAgentId id, float speed) override;
  void SetAngularSpeed(NavAgentId id, float degreesPerSecond) override;
  void SetParams(NavAgentId id, const NavAgentParams& params) override { crowd_.SetParams(id, params); }
  NavAgentParams GetParams(NavAgentId id) const override { return crowd_.GetParams(id); }
  // A disabled agent keeps its id, settings and position but leaves the crowd, so it neither moves
  // nor gets in the way of others.
  void SetEnabled(NavAgentId id, bool enabled) override { crowd_.SetEnabled(id, enabled); }
  bool IsEnabled(NavAgentId id) const override { return crowd_.IsEnabled(id); }
  bool IsOnNavMesh(NavAgentId id) const override { return crowd_.IsOnNavMesh(id); }
  Vector3 GetPosition(NavAgentId id) const override { return crowd_.GetPosition(id); }
  Vector3 GetVelocity(NavAgentId id) const override { return crowd_.GetVelocity(id); }
  Vector3 GetDesiredVelocity(NavAgentId id) const override { return crowd_.GetDesiredVelocity(id); }
  // Facing is a turn about the vertical axis only; tilt passed to SetFacing is dropped.
  Quaternion GetFacing(NavAgentId id) const override { return crowd_.GetFacing(id); }
  void SetFacing(NavAgentId id, const Quaternion& facing) override { crowd_.SetFacing(id, facing); }
  std::optional<Vector3> GetDestination(NavAgentId id) const override { return crowd_.GetDestination(id); }
  float RemainingDistance(NavAgentId id) const override { return crowd_.RemainingDistance(id); }
  bool HasPath(NavAgentId id) const override { return crowd_.HasPath(id); }
  bool PathPending(NavAgentId id) const override { return crowd_.PathPending(id); }
  void Update(float dt) override { crowd_.Update(dt); }

 private:
  // Members are destroyed in reverse order, so the crowd goes before the mesh it uses.
  NavMeshWorld world_;  // before crowd_, which refers to it
  NavCrowd crowd_;
  std::vector<uint8_t> tile_;  // the loaded tile's data, for Serialize
  uint64_t inputHash_ = 0;
};

}  // namespace engine
