// The photo picker that takes a file path, and the checked loading of the picture it returns.
#include "platform/photo_picker.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <cstdlib>
#include <filesystem>

namespace {
std::unique_ptr<IPhotoPicker>& Installed() {
  static std::unique_ptr<IPhotoPicker> picker;
  return picker;
}
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}
}  // namespace

void FilePathPhotoPicker::PickImage(const std::string& /*mediaType*/, const std::string& /*title*/,
                                    std::function<void(std::optional<std::string>)> onPicked) {
  if (!onPicked) return;
  if (path_.empty()) onPicked(std::nullopt);
  else onPicked(path_);
}

IPhotoPicker& PhotoPicker() {
  auto& picker = Installed();
  if (!picker) {
    const char* env = std::getenv("HIDEOUT_PICTURE");
    picker = std::make_unique<FilePathPhotoPicker>(env ? env : "");
  }
  return *picker;
}

void SetPhotoPicker(std::unique_ptr<IPhotoPicker> picker) { Installed() = std::move(picker); }

ImagePtr LoadPickedImage(const std::string& filePath, int maxSide, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (filePath.empty() || !fs::is_regular_file(filePath, ec)) return Fail(error, "no such file"), nullptr;
  const auto bytes = fs::file_size(filePath, ec);
  if (ec) return Fail(error, "unreadable file"), nullptr;
  if (bytes > static_cast<uintmax_t>(PICKED_IMAGE_MAX_BYTES)) return Fail(error, "file over 64 MiB"), nullptr;
  // The header alone tells the size, so a huge picture is refused before it is decoded.
  int width = 0, height = 0, channels = 0;
  if (!stbi_info(filePath.c_str(), &width, &height, &channels)) return Fail(error, "not a picture"), nullptr;
  if (width <= 0 || height <= 0 || width > PICKED_IMAGE_MAX_SIDE || height > PICKED_IMAGE_MAX_SIDE)
    return Fail(error, "picture over 8192 pixels"), nullptr;
  stbi_uc* pixels = stbi_load(filePath.c_str(), &width, &height, &channels, 4);
  if (!pixels) return Fail(error, "unreadable picture"), nullptr;

  auto image = std::make_shared<Bitmap>();
  const int longer = std::max(width, height);
  if (maxSide > 0 && longer > maxSide) {
    const double scale = static_cast<double>(maxSide) / longer;
    image->width = std::max(1, static_cast<int>(width * scale + 0.5));
    image->height = std::max(1, static_cast<int>(height * scale + 0.5));
    image->rgba.resize(static_cast<size_t>(image->width) * image->height * 4);
    stbir_resize_uint8(pixels, width, height, 0, image->rgba.data(), image->width, image->height, 0, 4);
  } else {
    image->width = width;
    image->height = height;
    image->rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  }
  stbi_image_free(pixels);
  return image;
}
