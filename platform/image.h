#pragma once
// A CPU-side RGBA picture. Textures, sprites, font atlases and render targets are shared Images;
// the renderer uploads one again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, first row at the top
  uint64_t id = NextId();     // stable identity for GPU caches
  uint32_t version = 0;       // bump after changing the pixels

  static uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
  }
};
using ImagePtr = std::shared_ptr<Image>;

// Loads a PNG/JPEG file (a path below resources/ or absolute); null when missing or unreadable.
ImagePtr LoadImageFile(const std::string& path);
