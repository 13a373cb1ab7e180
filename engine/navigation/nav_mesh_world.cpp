/*
 * Loads one baked Detour tile and answers nearest-point, ray and path questions about it. Load
 * checks the bytes, builds mesh, query object and filter on the side, swaps them in together and
 * then labels each polygon with its connected part. The public queries first snap their world
 * positions onto the mesh, so that Detour gets a polygon reference along with each point, and then
 * work from polygon to polygon. Reachability needs no search, because it compares two of the
 * stored labels. The lower-level helpers use the query object without checking it, so they need a
 * loaded mesh.
 */
#include "engine/navigation/nav_mesh_world.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/navigation/nav_mesh_builder.h"

namespace engine {
namespace {

// The header declares the reference type without including Detour, and pointers to it are handed
// straight to Detour as path buffers. A Detour built with 64-bit references stops here at compile
// time instead of overrunning those buffers.
static_assert(sizeof(dtPolyRef) == sizeof(NavPolyRef), "NavPolyRef must match Detour's polygon reference");

// Search nodes of the query object: enough for a path across a 150 m map.
constexpr int MAX_SEARCH_NODES = 4096;
constexpr int MAX_STRAIGHT_CORNERS = 512;
// Longest search box side, so a huge radius cannot overflow the box arithmetic.
constexpr float MAX_QUERY_EXTENT = 10000.0f;

// Relies on x, y and z lying next to each other in memory. The pointer is valid only while the
// vector it came from lives.
const float* Ptr(const Vector3& v) { return &v.x; }
Vector3 ToVector(const float* p) { return Vector3(p[0], p[1], p[2]); }

// The byte size Detour expects for a tile with this header (mirrors its tile layout), or -1 for
// counts that cannot be right.
int64_t ExpectedTileSize(const dtMeshHeader& h) {
  // Negative counts are refused first, since a negative term could cancel a positive one and still
  // give a plausible sum.
  if (h.polyCount < 0 || h.vertCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
      h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0) {
    return -1;
  }
  // Rounds up to a multiple of four: 13 becomes 16, while 12 stays 12. The sums are 64-bit so that
  // large 32-bit counts times an element size do not wrap.
  auto align = [](int64_t size) { return (size + 3) & ~int64_t{3}; };
  return align(sizeof(dtMeshHeader)) + align(int64_t{12} * h.vertCount) + align(int64_t{sizeof(dtPoly)} * h.polyCount) +
         align(int64_t{sizeof(dtLink)} * h.maxLinkCount) + align(int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount) +
         align(int64_t{12} * h.detailVertCount) + align(int64_t{4} * h.detailTriCount) +
         align(int64_t{sizeof(dtBVNode)} * h.bvNodeCount) +
         align(int64_t{sizeof(dtOffMeshConnection)} * h.offMeshConCount);
}

// Keeps the polygon whose closest point is nearest the center, optionally on one island.
class NearestPolygon : public dtPolyQuery {
 public:
  // Distances are compared squared, so no square root is needed per polygon.
  NearestPolygon(const NavMeshWorld& world, const Vector3& center, const Vector3& halfExtents, float maxDistance,
                 int island)
      : world_(world),
        center_(center),
        halfExtents_(halfExtents),
        bestDistanceSq_(maxDistance * maxDistance),
        island_(island) {}

  // Detour may deliver the polygons in several batches, so the best one so far lives in the
  // members rather than in this call.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      // An unknown reference has label -1 and so fails the test for a wanted island too.
      if (island_ >= 0 && world_.IslandOf(refs[i]) != island_) continue;
      const Vector3 closest = world_.ClosestPointOn(refs[i], center_);
      const Vector3 d = closest - center_;
      // Polygons are found by their bounds; the point itself must lie in the box too.
      if (std::abs(d.x) > halfExtents_.x || std::abs(d.y) > halfExtents_.y || std::abs(d.z) > halfExtents_.z) continue;
      const float distanceSq = glm::dot(d, d);
      // The first candidate may lie exactly at the limit, which lets a distance of 0 accept a
      // point on the mesh. Later ones must be strictly nearer, so the first of two equal
      // candidates stays.
      if (distanceSq <= bestDistanceSq_ && (!best_ || distanceSq < bestDistanceSq_)) {
        bestDistanceSq_ = distanceSq;
        best_ = NavMeshPoint{refs[i], closest};
      }
    }
  }
  const std::optional<NavMeshPoint>& Best() const { return best_; }

 private:
  const NavMeshWorld& world_;
  Vector3 center_;
  Vector3 halfExtents_;
  // Starts as the caller's limit and shrinks to the distance of the best point found.
  float bestDistanceSq_;
  int island_;
  std::optional<NavMeshPoint> best_;
};

}  // namespace

// Detour's own allocator made these objects, so its matching free functions must release them, not
// delete.
void NavMeshWorld::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMeshWorld::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMeshWorld::NavMeshWorld() = default;
NavMeshWorld::~NavMeshWorld() { Clear(); }

