#include "engine/navigation/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "engine/navigation/crowd_tuning.h"
#include "engine/navigation/nav_mesh_world.h"
#include "platform/log.h"

namespace engine {
namespace {

// Largest agent radius the crowd accepts (its neighbour grid is sized by it).
constexpr float MAX_AGENT_RADIUS = 2.0f;
// Items a neighbour grid can hold (it links them by 16-bit index).
constexpr int MAX_GRID_ITEMS = 0xffff;
// A large crowd's grid at the agent limit, with agents of the largest radius, is within that.
static_assert(NAV_MAX_AGENTS * (static_cast<int>(2 * MAX_AGENT_RADIUS / LARGE_CROWD_TUNING.neighbourGridCell) + 2) *
                  (static_cast<int>(2 * MAX_AGENT_RADIUS / LARGE_CROWD_TUNING.neighbourGridCell) + 2) <
              MAX_GRID_ITEMS);
// Slots of a new crowd; it doubles when full, up to NAV_MAX_AGENTS.
constexpr int FIRST_CROWD_CAPACITY = 32;
// Polygons the crowd's corridor of each agent holds; a longer plan is followed in pieces.
constexpr int CORRIDOR_POLYS = 256;
// A path ends when the agent is this close to its end (or within its stopping distance).
constexpr float ARRIVAL_TOLERANCE = 0.1f;
// A destination that moved less than this from the last planned one slides the path's end along
// the mesh instead of planning again (a chase renews its destination every frame).
constexpr float RETARGET_DRIFT = 1.5f;
// Below this speed the facing holds still.
constexpr float FACING_MIN_SPEED = 0.1f;

// Relies on x, y and z lying next to each other. The pointer is good only as long as the vector it
// came from.
const float* Ptr(const Vector3& v) { return &v.x; }
Vector3 ToVector(const float* p) { return Vector3(p[0], p[1], p[2]); }
float Distance2D(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// A value that is not finite takes the default before any limit is applied, since clamping would
// let NaN through. A radius of 5 becomes 2, but an infinite one becomes the default.
NavAgentParams Sanitize(const NavAgentParams& in) {
  const NavAgentParams defaults;
  NavAgentParams out;
  out.radius = std::clamp(FiniteOr(in.radius, defaults.radius), 0.05f, MAX_AGENT_RADIUS);
  out.height = std::max(FiniteOr(in.height, defaults.height), 0.1f);
  out.speed = std::max(FiniteOr(in.speed, defaults.speed), 0.0f);
  out.acceleration = std::max(FiniteOr(in.acceleration, defaults.acceleration), 0.0f);
  out.angularSpeed = std::max(FiniteOr(in.angularSpeed, defaults.angularSpeed), 0.0f);
  out.stoppingDistance = std::max(FiniteOr(in.stoppingDistance, defaults.stoppingDistance), 0.0f);
  return out;
}

const CrowdTuning& TuningOf(bool largeCrowd) { return largeCrowd ? LARGE_CROWD_TUNING : SMALL_CROWD_TUNING; }

void ApplyTuning(dtCrowdAgentParams& p, const NavAgentParams& params, const CrowdTuning& tuning) {
  p.collisionQueryRange = params.radius * tuning.neighbourRangeRadii;
  p.obstacleAvoidanceType = static_cast<unsigned char>(tuning.avoidance);
}

dtCrowdAgentParams ToCrowdParams(const NavAgentParams& params, const CrowdTuning& tuning) {
  dtCrowdAgentParams p{};
  p.radius = params.radius;
  p.height = params.height;
  p.maxAcceleration = params.acceleration;
  p.maxSpeed = params.speed;
  p.pathOptimizationRange = params.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  ApplyTuning(p, params, tuning);
  p.queryFilterType = 0;
  p.userData = nullptr;
  return p;
}

void ConfigureAvoidance(dtCrowd& crowd) {
  static_assert(std::size(AVOIDANCE_SAMPLINGS) <= DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS);
  dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
  params.velBias = AVOIDANCE_VELOCITY_BIAS;
  for (size_t i = 0; i < std::size(AVOIDANCE_SAMPLINGS); ++i) {
    params.adaptiveDivs = AVOIDANCE_SAMPLINGS[i].divisions;
    params.adaptiveRings = AVOIDANCE_SAMPLINGS[i].rings;
    params.adaptiveDepth = AVOIDANCE_SAMPLINGS[i].depth;
    crowd.setObstacleAvoidanceParams(static_cast<int>(i), &params);
  }
}

// Without this a stopped agent would coast on, since the crowd accelerates from its current
// velocity.
void ZeroVelocity(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  ag.desiredSpeed = 0.0f;
}

// Plan marks its target valid at once, so these states come from the crowd's own replanning, for
// example when its path no longer holds.
bool IsPending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Length of the crowd's look-ahead corners when they reach the path's end; -1 when they do not.
float CornerDistanceToEnd(const dtCrowdAgent& ag) {
  // With no corners to steer for, the straight ground distance to the target stands in.
  if (ag.ncorners == 0) return Distance2D(ToVector(ag.npos), ToVector(ag.targetPos));
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1.0f;
  float length = 0.0f;
  Vector3 from = ToVector(ag.npos);
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vector3 corner = ToVector(&ag.cornerVerts[i * 3]);
    length += glm::distance(from, corner);
    from = corner;
  }
  return length;
}

}  // namespace

bool FitNeighbourGrid(dtCrowd& crowd, int capacity, float maxAgentRadius, const CrowdTuning& tuning) {
  const float ownCell = maxAgentRadius * 3.0f;
  const float cell = tuning.neighbourGridCell > 0.0f ? tuning.neighbourGridCell : ownCell;
  // The crowd hands out its grid read-only; it owns it and reads it only inside update.
  auto* grid = const_cast<dtProximityGrid*>(crowd.getGrid());
  if (!grid) return false;
  if (grid->getCellSize() == cell) return true;
  // An agent's box spans at most this many cells a side; the grid drops items past its pool.
  // Exactly the crowd's own pool with its own cell (its hash buckets, and so its order, too).
  if (!(cell > 0.0f) || capacity <= 0) return false;
  const double side = std::ceil(2.0 * maxAgentRadius / cell) + 1.0;
  const double items = cell == ownCell ? capacity * 4.0 : capacity * std::max(4.0, side * side);
  // The grid links its items by 16-bit index, 0xffff ending a list.
  if (items >= double(MAX_GRID_ITEMS)) return false;
  // init allocates without freeing what a grid had: make the grid anew in its place.
  grid->~dtProximityGrid();
  new (grid) dtProximityGrid();
  return grid->init(static_cast<int>(items), cell);
}

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavCrowd::NavCrowd(const NavMeshWorld& world) : world_(world) {}
NavCrowd::~NavCrowd() = default;

void NavCrowd::DropCrowd() {
  for (auto& [id, agent] : agents_) {
    if (const dtCrowdAgent* ag = CrowdAgent(agent)) agent.position = ToVector(ag->npos);
    agent.slot = -1;
    agent.following = false;
    agent.truncated = false;
  }
  placed_ = 0;
  crowd_.reset();
}

void NavCrowd::OnMeshChanged() {
  DropCrowd();
  if (!world_.HasMesh()) return;
  const auto enabled = std::count_if(agents_.begin(), agents_.end(), [](const auto& entry) { return entry.second.enabled; });
  capacity_ = FIRST_CROWD_CAPACITY;
  while (capacity_ < enabled && capacity_ < NAV_MAX_AGENTS) capacity_ *= 2;
  capacity_ = std::min(capacity_, NAV_MAX_AGENTS);
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity_, MAX_AGENT_RADIUS, world_.Mesh())) {
    crowd_.reset();
    Log::Error("[Navigation] crowd init failed");
    return;
  }
  ConfigureAvoidance(*crowd_);
  for (auto& [id, agent] : agents_) {
    if (agent.enabled) Place(agent);
  }
}

