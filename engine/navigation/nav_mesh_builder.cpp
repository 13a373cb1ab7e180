/*
 * Bakes triangle geometry into the data of one Detour navigation mesh tile using Recast. The input
 * is checked first, since later steps index and divide by its values unguarded, and world-unit
 * settings are then turned into cell counts. Open triangles and filled solids go into one
 * heightfield, which passes through filtering, regions, contours and polygons before Detour packs
 * the result. Each stage consumes the one before it, so their order is fixed, and intermediate
 * fields are released once nothing further reads them. Failures come back as a false result with a
 * one-line reason.
 */
#include "engine/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "platform/navigation.h"

namespace engine {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are read as packed floats");
static_assert(sizeof(int32_t) == sizeof(int), "indices are read as int");

// Largest heightfield side, in cells: keeps a mistaken cell size from exhausting memory.
constexpr int MAX_GRID_SIDE = 4096;
// Detour's own limit per polygon; tile creation refuses a larger value.
constexpr int MAX_VERTS_PER_POLY = 6;

// Keeps the first error Recast reports, to name it in the one failure line.
class BakeContext : public rcContext {
 public:
  // Logging has to be on for doLog to be called; only the timers are switched off.
  BakeContext() : rcContext(true) { enableTimer(false); }
  const std::string& FirstError() const { return firstError_; }

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR && firstError_.empty()) firstError_.assign(message, static_cast<size_t>(length));
  }

 private:
  std::string firstError_;
};

// Recast objects come from its own allocators, so each type needs its matching free function;
// overload resolution picks it from the pointer type.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The finite test also turns away infinity, which the comparison alone would let through.
bool Positive(float value) { return std::isfinite(value) && value > 0.0f; }

// Returns the reason the input can't be baked, or an empty string when it can.
std::string CheckInput(const NavBuildInput& input) {
  if (input.vertices.empty() || input.indices.empty()) return "no geometry";
  if (input.indices.size() % 3 != 0) return "index count is not a multiple of 3";
  for (const Vector3& v : input.vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "vertex is not finite";
  }
  const auto count = static_cast<int64_t>(input.vertices.size());
  for (int32_t index : input.indices) {
    if (index < 0 || index >= count) return "index " + std::to_string(index) + " out of range";
  }
  const auto triangles = static_cast<int64_t>(input.indices.size() / 3);
  for (const NavSolid& solid : input.solids) {
    // The sum is taken in 64 bits because two large int32 values could overflow and slip under the
    // limit. A solid with zero triangles passes and is skipped later by FillSolid.
    if (solid.firstTriangle < 0 || solid.triangleCount < 0 ||
        int64_t{solid.firstTriangle} + solid.triangleCount > triangles) {
      return "solid " + std::to_string(solid.firstTriangle) + "+" + std::to_string(solid.triangleCount) +
             " is outside the triangles";
    }
  }
  const NavBuildSettings& s = input.settings;
  if (!Positive(s.cellSize) || !Positive(s.cellHeight)) return "cell size and height must be positive";
  if (!Positive(s.agentHeight) || !std::isfinite(s.agentRadius) || s.agentRadius < 0.0f ||
      !std::isfinite(s.agentMaxClimb) || s.agentMaxClimb < 0.0f) {
    return "agent dimensions must be finite and not negative";
  }
  if (!std::isfinite(s.agentMaxSlope) || s.agentMaxSlope < 0.0f || s.agentMaxSlope >= 90.0f) {
    return "max slope must be in [0, 90) degrees";
  }
  return {};
}

