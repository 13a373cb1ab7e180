#pragma once
// Navigation mesh service: bakes the walkable/blocking world geometry into a mesh, answers point,
// ray and path queries on it, and moves agents over it with local avoidance. Main thread only.
// Positions are world metres, y up; an agent's position is its feet on the mesh surface.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"

// How the mesh is baked. The defaults suit maps of 60-150 m and agents of about a human's size.
struct NavBuildSettings {
  float agentRadius = 0.5f;      // metres kept clear of walls and ledges
  float agentHeight = 2.0f;      // clearance needed under ceilings
  float agentMaxClimb = 0.5f;    // tallest step walked up or down
  float agentMaxSlope = 45.0f;   // degrees; steeper faces are not walkable
  float cellSize = 0.25f;        // horizontal voxel size
  float cellHeight = 0.1f;       // vertical voxel size
  float minRegionArea = 4.0f;    // m²; smaller isolated patches (crate tops) are dropped
  float mergeRegionArea = 25.0f; // m²; regions smaller than this merge into neighbours
  float edgeMaxLength = 12.0f;   // metres; longer border edges are split
  float edgeMaxError = 1.3f;     // voxels a simplified border may stray from the true one
  float detailSampleDistance = 1.5f;  // metres between height samples of the detail mesh
  float detailSampleMaxError = 0.1f;  // metres the detail mesh may stray from the surface
};

// Triangles [firstTriangle, firstTriangle + triangleCount) of a soup.
struct NavSolid {
  int32_t firstTriangle = 0;
  int32_t triangleCount = 0;
};

// A triangle soup of the static world: three indices per triangle, each wound counter-clockwise
// seen from outside the solid (cross(b - a, c - a) points out); only up-facing faces are walkable.
struct NavBuildInput {
  std::vector<Vector3> vertices;
  std::vector<int32_t> indices;
  // Runs of triangles that each enclose a convex solid (a box): the bake fills them, so nothing
  // walks inside a solid however its faces meet the voxel grid. Other triangles are open surfaces.
  std::vector<NavSolid> solids;
  NavBuildSettings settings;
};

struct NavBuildResult {
  bool success = false;
  double buildMilliseconds = 0;
  int polygonCount = 0;
  std::string error;  // empty on success
};

// An oriented box: the unit shape of authored map geometry (floors, walls, ramps, crates).
struct NavBox {
  Vector3 center{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 halfExtents{0.5f};
};

// Appends the 12 triangles of `box` to the soup, as one solid.
void AppendNavBox(NavBuildInput& input, const NavBox& box);
// A soup of every box, baked with `settings`.
NavBuildInput NavInputFromBoxes(const std::vector<NavBox>& boxes, const NavBuildSettings& settings = {});
// A stable 64-bit key of the geometry and settings, for caching a bake.
uint64_t HashInput(const NavBuildInput& input);

struct NavRaycastHit {
  bool hit = false;         // the walk along the surface met a mesh edge before `end`
  Vector3 point{0.0f};      // where the walk stops (the end point, on the mesh, when nothing is hit)
  float fraction = 1.0f;    // of the way from start to end at `point` (horizontal)
};

enum class NavPathStatus { Complete, Partial, NotFound };

struct NavPath {
  NavPathStatus status = NavPathStatus::NotFound;
  std::vector<Vector3> corners;  // the straight path, start and end included
  // The sum of the straight distances between consecutive corners (0 for fewer than two).
  float Length() const;
};

using NavAgentId = int32_t;
constexpr NavAgentId INVALID_NAV_AGENT = -1;
constexpr int NAV_MAX_AGENTS = 512;

struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;             // m/s
  float acceleration = 8.0f;      // m/s²
  float angularSpeed = 120.0f;    // deg/s the facing may turn toward the movement
  float stoppingDistance = 0.0f;  // the path ends this far (along it) from the destination
};

class INavigation {
 public:
  virtual ~INavigation() = default;

  // --- Mesh ---
  // Bakes `input` and replaces the current mesh; agents are kept and re-placed on the new mesh
  // (their paths are dropped). On failure the old mesh stays, and one error line is logged.
  virtual NavBuildResult Build(const NavBuildInput& input) = 0;
  // The current mesh as bytes (empty when there is none), loadable by Deserialize.
  virtual std::vector<uint8_t> Serialize() const = 0;
  // Replaces the mesh with serialized bytes; false (and one error line) for bytes it cannot use.
  virtual bool Deserialize(std::span<const uint8_t> bytes) = 0;
  // Drops the mesh; agents stay where they are, off the mesh.
  virtual void Clear() = 0;
  // Whether a mesh is loaded.
  virtual bool HasMesh() const = 0;
  // HashInput of the geometry the current mesh was baked from (0 when there is none).
  virtual uint64_t InputHash() const = 0;
  // Number of polygons of the current mesh.
  virtual int PolygonCount() const = 0;

