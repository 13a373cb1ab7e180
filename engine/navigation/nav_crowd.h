#pragma once
// Agents over the mesh: DetourCrowd steers and avoids; paths are planned here, at once, so that a
// destination answers whether it can be reached and the crowd never waits on its path queue.
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/navigation.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class NavMeshWorld;
struct NavMeshPoint;

class NavCrowd {
 public:
  explicit NavCrowd(const NavMeshWorld& world);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // The mesh changed (or went away): rebuilds the crowd and places every enabled agent again.
  void OnMeshChanged();

  NavAgentId Add(const Vector3& position, const NavAgentParams& params);
  void Remove(NavAgentId id);
  bool Has(NavAgentId id) const { return index_.count(id) != 0; }
  bool SetDestination(NavAgentId id, const Vector3& destination);
  void ResetPath(NavAgentId id);
  bool Warp(NavAgentId id, const Vector3& position);
  void SetParams(NavAgentId id, const NavAgentParams& params);
  NavAgentParams GetParams(NavAgentId id) const;
  void SetEnabled(NavAgentId id, bool enabled);
  bool IsEnabled(NavAgentId id) const;
  bool IsOnNavMesh(NavAgentId id) const;
  Vector3 GetPosition(NavAgentId id) const;
  Vector3 GetVelocity(NavAgentId id) const;
  Vector3 GetDesiredVelocity(NavAgentId id) const;
  Quaternion GetFacing(NavAgentId id) const;
  void SetFacing(NavAgentId id, const Quaternion& facing);
  std::optional<Vector3> GetDestination(NavAgentId id) const;
  float RemainingDistance(NavAgentId id) const;
  bool HasPath(NavAgentId id) const;
  bool PathPending(NavAgentId id) const;
  void Update(float dt);

 private:
  struct Agent {
    NavAgentParams params;
    Vector3 position{0.0f};  // kept while the agent is out of the crowd
    float yaw = 0.0f;        // facing, radians about y; 0 looks along +z
    bool enabled = true;
    int slot = -1;           // index in the crowd, -1 when not in it
    bool following = false;  // walking a path this service planned
    bool truncated = false;  // the path stops short of `destination`; re-planned on arrival
    bool cornersFresh = false;  // the crowd's look-ahead corners belong to the current path
    Vector3 destination{0.0f};
    Vector3 plannedTarget{0.0f};  // destination of the last full plan
  };

  Agent* Find(NavAgentId id);
  const Agent* Find(NavAgentId id) const;
  dtCrowdAgent* CrowdAgent(const Agent& agent) const;
  // Puts the agent into the crowd at its position (snapped); false when off the mesh.
  bool Place(Agent& agent);
  // Moves every agent, in its slot and with all its state, into a crowd of twice the capacity;
  // false when the crowd is at the agent limit.
  bool Grow();
  // Takes every agent out of the crowd (each keeps where it stood) and frees the crowd.
  void DropCrowd();
  void Unplace(Agent& agent);
  bool Plan(Agent& agent, const NavMeshPoint& target);
  bool Retarget(Agent& agent, const NavMeshPoint& target);
  void Stop(Agent& agent);
  float Remaining(const Agent& agent) const;
  void LimitSpeedForArrival(Agent& agent);
  void CheckArrival(Agent& agent);
  void Turn(Agent& agent, float dt);
  // Switches every agent in the crowd to the settings its size calls for.
  void Retune();

  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };

  const NavMeshWorld& world_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::map<NavAgentId, Agent> agents_;  // ordered, so updates run in a fixed order
  std::unordered_map<NavAgentId, Agent*> index_;  // agents_ by id, for the many lookups a frame
  NavAgentId nextId_ = 1;
  int placed_ = 0;           // agents in the crowd
  int capacity_ = 0;         // slots in the crowd: its update visits every one each frame
  bool largeCrowd_ = false;  // steering with the large-crowd settings
  std::vector<uint32_t> scratch_;  // polygons of the path being planned
};

}  // namespace engine