NavCrowd::Agent* NavCrowd::Find(NavAgentId id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second;
}

const NavCrowd::Agent* NavCrowd::Find(NavAgentId id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second;
}

// Null means the agent is not placed, and the callers use it as that test. The pointer belongs to
// the crowd and must not be kept past Unplace or OnMeshChanged.
dtCrowdAgent* NavCrowd::CrowdAgent(const Agent& agent) const {
  if (!crowd_ || agent.slot < 0) return nullptr;
  return crowd_->getEditableAgent(agent.slot);
}

bool NavCrowd::Grow() {
  if (!crowd_ || capacity_ >= NAV_MAX_AGENTS) return false;
  const int capacity = std::min(capacity_ * 2, NAV_MAX_AGENTS);
  std::unique_ptr<dtCrowd, CrowdDeleter> grown(dtAllocCrowd());
  if (!grown || !grown->init(capacity, MAX_AGENT_RADIUS, world_.Mesh())) return false;
  ConfigureAvoidance(*grown);
  // A crowd fills its first free slot: every slot is filled in order, free ones with a stand-in
  // removed afterwards, so each agent keeps its slot and the update its order.
  std::vector<int> standIns;
  dtCrowdAgentParams standInParams{};
  standInParams.radius = 0.1f;
  standInParams.height = 0.1f;
  const float standInAt[3] = {0, 0, 0};
  for (int i = 0; i < capacity_; ++i) {
    const dtCrowdAgent* from = crowd_->getAgent(i);
    const int slot = from->active ? grown->addAgent(from->npos, &from->params) : grown->addAgent(standInAt, &standInParams);
    if (slot != i) return false;
    if (!from->active) {
      standIns.push_back(slot);
      continue;
    }
    // Apart from its corridor (which owns its path), an agent is plain data: copy it whole, then
    // give the new corridor the old one's position, target and path.
    dtCrowdAgent* to = grown->getEditableAgent(slot);
    alignas(dtPathCorridor) unsigned char corridor[sizeof(dtPathCorridor)];
    std::memcpy(corridor, static_cast<const void*>(&to->corridor), sizeof corridor);
    std::memcpy(static_cast<void*>(to), static_cast<const void*>(from), sizeof *to);
    std::memcpy(static_cast<void*>(&to->corridor), corridor, sizeof corridor);
    to->corridor.reset(from->corridor.getFirstPoly(), from->corridor.getPos());
    if (from->corridor.getPathCount() > 0)
      to->corridor.setCorridor(from->corridor.getTarget(), from->corridor.getPath(), from->corridor.getPathCount());
    // A path the old crowd's queue was working on is asked for again; a link crossing (which the
    // old crowd animated) ends where the agent stands.
    if (to->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
      to->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
      to->targetPathqRef = DT_PATHQ_INVALID;
    }
    if (to->state == DT_CROWDAGENT_STATE_OFFMESH) to->state = DT_CROWDAGENT_STATE_WALKING;
  }
  for (int slot : standIns) grown->removeAgent(slot);
  crowd_ = std::move(grown);
  capacity_ = capacity;
  return true;
}