// Everything that can fail works on local objects, which is what keeps the old mesh in use after
// an error.
bool NavMeshWorld::Load(std::span<const uint8_t> tileData, std::string& error) {
  if (tileData.size() < sizeof(dtMeshHeader)) {
    error = "tile data too short";
    return false;
  }
  dtMeshHeader header;
  // Copied out rather than cast, because the span may not be aligned for the header.
  std::memcpy(&header, tileData.data(), sizeof header);
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
    error = "tile data has the wrong format or version";
    return false;
  }
  // Detour finds the arrays of the tile from the header counts alone, so a count larger than the
  // data would make it read past the end.
  if (ExpectedTileSize(header) != static_cast<int64_t>(tileData.size())) {
    error = "tile data size does not match its header";
    return false;
  }
  // The mesh later releases this block through Detour's allocator, so it must come from there as
  // well.
  auto* data = static_cast<unsigned char*>(dtAlloc(tileData.size(), DT_ALLOC_PERM));
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!data || !mesh || !query) {
    dtFree(data);
    error = "out of memory";
    return false;
  }
  std::memcpy(data, tileData.data(), tileData.size());
  if (dtStatusFailed(mesh->init(data, static_cast<int>(tileData.size()), DT_TILE_FREE_DATA))) {
    dtFree(data);  // not taken by the mesh when the tile was refused
    error = "Detour refused the tile";
    return false;
  }
  // The mesh owns the data block from here on; freeing it in this branch would free it twice.
  if (dtStatusFailed(query->init(mesh.get(), MAX_SEARCH_NODES))) {
    error = "query init failed";
    return false;
  }
  auto filter = std::make_unique<dtQueryFilter>();
  filter->setIncludeFlags(NAV_POLY_FLAG_WALK);
  filter->setExcludeFlags(0);

  // Moving the owners below does not move the objects, so the query's pointer to its mesh stays
  // valid.
  Clear();
  mesh_ = std::move(mesh);
  query_ = std::move(query);
  filter_ = std::move(filter);
  polygonCount_ = header.polyCount;
  LabelIslands();
  return true;
}

void NavMeshWorld::Clear() {
  // The query goes first because it points into the mesh.
  query_.reset();
  mesh_.reset();
  filter_.reset();
  islands_.clear();
  polygonCount_ = 0;
}

// Flood fill over the polygon links. With polygons 0 and 1 linked and 2 alone, the labels become
// 0, 0 and 1.
void NavMeshWorld::LabelIslands() {
  const dtNavMesh& mesh = *mesh_;
  // All tables are sized before the fill starts, since a link may lead into a tile the outer loop
  // has not reached.
  islands_.assign(static_cast<size_t>(mesh.getMaxTiles()), {});
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (tile && tile->header) islands_[t].assign(static_cast<size_t>(tile->header->polyCount), -1);
  }
  int label = 0;
  std::vector<dtPolyRef> stack;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      if (islands_[t][p] >= 0) continue;
      islands_[t][p] = label;
      stack.assign(1, base | static_cast<dtPolyRef>(p));
      while (!stack.empty()) {
        const dtPolyRef ref = stack.back();
        stack.pop_back();
        const dtMeshTile* at = nullptr;
        const dtPoly* poly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(ref, &at, &poly);
        for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = at->links[k].next) {
          const dtPolyRef next = at->links[k].ref;
          unsigned int salt = 0, it = 0, ip = 0;
          mesh.decodePolyId(next, salt, it, ip);
          if (it < islands_.size() && ip < islands_[it].size() && islands_[it][ip] < 0) {
            // Labelled when pushed, not when popped, so a polygon enters the stack at most once.
            islands_[it][ip] = label;
            stack.push_back(next);
          }
        }
      }
      ++label;
    }
  }
}

int NavMeshWorld::IslandOf(NavPolyRef ref) const {
  // The validity check also covers the tile and polygon indices, which is why the table lookup
  // below needs no bounds test.
  if (!mesh_ || !mesh_->isValidPolyRef(ref)) return -1;
  unsigned int salt = 0, it = 0, ip = 0;
  mesh_->decodePolyId(ref, salt, it, ip);
  return islands_[it][ip];
}

Vector3 NavMeshWorld::ClosestPointOn(NavPolyRef ref, const Vector3& point) const {
  float closest[3];
  // When Detour rejects the reference, the caller gets its own point back unchanged.
  if (dtStatusFailed(query_->closestPointOnPoly(ref, Ptr(point), closest, nullptr))) return point;
  return ToVector(closest);
}

std::optional<NavMeshPoint> NavMeshWorld::FindNearest(const Vector3& center, const Vector3& halfExtents,
                                                      float maxDistance, int island) const {
  if (!mesh_ || !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z) ||
      std::isnan(maxDistance) || maxDistance < 0.0f) {
    return std::nullopt;
  }
  // Negative extents count as their size.
  const Vector3 extents = glm::min(glm::abs(halfExtents), Vector3(MAX_QUERY_EXTENT));
  // The corner of the largest box is about 17321 from its center, so the cap of 20000 excludes
  // nothing inside the box while keeping the square finite.
  NearestPolygon nearest(*this, center, extents, std::min(maxDistance, MAX_QUERY_EXTENT * 2.0f), island);
  query_->queryPolygons(Ptr(center), Ptr(extents), filter_.get(), &nearest);
  return nearest.Best();
}

