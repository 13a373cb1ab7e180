#pragma once
// A CPU-side RGBA picture (a bitmap; the widget that shows one is the UI's Image). Textures, sprites,
// font atlases and render targets are shared bitmaps;
// the renderer uploads one again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Bitmap {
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
using ImagePtr = std::shared_ptr<Bitmap>;

// Loads a PNG/JPEG file (a path below resources/ or absolute); null when missing or unreadable.
ImagePtr LoadImageFile(const std::string& path);
