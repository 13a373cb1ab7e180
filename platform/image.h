#pragma once
// A CPU-side RGBA picture (a bitmap; the widget that shows one is the UI's Image). Textures, sprites,
// font atlases and render targets are shared bitmaps;
// the renderer uploads one again whenever its version changes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * channels bytes, first row at the top
  int channels = 4;           // 4: RGBA; 1: a coverage mask, drawn as white at that alpha
  uint64_t id = NextId();     // stable identity for GPU caches
  uint32_t version = 0;       // bump after changing the pixels
  // Rows [dirtyTop, dirtyBottom) are all that changed since a GPU copy last took the pixels: a
  // writer that marks them (MarkRowsChanged) lets the copy take only those. Unmarked changes
  // (a version bump alone, or MarkAllChanged) are taken whole.
  int dirtyTop = 0, dirtyBottom = 0;
  bool allDirty = false;
  // The picture file the pixels came from, for pictures that never change: a GPU copy then lets
  // `rgba` go once it holds them, and reads the file again should it need the pixels later.
  std::string file;

  void MarkRowsChanged(int top, int bottom) {
    if (!allDirty) {
      if (dirtyBottom <= dirtyTop) dirtyTop = top, dirtyBottom = bottom;
      else dirtyTop = top < dirtyTop ? top : dirtyTop, dirtyBottom = bottom > dirtyBottom ? bottom : dirtyBottom;
    }
    ++version;
  }
  void MarkAllChanged() {
    allDirty = true;
    ++version;
  }
  // Called by the copy that took the pixels.
  void ClearChangedRows() {
    dirtyTop = dirtyBottom = 0;
    allDirty = false;
  }

  static uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
  }
};
using ImagePtr = std::shared_ptr<Bitmap>;

// Whether the bytes start with a PNG or JPEG signature (the only kinds of picture file read).
bool IsPngOrJpeg(const unsigned char* bytes, size_t size);

// False for a JPEG with a Huffman table of more than 256 codes: the image decoder (stb_image 2.27)
// writes past its table on one, so such bytes are refused before they reach it. True otherwise.
bool JpegHuffmanTablesFit(const unsigned char* bytes, size_t size);

// Largest side of a picture file that is read.
constexpr int MAX_IMAGE_SIDE = 8192;

// Loads a PNG/JPEG file (a path below resources/ or absolute); null when missing, unreadable, of
// another format, or over MAX_IMAGE_SIDE pixels a side.
ImagePtr LoadImageFile(const std::string& path);
// LoadImageFile for a picture that is only drawn: the file is read and checked the same way, but
// the image keeps its size and `file` alone; a GPU copy reads the pixels when it first needs them.
ImagePtr LoadImageFileForDrawing(const std::string& path);
