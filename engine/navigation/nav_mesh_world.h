#pragma once
// The loaded Detour mesh with its query object, and the point, ray and path queries on it.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/navigation.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// Same as Detour's polygon reference (32-bit in this build; checked where Detour is included).
using NavPolyRef = uint32_t;

// Box around a point within which it is snapped to the mesh: 2 m across, 4 m up or down.
inline const Vector3 NAV_SNAP_HALF_EXTENTS{2.0f, 4.0f, 2.0f};
// Polygons a planned path may cross.
constexpr int NAV_MAX_PATH_POLYS = 1024;

struct NavMeshPoint {
  NavPolyRef ref = 0;
  Vector3 point{0.0f};
};

class NavMeshWorld {
 public:
  NavMeshWorld();
  ~NavMeshWorld();
  NavMeshWorld(const NavMeshWorld&) = delete;
  NavMeshWorld& operator=(const NavMeshWorld&) = delete;

  // Replaces the mesh with one tile of Detour data; on failure keeps the old mesh.
  bool Load(std::span<const uint8_t> tileData, std::string& error);
  void Clear();
  bool HasMesh() const { return mesh_ != nullptr; }
  int PolygonCount() const { return polygonCount_; }

  dtNavMesh* Mesh() const { return mesh_.get(); }
  dtNavMeshQuery* Query() const { return query_.get(); }
  const dtQueryFilter* Filter() const { return filter_.get(); }

  // The mesh point nearest `center` (straight-line) among polygons overlapping the box of
  // `halfExtents`, no farther than `maxDistance`; limited to connected part `island` when >= 0.
  std::optional<NavMeshPoint> FindNearest(const Vector3& center, const Vector3& halfExtents, float maxDistance,
                                          int island = -1) const;
  // FindNearest within the snap box.
  std::optional<NavMeshPoint> Snap(const Vector3& point, int island = -1) const;
  // Which connected part of the mesh `ref` belongs to (-1 for an unknown reference).
  int IslandOf(NavPolyRef ref) const;

  // Polygons of a path between two snapped points; `partial` when it stops short of `to`.
  int FindPolygonPath(const NavMeshPoint& from, const NavMeshPoint& to, NavPolyRef* path, int maxPath,
                      bool& partial) const;
  // The straight path along `polys` from `start` to `end` (both inside the first/last polygon).
  std::vector<Vector3> StraightPath(const Vector3& start, const Vector3& end, const NavPolyRef* polys,
                                    int count) const;
  // The point of polygon `ref` nearest `point`.
  Vector3 ClosestPointOn(NavPolyRef ref, const Vector3& point) const;

  std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance) const;
  NavRaycastHit Raycast(const Vector3& start, const Vector3& end) const;
  NavPath CalculatePath(const Vector3& start, const Vector3& end) const;
  bool IsReachable(const Vector3& from, const Vector3& to) const;

 private:
  struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };
  void LabelIslands();

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtQueryFilter> filter_;
  // Connected-part label of every polygon, by tile then polygon index.
  std::vector<std::vector<int>> islands_;
  int polygonCount_ = 0;
};

}  // namespace engine
