/*
 * Averages a picture down to its next mip level and counts the levels below a given size. Both
 * functions halve sides alike, so the count equals the HalveLevel calls needed to reach 1 x 1.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>
#include <cstddef>

namespace engine {

MipLevel HalveLevel(const uint8_t* rgba, int width, int height) {
  MipLevel out;
  out.width = std::max(1, width / 2);
  out.height = std::max(1, height / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  // The clamp matters for a side of 1, where 2 * x + 1 is past the end. A width of 5 reads columns
  // 0 to 3 and drops the last.
  auto at = [&](int x, int y) {
    x = std::min(x, width - 1);
    y = std::min(y, height - 1);
    return rgba + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  };
  uint8_t* dst = out.rgba.data();
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x, dst += 4) {
      const uint8_t *a = at(2 * x, 2 * y), *b = at(2 * x + 1, 2 * y), *c = at(2 * x, 2 * y + 1), *d = at(2 * x + 1, 2 * y + 1);
      // Adding 2 rounds to nearest: a sum of 7 gives 9 / 4 = 2, not 1.
      for (int k = 0; k < 4; ++k) dst[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  return out;
}

int MipLevelsBelow(int width, int height) {
  int levels = 0;
  while (width > 1 || height > 1) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    ++levels;
  }
  return levels;
}

}  // namespace engine
