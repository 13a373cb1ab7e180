/*
 * Bakes, saves and restores the navigation tile and keeps the crowd in step with it. Build and
 * Deserialize both load the tile into world_ first, and only on success keep its bytes and hash
 * and tell the crowd to start over on the new mesh. Serialize then writes those kept bytes behind
 * a header that Deserialize checks field by field.
 */
#include "engine/navigation/detour_navigation.h"

#include <chrono>
#include <cstring>
#include <string>

#include "engine/navigation/nav_mesh_builder.h"
#include "platform/log.h"

namespace engine {
namespace {

// Serialized form: a fixed header, then the Detour tile data.
constexpr uint32_t BAKE_MAGIC = 0x56414E48;  // "HNAV" read little-endian
constexpr uint32_t BAKE_VERSION = 1;
// Written and read as raw memory, so field order, sizes and the machine's byte order are part of
// the format. The fields add up to 32 bytes without padding; a change to them calls for a new
// BAKE_VERSION.
struct BakeHeader {
  uint32_t magic;
  uint32_t version;
  uint64_t inputHash;
  uint64_t tileChecksum;
  uint64_t tileSize;
};

// 64-bit FNV-1a. Its value is stored in baked data, so changing it makes existing bakes fail to
// load.
uint64_t Checksum(std::span<const uint8_t> bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) {
    hash ^= b;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

bool FailLoad(const std::string& why) {
  Log::Error("[Navigation] cannot load baked mesh: " + why);
  return false;
}

}  // namespace

DetourNavigation::DetourNavigation() : crowd_(world_) {}

NavBuildResult DetourNavigation::Build(const NavBuildInput& input) {
  const auto start = std::chrono::steady_clock::now();
  NavBuildResult result;
  std::vector<uint8_t> tile;
  bool ok = BakeNavMeshTile(input, tile, result.error);
  if (ok) ok = world_.Load(tile, result.error);
  // The time covers baking and loading, and is filled in for a failed build too.
  result.buildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!ok) {
    Log::Error("[Navigation] build failed: " + result.error);
    return result;
  }
  tile_ = std::move(tile);
  inputHash_ = HashInput(input);
  // Called once world_ holds the new mesh, since the crowd is set up on whatever mesh it finds
  // there.
  crowd_.OnMeshChanged();
  result.success = true;
  result.polygonCount = world_.PolygonCount();
  return result;
}

std::vector<uint8_t> DetourNavigation::Serialize() const {
  if (tile_.empty()) return {};
  const BakeHeader header{BAKE_MAGIC, BAKE_VERSION, inputHash_, Checksum(tile_), tile_.size()};
  std::vector<uint8_t> bytes(sizeof header + tile_.size());
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, tile_.data(), tile_.size());
  return bytes;
}

bool DetourNavigation::Deserialize(std::span<const uint8_t> bytes) {
  BakeHeader header{};
  if (bytes.size() < sizeof header) return FailLoad("too short");
  // Copied out because the incoming bytes need not be aligned for the header's 64-bit fields.
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.magic != BAKE_MAGIC) return FailLoad("not a baked navigation mesh");
  if (header.version != BAKE_VERSION) return FailLoad("version " + std::to_string(header.version));
  const std::span<const uint8_t> tile = bytes.subspan(sizeof header);
  // The match must be exact, so trailing bytes are refused as well: a 1000-byte tile needs 1032
  // bytes in all.
  if (header.tileSize != tile.size()) return FailLoad("size does not match");
  if (header.tileChecksum != Checksum(tile)) return FailLoad("checksum does not match");
  std::string error;
  if (!world_.Load(tile, error)) return FailLoad(error);
  tile_.assign(tile.begin(), tile.end());
  inputHash_ = header.inputHash;
  crowd_.OnMeshChanged();
  return true;
}

void DetourNavigation::Clear() {
  world_.Clear();
  tile_.clear();
  inputHash_ = 0;
  crowd_.OnMeshChanged();
}

// Reads all parameters, changes one and writes them back. An unknown id does nothing, because
// SetParams ignores it.
void DetourNavigation::SetSpeed(NavAgentId id, float speed) {
  NavAgentParams params = crowd_.GetParams(id);
  params.speed = speed;
  crowd_.SetParams(id, params);
}

void DetourNavigation::SetAngularSpeed(NavAgentId id, float degreesPerSecond) {
  NavAgentParams params = crowd_.GetParams(id);
  params.angularSpeed = degreesPerSecond;
  crowd_.SetParams(id, params);
}

}  // namespace engine

std::unique_ptr<INavigation> CreateDetourNavigation() { return std::make_unique<engine::DetourNavigation>(); }
