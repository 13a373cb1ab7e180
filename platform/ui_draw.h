#pragma once
// What the widget tree hands the renderer each frame: textured triangles in window pixels
// (origin at the lower-left corner), in drawing order, each batch with an optional clip rectangle.
#include <cstdint>
#include <vector>
#include "platform/image.h"
#include "platform/math.h"

struct UiVertex {
  float x, y;     // window pixels
  float u, v;     // texture coordinates, v = 0 at the top row of the Image
  uint8_t r, g, b, a;
};

struct UiDrawBatch {
  ImagePtr texture;            // null: plain colour
  std::vector<UiVertex> vertices;  // triangle list
  bool clip = false;
  Rect clipRect;               // window pixels, when clip is set
};

struct UiDrawList {
  std::vector<UiDrawBatch> batches;
  void Clear() { batches.clear(); }
};
