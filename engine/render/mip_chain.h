#pragma once
// Mipmap levels built on the CPU: each level halves the one above it, rounding down (a side of 1
// stays 1), each texel the rounded average of the 2 x 2 it covers (a side of 1 repeats its row).
// The software GL driver builds mipmaps by drawing, which compiles shaders on the frame that
// first needs them; a plain average costs a predictable fraction of a millisecond.
#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, first row at the top
};

// The next smaller level of an RGBA8 picture (at least 1 x 1).
MipLevel HalveLevel(const uint8_t* rgba, int width, int height);
// Number of levels of a full chain below a picture of this size (0 for 1 x 1).
int MipLevelsBelow(int width, int height);

}  // namespace engine