std::optional<NavMeshPoint> NavMeshWorld::Snap(const Vector3& point, int island) const {
  // The huge distance leaves the box as the only limit.
  return FindNearest(point, NAV_SNAP_HALF_EXTENTS, FLT_MAX, island);
}

int NavMeshWorld::FindPolygonPath(const NavMeshPoint& from, const NavMeshPoint& to, NavPolyRef* path, int maxPath,
                                  bool& partial) const {
  int count = 0;
  const dtStatus status =
      query_->findPath(from.ref, to.ref, Ptr(from.point), Ptr(to.point), filter_.get(), path, &count, maxPath);
  if (dtStatusFailed(status) || count <= 0) return 0;
  // A path cut off by a full buffer also ends on another polygon, so the last reference is
  // compared besides the status. On failure `partial` is left untouched.
  partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path[count - 1] != to.ref;
  return count;
}

std::vector<Vector3> NavMeshWorld::StraightPath(const Vector3& start, const Vector3& end, const NavPolyRef* polys,
                                                int count) const {
  std::vector<float> verts(MAX_STRAIGHT_CORNERS * 3);
  int cornerCount = 0;
  const dtStatus status = query_->findStraightPath(Ptr(start), Ptr(end), polys, count, verts.data(), nullptr,
                                                   nullptr, &cornerCount, MAX_STRAIGHT_CORNERS);
  std::vector<Vector3> corners;
  if (dtStatusFailed(status)) return corners;
  corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) corners.push_back(ToVector(&verts[i * 3]));
  return corners;
}

std::optional<Vector3> NavMeshWorld::SamplePosition(const Vector3& point, float maxDistance) const {
  // The cube only gathers candidates; the distance trims its corners. With a limit of 1, a point
  // 0.8 away on both x and z is about 1.13 off and is refused.
  auto found = FindNearest(point, Vector3(maxDistance), maxDistance);
  if (!found) return std::nullopt;
  return found->point;
}

NavRaycastHit NavMeshWorld::Raycast(const Vector3& start, const Vector3& end) const {
  NavRaycastHit result;
  // These defaults are the answer for a start off the mesh: blocked at once, with no progress.
  result.point = start;
  result.hit = true;
  result.fraction = 0.0f;
  const auto from = Snap(start);
  if (!from) return result;

  std::vector<dtPolyRef> visited(NAV_MAX_PATH_POLYS);
  dtRaycastHit hit{};
  hit.path = visited.data();
  hit.maxPath = NAV_MAX_PATH_POLYS;
  const dtStatus status = query_->raycast(from->ref, Ptr(from->point), Ptr(end), filter_.get(), 0, &hit);
  if (dtStatusFailed(status)) {
    result.point = from->point;
    return result;
  }
  // Detour reports FLT_MAX when the walk reaches the end without meeting an edge.
  result.hit = hit.t != FLT_MAX;
  result.fraction = result.hit ? hit.t : 1.0f;
  // The fraction counts from the snapped start: from x 0 to x 10 with 0.4, the stop is at x 4.
  const Vector3 flat = result.hit ? from->point + (end - from->point) * hit.t : end;
  // The walk is horizontal; the stop point takes the height of the polygon it ends on.
  if (hit.pathCount > 0 && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
    result.point = ClosestPointOn(hit.path[hit.pathCount - 1], flat);
  } else {
    // A full buffer means the last stored polygon is not the one the walk ended on, so the height
    // comes from a new snap.
    const auto snapped = Snap(flat);
    result.point = snapped ? snapped->point : flat;
  }
  return result;
}

NavPath NavMeshWorld::CalculatePath(const Vector3& start, const Vector3& end) const {
  NavPath result;
  const auto from = Snap(start);
  const auto to = Snap(end);
  if (!from || !to) return result;
  std::vector<NavPolyRef> polys(NAV_MAX_PATH_POLYS);
  bool partial = false;
  const int count = FindPolygonPath(*from, *to, polys.data(), NAV_MAX_PATH_POLYS, partial);
  if (count == 0) return result;
  // The goal lies outside the last polygon of a partial path, so the path ends at the point of
  // that polygon nearest the goal.
  const Vector3 stop = partial ? ClosestPointOn(polys[count - 1], to->point) : to->point;
  result.corners = StraightPath(from->point, stop, polys.data(), count);
  if (result.corners.empty()) return result;
  result.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return result;
}

bool NavMeshWorld::IsReachable(const Vector3& from, const Vector3& to) const {
  const auto a = Snap(from);
  const auto b = Snap(to);
  // Both snapped references are valid and carry real labels, so two unknown ones cannot compare as
  // equal here.
  return a && b && IslandOf(a->ref) == IslandOf(b->ref);
}

}  // namespace engine