bool NavCrowd::Place(Agent& agent) {
  if (!crowd_) return false;
  if (placed_ >= capacity_ && !Grow()) return false;
  const auto snapped = world_.Snap(agent.position);
  if (!snapped) return false;
  const dtCrowdAgentParams params = ToCrowdParams(agent.params, TuningOf(largeCrowd_));
  const int slot = crowd_->addAgent(Ptr(snapped->point), &params);
  if (slot < 0) return false;
  ++placed_;
  agent.slot = slot;
  agent.position = snapped->point;
  agent.following = false;
  agent.truncated = false;
  return true;
}

void NavCrowd::Unplace(Agent& agent) {
  if (const dtCrowdAgent* ag = CrowdAgent(agent)) {
    agent.position = ToVector(ag->npos);
    crowd_->removeAgent(agent.slot);
    --placed_;
  }
  agent.slot = -1;
  agent.following = false;
  agent.truncated = false;
}

NavAgentId NavCrowd::Add(const Vector3& position, const NavAgentParams& params) {
  if (agents_.size() >= static_cast<size_t>(NAV_MAX_AGENTS)) {
    Log::Warning("[Navigation] agent limit of " + std::to_string(NAV_MAX_AGENTS) + " reached; agent not added");
    return INVALID_NAV_AGENT;
  }
  const NavAgentId id = nextId_++;
  Agent& agent = agents_[id];
  index_[id] = &agent;
  agent.params = Sanitize(params);
  const bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
  agent.position = finite ? position : Vector3(0.0f);
  Place(agent);
  return id;
}

void NavCrowd::Remove(NavAgentId id) {
  auto it = agents_.find(id);
  if (it == agents_.end()) return;
  index_.erase(id);
  Unplace(it->second);
  agents_.erase(it);
}

// Tries the cheap change of an existing path first and plans only when that fails. Each failure
// for a known agent also ends its old path, so it does not walk on to a target that was replaced.
bool NavCrowd::SetDestination(NavAgentId id, const Vector3& destination) {
  Agent* agent = Find(id);
  if (!agent) return false;
  dtCrowdAgent* ag = CrowdAgent(*agent);
  if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) {
    Stop(*agent);
    return false;
  }
  // Passing the agent's own island to Snap looks for the target on ground connected to where the
  // agent stands, not merely the nearest ground.
  const int island = world_.IslandOf(ag->corridor.getFirstPoly());
  const auto target = world_.Snap(destination, island);
  if (!target) {
    Stop(*agent);
    return false;
  }
  if (agent->following && Retarget(*agent, *target)) return true;
  return Plan(*agent, *target);
}