  // --- Queries ---
  // Raycast, CalculatePath and IsReachable take the mesh point nearest each of their points within
  // 2 m across and 4 m up or down; a point with none there is off the mesh.

  // The nearest point on the mesh within `maxDistance` (straight-line) of `point`.
  virtual std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance) const = 0;
  // Walks straight from `start` toward `end` along the mesh surface. A start off the mesh
  // answers hit at the start with fraction 0.
  virtual NavRaycastHit Raycast(const Vector3& start, const Vector3& end) const = 0;
  // The path from `start` to `end`. NotFound when either point is off the mesh. When `end` lies on
  // a part of the mesh that `start` cannot reach, Detour answers Partial: the corners lead to the
  // reachable point nearest the end. Paths longer than the search budget are Partial as well.
  virtual NavPath CalculatePath(const Vector3& start, const Vector3& end) const = 0;
  // Whether a walk from `from` reaches `to` (both on the mesh, on one connected part).
  virtual bool IsReachable(const Vector3& from, const Vector3& to) const = 0;

  // --- Agents (at most NAV_MAX_AGENTS at once) ---
  // A new agent standing at the mesh point nearest `position` (off the mesh, and still, when none is
  // near); INVALID_NAV_AGENT when the limit is reached. Agents added before a mesh exists are placed
  // when it is built.
  virtual NavAgentId AddAgent(const Vector3& position, const NavAgentParams& params = {}) = 0;
  // Removes the agent; its id names nothing afterwards.
  virtual void RemoveAgent(NavAgentId id) = 0;
  // Whether `id` names a live agent.
  virtual bool HasAgent(NavAgentId id) const = 0;
  // Plans a path to the reachable mesh point nearest `destination` and follows it. False when no
  // point of the agent's connected part of the mesh is near `destination`, the agent is disabled or
  // off the mesh: the agent then drops its path and stands still.
  virtual bool SetDestination(NavAgentId id, const Vector3& destination) = 0;
  // Drops the path; the agent stops at once.
  virtual void ResetPath(NavAgentId id) = 0;
  // Moves the agent to the mesh point nearest `position`, keeping its destination (planned again
  // from there); false (and no move) when no mesh point is near. With no mesh at all the position is
  // kept for when one is built, and the answer is false.
  virtual bool Warp(NavAgentId id, const Vector3& position) = 0;
  // Sets the top speed (m/s), keeping the other parameters.
  virtual void SetSpeed(NavAgentId id, float speed) = 0;
  // Sets how fast the facing turns, keeping the other parameters.
  virtual void SetAngularSpeed(NavAgentId id, float degreesPerSecond) = 0;
  // Replaces every parameter (negative or non-finite values fall back to limits or defaults).
  virtual void SetParams(NavAgentId id, const NavAgentParams& params) = 0;
  // The agent's parameters as applied (defaults for an unknown id).
  virtual NavAgentParams GetParams(NavAgentId id) const = 0;
  // A disabled agent neither moves nor blocks others; enabling places it back with no path.
  virtual void SetEnabled(NavAgentId id, bool enabled) = 0;
  // Whether the agent is enabled.
  virtual bool IsEnabled(NavAgentId id) const = 0;
  // Whether the agent stands on the mesh (false while disabled or with no mesh near it).
  virtual bool IsOnNavMesh(NavAgentId id) const = 0;
  // Where the agent stands (its feet).
  virtual Vector3 GetPosition(NavAgentId id) const = 0;
  // The velocity of the last update.
  virtual Vector3 GetVelocity(NavAgentId id) const = 0;
  // The velocity the agent steers toward: along its path, adjusted to avoid other agents.
  virtual Vector3 GetDesiredVelocity(NavAgentId id) const = 0;
  // Rotation about y toward the movement; turns at most angularSpeed per second.
  virtual Quaternion GetFacing(NavAgentId id) const = 0;
  // Turns the facing at once to the heading of `facing` (e.g. the object's authored rotation).
  virtual void SetFacing(NavAgentId id, const Quaternion& facing) = 0;
  // The destination being followed (the snapped point), if any.
  virtual std::optional<Vector3> GetDestination(NavAgentId id) const = 0;
  // Distance along the path to its end (0 with no path).
  virtual float RemainingDistance(NavAgentId id) const = 0;
  // Whether the agent follows a path that it has not finished (it ends within
  // max(stoppingDistance, 0.1 m) of its end, braking on the way at its acceleration).
  virtual bool HasPath(NavAgentId id) const = 0;
  // Whether the crowd is still re-planning the agent's path. SetDestination plans at once, so this
  // is true only while the crowd repairs a path on its own.
  virtual bool PathPending(NavAgentId id) const = 0;

  // Moves every enabled agent by `dt` seconds (nothing for dt <= 0).
  virtual void Update(float dt) = 0;
};

// Recast bakes, Detour queries and DetourCrowd agents.
std::unique_ptr<INavigation> CreateDetourNavigation();
