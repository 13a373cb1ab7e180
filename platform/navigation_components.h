#pragma once
// Scene components over the navigation service: the surface a map bakes, the agents that walk it,
// and the queries game code asks.
#include <optional>
#include <vector>

#include "platform/navigation.h"
#include "platform/scene.h"

// Bakes the navigation mesh of its scene: every non-trigger BoxCollider of a static object in the
// scene. On its first frame the bake starts on a worker thread (the geometry is read first, on the
// main thread); the mesh is put in place the first time anything asks the navigation for it (an
// agent, a query), waiting for the worker then if it has not finished, or earlier on a frame with
// no agents once the worker is done. Bake() does it all at once. Every bake is cached on disk,
// keyed by the geometry, and kept in memory for the process's later loads of the same geometry
// (loadedFromCache tells either).
class NavMeshSurface : public Component {
 public:
  void Start() override;
  void OnDestroy() override;
  // Bakes (or takes the cached mesh) and puts the mesh in place before returning.
  NavBuildResult Bake();
  // Starts the bake; the mesh is put in place later (see above). A cached mesh is put in place at once.
  void BeginBake();
  bool IsBaked() const { return baked; }
  bool loadedFromCache = false;
  double bakeMilliseconds = 0;  // from the start of the bake to the mesh in place
  // The boxes of a scene's static geometry.
  static std::vector<NavBox> CollectStaticBoxes(int sceneIndex);

 private:
  friend class NavigationScene;
  bool baked = false;
  NavBuildResult result;
};

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float angularSpeed = 120;
  float acceleration = 8;
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;
  bool updateRotation = true;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // False when no reachable mesh point is near: the agent keeps standing.
  bool SetDestination(const Vector3& destination);
  void ResetPath();
  bool Warp(const Vector3& position);
  void SetSpeed(float value);
  void SetAngularSpeed(float value);
  void SetStopped(bool stopped);
  bool IsStopped() const { return stopped; }
  Vector3 Velocity() const;
  Vector3 DesiredVelocity() const;
  float RemainingDistance() const;
  bool HasPath() const;
  bool PathPending() const;
  bool IsOnNavMesh() const;
  std::optional<Vector3> Destination() const;
  NavAgentId Id() const { return id; }

 private:
  friend class NavigationScene;
  NavAgentParams Params() const;
  NavAgentId id = INVALID_NAV_AGENT;
  Vector3 lastWritten{0};
  bool stopped = false;
};

class NavMesh {
 public:
  static std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance);
  static NavRaycastHit Raycast(const Vector3& start, const Vector3& end);
  static NavPath CalculatePath(const Vector3& start, const Vector3& end);
  static bool HasMesh();
  static INavigation& Service();
};
