// Image files: PNG/JPEG in through stb_image, PNG out through stb_image_write.
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "platform/image.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace {

// Each bad file is reported once.
void ReportOnce(const std::string& key, const std::string& message) {
  // Shared by all callers for the life of the process. The lock is needed because images may be
  // loaded from several threads, and insert() reports true only for a key not seen before.
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard lock(mutex);
  if (reported.insert(key).second) Log::Error(message);
}

}  // namespace

ImagePtr LoadImageFile(const std::string& path) {
  // A leading slash means the path is used as it is. The empty test has to come first, since
  // front() on an empty string is undefined.
  std::string file = !path.empty() && path.front() == '/' ? path : Resources::Resolve(path);
  if (file.empty()) {
    ReportOnce(path, "[Image] missing image file: " + path);
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count and
  // is not used.
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    ReportOnce(file, "[Image] cannot read " + file + ": " + (reason ? reason : "unknown format"));
    return nullptr;
  }
  auto image = std::make_shared<Bitmap>();
  image->width = width;
  image->height = height;
  // The pixels are copied, so stb's buffer can be freed right after. Widening before multiplying
  // avoids int overflow.
  image->rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return image;
}

bool SavePng(const Bitmap& image, const std::string& path) {
  size_t expected = static_cast<size_t>(std::max(image.width, 0)) * static_cast<size_t>(std::max(image.height, 0)) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
    Log::Error("[Image] cannot save " + path + ": the image has no valid pixels");
    return false;
  }
  // The last argument is the byte length of a row: width times 4, with no padding.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Log::Error("[Image] cannot write " + path);
    return false;
  }
  return true;
}
