// Checks a screenshot: render_png_check FILE WIDTH HEIGHT MIN_COLOURS
// Exit 0 when the file is a PNG of that size with at least MIN_COLOURS distinct colours.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/image.h"

// Exit 2 means a wrong argument count; an unreadable file, a wrong size or too few colours all
// give 1. The size is compared first, so colours are counted only for a picture of the expected
// size.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: render_png_check FILE WIDTH HEIGHT MIN_COLOURS\n");
    return 2;
  }
  ImagePtr image = LoadImageFile(argv[1]);
  if (!image) {
    std::fprintf(stderr, "png_check: cannot read %s\n", argv[1]);
    return 1;
  }
  int width = std::atoi(argv[2]), height = std::atoi(argv[3]), minColors = std::atoi(argv[4]);
  if (image->width != width || image->height != height) {
    std::fprintf(stderr, "png_check: %s is %dx%d, expected %dx%d\n", argv[1], image->width, image->height, width, height);
    return 1;
  }
  std::vector<uint32_t> colors;
  colors.reserve(image->rgba.size() / 4);
  // Each pixel packs to 0xRRGGBB, so (1, 2, 3) becomes 0x010203. Alpha is left out: pixels that
  // differ only in alpha count as one colour.
  for (size_t i = 0; i + 3 < image->rgba.size(); i += 4)
    colors.push_back(uint32_t(image->rgba[i]) << 16 | uint32_t(image->rgba[i + 1]) << 8 | image->rgba[i + 2]);
  // std::unique drops only neighbouring repeats, hence the sort: 5, 7, 5 becomes 5, 5, 7 and
  // counts as 2.
  std::sort(colors.begin(), colors.end());
  int distinct = static_cast<int>(std::unique(colors.begin(), colors.end()) - colors.begin());
  std::printf("png_check: %s %dx%d, %d colours\n", argv[1], image->width, image->height, distinct);
  if (distinct < minColors) {
    std::fprintf(stderr, "png_check: only %d colours (at least %d expected): blank picture?\n", distinct, minColors);
    return 1;
  }
  return 0;
}
