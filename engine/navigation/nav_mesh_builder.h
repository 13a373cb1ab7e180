#pragma once
// Bakes a triangle soup into the data of one Detour mesh tile.
#include <cstdint>
#include <string>
#include <vector>

struct NavBuildInput;

namespace engine {

// Polygon flag of every walkable polygon; queries include it.
constexpr uint16_t NAV_POLY_FLAG_WALK = 0x01;

// Fills `tileData` with a single tile covering all of `input`; on failure leaves it empty and
// says in `error` which step failed.
bool BakeNavMeshTile(const NavBuildInput& input, std::vector<uint8_t>& tileData, std::string& error);

}  // namespace engine