rcConfig MakeConfig(const NavBuildInput& input) {
  const NavBuildSettings& s = input.settings;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding goes against the agent: height and radius up, climb down, so the mesh doesn't promise
  // room or steps the agent can't manage. With cells 0.2 high and 0.3 wide, height 1.9 becomes 10
  // cells, climb 0.5 becomes 2 and radius 0.5 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(std::max(0.0f, s.edgeMaxLength) / cfg.cs);
  cfg.maxSimplificationError = std::max(0.0f, s.edgeMaxError);
  // Areas are given in square world units, while Recast counts cells: with a cell size of 0.5, an
  // area of 2 becomes 2 / 0.25 = 8 cells.
  cfg.minRegionArea = static_cast<int>(std::max(0.0f, s.minRegionArea) / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = static_cast<int>(std::max(0.0f, s.mergeRegionArea) / (cfg.cs * cfg.cs));
  cfg.maxVertsPerPoly = MAX_VERTS_PER_POLY;
  // A distance of 0 turns detail sampling off; sampling finer than a cell would find no more
  // height data.
  cfg.detailSampleDist = s.detailSampleDistance < cfg.cs ? 0.0f : s.detailSampleDistance;
  cfg.detailSampleMaxError = std::max(0.0f, s.detailSampleMaxError);
  rcCalcBounds(reinterpret_cast<const float*>(input.vertices.data()), static_cast<int>(input.vertices.size()),
               cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Adds one span per grid column covering solid `solid` from its lowest to its highest face, with the
// area of its top face. Its faces are rasterized on their own into a scratch field aligned with
// `hf`, so the fill covers exactly the columns that the faces cover.
bool FillSolid(rcContext& ctx, rcHeightfield& hf, const NavBuildInput& input, const NavSolid& solid,
               const unsigned char* areas, int flagMergeThr) {
  // Without triangles, `lo` and `hi` would keep their extreme starting values and the cell range
  // below would be meaningless.
  if (solid.triangleCount == 0) return true;
  const int* tris = input.indices.data() + int64_t{solid.firstTriangle} * 3;
  Vector3 lo(FLT_MAX), hi(-FLT_MAX);
  for (int i = 0; i < solid.triangleCount * 3; ++i) {
    lo = glm::min(lo, input.vertices[tris[i]]);
    hi = glm::max(hi, input.vertices[tris[i]]);
  }
  auto cell = [&](float v, float origin, int limit) {
    // A vertex exactly on the upper bound lands one cell past the end: at 10 units from the origin
    // with 0.5 cells and a limit of 20, it gives 20 and is clamped to 19.
    return std::clamp(static_cast<int>(std::floor((v - origin) / hf.cs)), 0, limit - 1);
  };
  const int x0 = cell(lo.x, hf.bmin[0], hf.width), x1 = cell(hi.x, hf.bmin[0], hf.width);
  const int z0 = cell(lo.z, hf.bmin[2], hf.height), z1 = cell(hi.z, hf.bmin[2], hf.height);
  // The scratch field starts a whole number of cells from the origin of `hf`, so its columns line
  // up, and it keeps the same vertical bounds, so span heights carry over unchanged.
  const float bmin[3] = {hf.bmin[0] + x0 * hf.cs, hf.bmin[1], hf.bmin[2] + z0 * hf.cs};
  const float bmax[3] = {hf.bmin[0] + (x1 + 1) * hf.cs, hf.bmax[1], hf.bmin[2] + (z1 + 1) * hf.cs};
  RecastPtr<rcHeightfield> scratch(rcAllocHeightfield());
  if (!scratch || !rcCreateHeightfield(&ctx, *scratch, x1 - x0 + 1, z1 - z0 + 1, bmin, bmax, hf.cs, hf.ch) ||
      !rcRasterizeTriangles(&ctx, reinterpret_cast<const float*>(input.vertices.data()),
                            static_cast<int>(input.vertices.size()), tris, areas + solid.firstTriangle,
                            solid.triangleCount, *scratch, flagMergeThr)) {
    return false;
  }
  for (int z = 0; z < scratch->height; ++z) {
    for (int x = 0; x < scratch->width; ++x) {
      const rcSpan* span = scratch->spans[x + z * scratch->width];
      if (!span) continue;
      // Spans in a column are linked from bottom to top, so the first gives the floor and the last
      // the top and its area. Faces at 0-1 and 9-10 become one span 0-10, leaving no headroom
      // inside for ground that runs through the solid. Gaps in a concave solid are filled too: the
      // opening under an arch given as one solid is lost.
      const unsigned int bottom = span->smin;
      while (span->next) span = span->next;
      // The narrowing casts hold because the caller has already rejected geometry too tall for a
      // span.
      if (!rcAddSpan(&ctx, hf, x0 + x, z0 + z, static_cast<unsigned short>(bottom),
                     static_cast<unsigned short>(span->smax), static_cast<unsigned char>(span->area),
                     flagMergeThr)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// On success `tileData` holds the tile and `error` is empty; on failure `tileData` is empty and
// `error` says why.
bool BakeNavMeshTile(const NavBuildInput& input, std::vector<uint8_t>& tileData, std::string& error) {
  tileData.clear();
  error = CheckInput(input);
  if (!error.empty()) return false;
  const rcConfig cfg = MakeConfig(input);
  // Tested before the heightfield is allocated, since its memory grows with width times height.
  if (cfg.width > MAX_GRID_SIDE || cfg.height > MAX_GRID_SIDE) {
    error = "grid of " + std::to_string(cfg.width) + "x" + std::to_string(cfg.height) +
            " cells is too large; raise the cell size";
    return false;
  }
  // Spans store heights in a limited number of bits, so taller geometry could not be represented.
  if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch >= RC_SPAN_MAX_HEIGHT) {
    error = "geometry is too tall for the cell height";
    return false;
  }
  BakeContext ctx;
  // Returns false itself, so that a failing step can report and leave in one statement.
  auto fail = [&](const char* step) {
    error = step;
    if (!ctx.FirstError().empty()) error += ": " + ctx.FirstError();
    return false;
  };

  const auto* verts = reinterpret_cast<const float*>(input.vertices.data());
  const int vertCount = static_cast<int>(input.vertices.size());
  const int* tris = input.indices.data();
  const int triCount = static_cast<int>(input.indices.size() / 3);

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return fail("heightfield");
  }
  // Recast only writes the triangles that are flat enough and face up; the rest rely on this
  // initial null area.
  std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris, triCount, areas.data());
  // Open surfaces as they are; solids filled.
  std::vector<char> inSolid(static_cast<size_t>(triCount), 0);
  for (const NavSolid& s : input.solids) {
    std::fill_n(inSolid.begin() + s.firstTriangle, s.triangleCount, 1);
  }
  // Indices and areas are compacted together, so entry n of `openAreas` still describes triangle n
  // of `openTris`.
  std::vector<int> openTris;
  std::vector<unsigned char> openAreas;
  for (int t = 0; t < triCount; ++t) {
    if (inSolid[t]) continue;
    openTris.insert(openTris.end(), tris + t * 3, tris + t * 3 + 3);
    openAreas.push_back(areas[t]);
  }
  // Input made only of solids leaves nothing open to rasterize.
  if (!openAreas.empty() && !rcRasterizeTriangles(&ctx, verts, vertCount, openTris.data(), openAreas.data(),
                                                  static_cast<int>(openAreas.size()), *solid, cfg.walkableClimb)) {
    return fail("rasterize");
  }
  for (const NavSolid& s : input.solids) {
    if (!FillSolid(ctx, *solid, input, s, areas.data(), cfg.walkableClimb)) return fail("rasterize solid");
  }
  // The filters edit span areas, so they must run before the compact field is built, which keeps
  // only walkable spans. Low obstacles within climbing height are made walkable first, so that the
  // ledge and headroom filters then judge them too.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return fail("compact heightfield");
  }
  solid.reset();
  // Pulls the walkable area back from its borders by the agent radius, so that paths can treat the
  // agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode");
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
  // Regions are grown from the distance field, which must therefore exist by now. The 0 is the
  // border size: this tile stands alone and has no neighbours to overlap.
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return fail("contours");
  }
  RecastPtr<rcPolyMesh> polyMesh(rcAllocPolyMesh());
  if (!polyMesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polyMesh)) return fail("polygon mesh");
  // An empty mesh gets its own message here, rather than the misleading vertex-limit one from tile
  // creation.
  if (polyMesh->npolys == 0) {
    error = "no walkable surface";
    return false;
  }
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *polyMesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    return fail("detail mesh");
  }
  // Held until now because the detail mesh samples its heights from the compact field.
  chf.reset();
  contours.reset();

  for (int i = 0; i < polyMesh->npolys; ++i) {
    // The flag is derived from Recast's area before the next line clears it. Polygons left with
    // flag 0 are passed over by Detour's stock query filter.
    polyMesh->flags[i] = polyMesh->areas[i] == RC_WALKABLE_AREA ? NAV_POLY_FLAG_WALK : 0;
    polyMesh->areas[i] = 0;
  }

  // Only borrows the arrays of `polyMesh` and `detail`, so both must outlive the call that creates
  // the tile.
  dtNavMeshCreateParams params{};
  params.verts = polyMesh->verts;
  params.vertCount = polyMesh->nverts;
  params.polys = polyMesh->polys;
  params.polyAreas = polyMesh->areas;
  params.polyFlags = polyMesh->flags;
  params.polyCount = polyMesh->npolys;
  params.nvp = polyMesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Agent sizes stay in world units here, unlike the cell counts in `cfg`; the polygon vertices
  // are in cells, and `cs` and `ch` let Detour scale them.
  params.walkableHeight = input.settings.agentHeight;
  params.walkableRadius = input.settings.agentRadius;
  params.walkableClimb = input.settings.agentMaxClimb;
  rcVcopy(params.bmin, polyMesh->bmin);
  rcVcopy(params.bmax, polyMesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = "tile data (" + std::to_string(polyMesh->nverts) + " vertices; at most 65534 fit one tile)";
    return false;
  }
  // Detour allocated the buffer, so it is copied into the caller's vector and then released with
  // Detour's own free function.
  tileData.assign(data, data + dataSize);
  dtFree(data);
  return true;
}

}  // namespace engine