bool NavCrowd::Retarget(Agent& agent, const NavMeshPoint& target) {
  dtCrowdAgent* ag = CrowdAgent(agent);
  // Drift is measured from the last planned target, which this method leaves alone, so small steps
  // add up. A target moving 0.4 a frame slides at 0.4, 0.8 and 1.2, and at 1.6 the path is planned
  // again.
  if (agent.truncated || ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
      Distance2D(target.point, agent.plannedTarget) > RETARGET_DRIFT) {
    return false;
  }
  // This already changes the corridor, so a false result from here on must be followed by Plan,
  // which overwrites it.
  if (!ag->corridor.moveTargetPosition(Ptr(target.point), world_.Query(), world_.Filter())) return false;
  if (Distance2D(ToVector(ag->corridor.getTarget()), target.point) > 0.01f ||
      ag->corridor.getLastPoly() != target.ref) {
    return false;  // a wall stands between the old and the new end: plan afresh
  }
  // Keeps the crowd's own target in line with the corridor's new end, because it replans towards
  // these fields.
  ag->targetRef = target.ref;
  dtVcopy(ag->targetPos, Ptr(target.point));
  agent.destination = target.point;
  // The stored corners still lead to the old end, so until the next Update the distance is
  // measured along the corridor.
  agent.cornersFresh = false;
  return true;
}

// Finds the polygons from the agent to the target and hands the crowd a finished corridor, so the
// path can be followed from the next step with no pending phase. Needs a placed agent.
bool NavCrowd::Plan(Agent& agent, const NavMeshPoint& target) {
  dtCrowdAgent* ag = CrowdAgent(agent);
  const NavMeshPoint from{ag->corridor.getFirstPoly(), ToVector(ag->npos)};
  scratch_.resize(NAV_MAX_PATH_POLYS);
  bool partial = false;
  int count = world_.FindPolygonPath(from, target, scratch_.data(), NAV_MAX_PATH_POLYS, partial);
  if (count == 0) {
    Stop(agent);
    return false;
  }
  // A route of 300 polygons is cut to its first 255 and counts as partial. The agent then heads
  // for the point on the last kept polygon closest to the target.
  if (count >= CORRIDOR_POLYS) {
    count = CORRIDOR_POLYS - 1;
    partial = true;
  }
  const Vector3 end = partial ? world_.ClosestPointOn(scratch_[count - 1], target.point) : target.point;
  ag->corridor.setCorridor(Ptr(end), scratch_.data(), count);
  // Makes the crowd gather the nearby walls again instead of using those from before the new path.
  ag->boundary.reset();
  ag->partial = partial;
  ag->targetRef = scratch_[count - 1];
  dtVcopy(ag->targetPos, Ptr(end));
  // Marks the path as ready; the lines after it clear leftovers of an earlier request or replan.
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0.0f;
  agent.following = true;
  agent.truncated = partial;
  // Holds the real target even when the corridor ends earlier; CheckArrival plans the next piece
  // from it.
  agent.destination = target.point;
  agent.plannedTarget = target.point;
  agent.cornersFresh = false;
  return true;
}

void NavCrowd::Stop(Agent& agent) {
  if (dtCrowdAgent* ag = CrowdAgent(agent)) {
    crowd_->resetMoveTarget(agent.slot);
    ZeroVelocity(*ag);
    // Undoes a braking cap that LimitSpeedForArrival may have left.
    ag->params.maxSpeed = agent.params.speed;
  }
  agent.following = false;
  agent.truncated = false;
}

void NavCrowd::ResetPath(NavAgentId id) {
  if (Agent* agent = Find(id)) Stop(*agent);
}

// False means the agent was not put on the mesh. Snapping is not tied to the agent's island, so a
// warp can cross to ground it could not walk to.
bool NavCrowd::Warp(NavAgentId id, const Vector3& position) {
  Agent* agent = Find(id);
  if (!agent) return false;
  if (!world_.HasMesh()) {
    agent->position = position;  // placed there once a mesh is built
    return false;
  }
  const auto target = world_.Snap(position);
  if (!target) return false;
  if (!agent->enabled) {
    agent->position = target->point;
    return true;
  }
  // Read first, because Unplace and Place both clear it.
  const bool resume = agent->following;
  const Vector3 destination = agent->destination;
  Unplace(*agent);
  agent->position = target->point;
  if (!Place(*agent)) return false;
  // The move counts as done even if no path leads on from the new spot; the agent then simply
  // stands still.
  if (resume) SetDestination(id, destination);
  return true;
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  Agent* agent = Find(id);
  if (!agent) return;
  agent->params = Sanitize(params);
  if (CrowdAgent(*agent)) {
    const dtCrowdAgentParams crowdParams = ToCrowdParams(agent->params, TuningOf(largeCrowd_));
    crowd_->updateAgentParameters(agent->slot, &crowdParams);
  }
}

