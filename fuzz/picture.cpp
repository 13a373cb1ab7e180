// Picture files (PNG/JPEG): decoded from a file as the loader reads them.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  // The process id keeps fuzzers running side by side from overwriting each other's picture.
  static const std::string file =
      (std::filesystem::temp_directory_path() / ("hideout-fuzz-picture-" + std::to_string(::getpid()))).string();
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  ImagePtr image = LoadImageFile(file);
  std::remove(file.c_str());
  // A decoded picture must hold four bytes per pixel: 2 x 3 needs exactly 24. A null image is a
  // valid refusal. The casts come before the multiplication so that large sizes do not overflow
  // int.
  if (image && image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
    __builtin_trap();
  return 0;
}
