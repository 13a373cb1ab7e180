// Image files: PNG/JPEG in through stb_image, PNG out through stb_image_write.
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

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

bool IsPngOrJpeg(const unsigned char* bytes, size_t size) {
  static const unsigned char PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return bytes && ((size >= 8 && std::equal(PNG, PNG + 8, bytes)) ||
                   (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF));
}

// Walks the markers the way the decoder reads them (fill bytes and stray bytes between markers
// skipped, scan data passed over to its next marker) and sums the code counts of every Huffman
// table, as the decoder would read them (zero past the end).
bool JpegHuffmanTablesFit(const unsigned char* bytes, size_t size) {
  if (size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return true;
  auto at = [&](size_t i) -> unsigned { return i < size ? bytes[i] : 0u; };
  size_t p = 2;
  while (p < size) {
    if (bytes[p] != 0xFF) {
      ++p;
      continue;
    }
    while (p < size && bytes[p] == 0xFF) ++p;
    if (p >= size) break;
    const unsigned marker = bytes[p++];
    if (marker == 0xD9) break;                                           // end of image
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    const size_t length = (at(p) << 8) | at(p + 1);
    if (marker == 0xC4) {
      size_t q = p + 2;
      for (long left = static_cast<long>(length) - 2; left > 0 && q < size;) {
        const unsigned tableClass = at(q) >> 4, tableId = at(q) & 15;
        if (tableClass > 1 || tableId > 3) break;  // the decoder refuses the table first
        size_t count = 0;
        for (int i = 0; i < 16; ++i) count += at(q + 1 + i);
        if (count > 256) return false;
        q += 17 + count;
        left -= static_cast<long>(17 + count);
      }
      p = std::max(q, p + length);
      continue;
    }
    p += length;
    if (marker == 0xDA)  // scan data runs to the next marker (FF then neither 00 nor a restart)
      while (p + 1 < size && !(bytes[p] == 0xFF && bytes[p + 1] != 0x00 && !(bytes[p + 1] >= 0xD0 && bytes[p + 1] <= 0xD7)))
        ++p;
  }
  return true;
}

ImagePtr LoadImageFile(const std::string& path) {
  std::string file = !path.empty() && path.front() == '/' ? path : Resources::Resolve(path);
  if (file.empty()) {
    ReportOnce(path, "[Image] missing image file: " + path);
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  // Only PNG and JPEG are read, and the header first: a file that claims a picture over
  // MAX_IMAGE_SIDE a side is refused before anything is decoded (a few bytes could otherwise ask
  // for gigabytes and minutes of decoding).
  std::vector<unsigned char> bytes;
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    unsigned char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
  }
  if (!IsPngOrJpeg(bytes.data(), bytes.size())) {
    ReportOnce(file, "[Image] cannot read " + file + ": not a PNG or JPEG file");
    return nullptr;
  }
  if (!JpegHuffmanTablesFit(bytes.data(), bytes.size())) {
    ReportOnce(file, "[Image] cannot read " + file + ": a damaged JPEG Huffman table");
    return nullptr;
  }
  const int length = static_cast<int>(std::min(bytes.size(), static_cast<size_t>(INT32_MAX)));
  if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) &&
      (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)) {
    ReportOnce(file, "[Image] cannot read " + file + ": " + std::to_string(width) + "x" + std::to_string(height) +
                         " is over " + std::to_string(MAX_IMAGE_SIDE) + " pixels a side");
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    ReportOnce(file, "[Image] cannot read " + file + ": " + (reason ? reason : "unknown format"));
    return nullptr;
  }
  auto image = std::make_shared<Bitmap>();
  image->width = width;
  image->height = height;
  image->rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  image->file = file;
  stbi_image_free(pixels);
  return image;
}

ImagePtr LoadImageFileForDrawing(const std::string& path) {
  ImagePtr image = LoadImageFile(path);
  if (image) std::vector<uint8_t>().swap(image->rgba);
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