NavAgentParams NavCrowd::GetParams(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent ? agent->params : NavAgentParams{};
}

// The flag records the wish, not the outcome: if placing fails, the agent stays enabled and is
// tried again when the mesh changes.
void NavCrowd::SetEnabled(NavAgentId id, bool enabled) {
  Agent* agent = Find(id);
  if (!agent || agent->enabled == enabled) return;
  agent->enabled = enabled;
  if (enabled) {
    Place(*agent);
  } else {
    Unplace(*agent);
  }
}

bool NavCrowd::IsEnabled(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent && agent->enabled;
}

bool NavCrowd::IsOnNavMesh(NavAgentId id) const {
  const Agent* agent = Find(id);
  const dtCrowdAgent* ag = agent ? CrowdAgent(*agent) : nullptr;
  return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

Vector3 NavCrowd::GetPosition(NavAgentId id) const {
  const Agent* agent = Find(id);
  if (!agent) return Vector3(0.0f);
  const dtCrowdAgent* ag = CrowdAgent(*agent);
  return ag ? ToVector(ag->npos) : agent->position;
}

Vector3 NavCrowd::GetVelocity(NavAgentId id) const {
  const Agent* agent = Find(id);
  const dtCrowdAgent* ag = agent ? CrowdAgent(*agent) : nullptr;
  return ag ? ToVector(ag->vel) : Vector3(0.0f);
}

// Gives the velocity chosen after avoiding others, which the actual velocity approaches as
// acceleration allows.
Vector3 NavCrowd::GetDesiredVelocity(NavAgentId id) const {
  const Agent* agent = Find(id);
  const dtCrowdAgent* ag = agent ? CrowdAgent(*agent) : nullptr;
  return ag ? ToVector(ag->nvel) : Vector3(0.0f);
}

Quaternion NavCrowd::GetFacing(NavAgentId id) const {
  const Agent* agent = Find(id);
  return glm::angleAxis(agent ? agent->yaw : 0.0f, Vector3(0.0f, 1.0f, 0.0f));
}

void NavCrowd::SetFacing(NavAgentId id, const Quaternion& facing) {
  Agent* agent = Find(id);
  if (!agent) return;
  const Vector3 forward = facing * Vector3(0.0f, 0.0f, 1.0f);
  // Yaw 0 looks along +z and a quarter turn along +x, matching the order of arguments in Turn. A
  // forward that is almost vertical has no heading, so the old yaw stays.
  if (forward.x * forward.x + forward.z * forward.z > 1e-8f) agent->yaw = std::atan2(forward.x, forward.z);
}

std::optional<Vector3> NavCrowd::GetDestination(NavAgentId id) const {
  const Agent* agent = Find(id);
  if (!agent || !agent->following) return std::nullopt;
  return agent->destination;
}

// Uses the cheapest measure that holds: straight distance while the target is not valid, then the
// crowd's corners when they are fresh and reach the end, and last a path pulled tight through the
// whole corridor.
float NavCrowd::Remaining(const Agent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (!agent.following || !ag) return 0.0f;
  const Vector3 position = ToVector(ag->npos);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(position, ToVector(ag->targetPos));
  if (agent.cornersFresh) {
    const float corners = CornerDistanceToEnd(*ag);
    if (corners >= 0.0f) return corners;
  }
  const std::vector<Vector3> path =
      world_.StraightPath(position, ToVector(ag->corridor.getTarget()), ag->corridor.getPath(),
                          ag->corridor.getPathCount());
  NavPath straight;
  straight.corners = path;
  return path.empty() ? glm::distance(position, ToVector(ag->targetPos)) : straight.Length();
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent ? Remaining(*agent) : 0.0f;
}

bool NavCrowd::HasPath(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent && agent->following && CrowdAgent(*agent);
}

bool NavCrowd::PathPending(NavAgentId id) const {
  const Agent* agent = Find(id);
  const dtCrowdAgent* ag = agent ? CrowdAgent(*agent) : nullptr;
  return ag && agent->following && IsPending(*ag);
}

// Lets an agent slow down in time instead of overshooting its end. A truncated path is not braked,
// because its end is only a stage on the way.
void NavCrowd::LimitSpeedForArrival(Agent& agent) {
  dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag) return;
  // Restored first, so last step's cap does not stick when the checks below return early.
  ag->params.maxSpeed = agent.params.speed;
  if (!agent.following || agent.truncated || ag->targetState != DT_CROWDAGENT_TARGET_VALID || !agent.cornersFresh) {
    return;
  }
  const float remaining = CornerDistanceToEnd(*ag);
  if (remaining < 0.0f) return;
  // Brake in time to stop at the end: v² = 2·a·d.
  const float braking = std::max(0.0f, remaining - agent.params.stoppingDistance);
  // With acceleration 8, 1.5 metres left and a stopping distance of 0.5, the cap is the root of 2
  // * 8 * 1, which is 4 metres per second.
  ag->params.maxSpeed = std::min(agent.params.speed, std::sqrt(2.0f * agent.params.acceleration * braking));
}

// Ends the path on arrival or when the crowd has lost its target, and goes on to the next piece of
// a truncated one.
void NavCrowd::CheckArrival(Agent& agent) {
  dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag || !agent.following) return;
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
    Stop(agent);
    return;
  }
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
  const float arrival = std::max(agent.params.stoppingDistance, ARRIVAL_TOLERANCE);
  // Every form of the remaining distance is at least the ground distance to the path's end, so
  // an agent that far away has not arrived; the path is measured only near its end.
  const Vector3 here = ToVector(ag->npos);
  if (std::min(Distance2D(here, ToVector(ag->targetPos)), Distance2D(here, ToVector(ag->corridor.getTarget()))) >
      arrival)
    return;
  if (Remaining(agent) > arrival) return;
  if (agent.truncated) {
    // The piece ended: plan the rest, unless the agent already stands as near as it can get.
    const Vector3 position = ToVector(ag->npos);
    const auto target = world_.Snap(agent.destination, world_.IslandOf(ag->corridor.getFirstPoly()));
    // A new plan that ends within the tolerance of where the agent stands brings it no closer.
    // Stopping then avoids planning the same piece again every step.
    if (target && Plan(agent, *target) && Distance2D(ToVector(ag->targetPos), position) > ARRIVAL_TOLERANCE) return;
  }
  Stop(agent);
}

void NavCrowd::Turn(Agent& agent, float dt) {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag) return;
  const float vx = ag->vel[0], vz = ag->vel[2];
  // The direction of a tiny velocity is mostly noise and would make a standing agent twitch.
  if (vx * vx + vz * vz < FACING_MIN_SPEED * FACING_MIN_SPEED) return;
  constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
  // Brings the difference into half a turn either way, so the agent takes the short way round:
  // from 170 to -170 degrees is -340, which becomes 20.
  const float delta = std::remainder(std::atan2(vx, vz) - agent.yaw, TWO_PI);
  // At 120 degrees per second and a step of 0.02 seconds, the turn is at most 2.4 degrees.
  const float step = glm::radians(agent.params.angularSpeed) * dt;
  agent.yaw = std::remainder(agent.yaw + std::clamp(delta, -step, step), TWO_PI);
}

void NavCrowd::Retune() {
  const bool large = IsLargeCrowd(placed_, largeCrowd_);
  if (large == largeCrowd_) return;
  largeCrowd_ = large;
  for (auto& [id, agent] : agents_)
    if (dtCrowdAgent* ag = CrowdAgent(agent)) ApplyTuning(ag->params, agent.params, TuningOf(large));
}

void NavCrowd::Update(float dt) {
  if (!crowd_ || !std::isfinite(dt) || dt <= 0.0f) return;
  Retune();
  // A new crowd (made, grown) has its own grid; a retuned one needs the other.
  if (!FitNeighbourGrid(*crowd_, capacity_, MAX_AGENT_RADIUS, TuningOf(largeCrowd_))) {
    Log::Error("[Navigation] crowd neighbour grid could not be made");
    DropCrowd();
    return;
  }
  for (auto& [id, agent] : agents_) LimitSpeedForArrival(agent);
  crowd_->update(dt, nullptr);
  for (auto& [id, agent] : agents_) {
    agent.cornersFresh = true;
    Turn(agent, dt);
    CheckArrival(agent);
  }
}

}  // namespace engine
