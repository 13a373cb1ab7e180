// The photo pickers (a given path; the desktop's chooser over the Pictures folder) and the checked
// loading of the picture they return.
#include "platform/photo_picker.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
// Gets a picture from the player and turns it into an RGBA bitmap. PhotoPicker() hands out the one
// installed picker, which reports a path, or nullopt for no choice, through a callback. The
// chooser holds that callback open until Choose, Cancel or a newer pick answers it. A path then
// goes to LoadPickedImage, which checks and reads the file and passes its bytes to
// DecodePickedImage for format checks, decoding and shrinking.
std::unique_ptr<IPhotoPicker>& Installed() {
  static std::unique_ptr<IPhotoPicker> picker;
  return picker;
}
// Always returns false; loaders write "return Fail(...), nullptr", so the comma expression stores
// the reason and yields a null image. A null error pointer just drops the reason.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}
bool HasPictureName(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  // The unsigned char parameter matters: std::tolower is undefined for negative char values, which
  // non-ASCII names can produce.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}
}  // namespace

void FilePathPhotoPicker::PickImage(const std::string& /*mediaType*/, const std::string& /*title*/,
                                    std::function<void(std::optional<std::string>)> onPicked) {
  if (!onPicked) return;
  if (path_.empty()) onPicked(std::nullopt);
  else onPicked(path_);
}

void ChooserPhotoPicker::PickImage(const std::string& /*mediaType*/, const std::string& /*title*/,
                                   std::function<void(std::optional<std::string>)> onPicked) {
  if (!onPicked) return;
  // With no listener nobody could ever answer, so the pick ends at once and an earlier pending one
  // is left alone.
  if (!OnRequest) return onPicked(std::nullopt);
  Answer(std::nullopt);  // a pick still open is given up for the new one
  pending_ = std::move(onPicked);
  OnRequest(ListPictures(folder_.empty() ? PicturesFolder() : folder_, MAX_LISTED));
}

void ChooserPhotoPicker::Choose(const std::string& path) { Answer(path); }
void ChooserPhotoPicker::Cancel() { Answer(std::nullopt); }

void ChooserPhotoPicker::Answer(std::optional<std::string> path) {
  if (!pending_) return;
  // The callback leaves pending_ before it runs, so it may start another pick without being
  // answered twice or overwriting the new one. A moved-from std::function has an unspecified
  // state, hence the explicit reset.
  auto callback = std::move(pending_);
  pending_ = nullptr;
  callback(std::move(path));
}

// Tries the environment variable, then the user-dirs.dirs entry, then Pictures under the home
// folder. A missing config file simply yields no lines.
std::string PicturesFolder() {
  namespace fs = std::filesystem;
  const char* homeEnv = std::getenv("HOME");
  const std::string home = homeEnv ? homeEnv : "";
  auto expand = [&](std::string value) {
    // With home "/home/u", "$HOME/Art" drops its first 5 characters and becomes "/home/u/Art".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  };
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) return expand(env);
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path dirs = (config && *config ? fs::path(config) : fs::path(home) / ".config") / "user-dirs.dirs";
  std::ifstream in(dirs);
  for (std::string line; std::getline(in, line);) {
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (!value.empty()) return expand(value);
  }
  return (fs::path(home) / "Pictures").string();
}

std::vector<std::string> ListPictures(const std::string& folder, size_t max) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing; the loop ends and
  // whatever was found so far is returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_regular_file(fileEc) && HasPictureName(it->path())) found.push_back(it->path().string());
  }
  // Directory order is unspecified, so sorting before the cut makes the kept entries the first max
  // by path.
  std::sort(found.begin(), found.end());
  if (found.size() > max) found.resize(max);
  return found;
}

IPhotoPicker& PhotoPicker() {
  auto& picker = Installed();
  // The environment is read only while no picker is installed; installing null makes the next call
  // choose again.
  if (!picker) {
    const char* env = std::getenv("HIDEOUT_PICTURE");
    if (env && *env) picker = std::make_unique<FilePathPhotoPicker>(env);
    else picker = std::make_unique<ChooserPhotoPicker>();
  }
  return *picker;
}

void SetPhotoPicker(std::unique_ptr<IPhotoPicker> picker) { Installed() = std::move(picker); }

ImagePtr LoadPickedImage(const std::string& filePath, int maxSide, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (filePath.empty() || !fs::is_regular_file(filePath, ec)) return Fail(error, "the file is not there"), nullptr;
  const auto size = fs::file_size(filePath, ec);
  if (ec) return Fail(error, "the file cannot be read"), nullptr;
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > static_cast<uintmax_t>(PICKED_IMAGE_MAX_BYTES)) return Fail(error, "the file is over 20 MB"), nullptr;
  std::ifstream in(filePath, std::ios::binary);
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Fail(error, "the file cannot be read"), nullptr;
  return DecodePickedImage(bytes.data(), bytes.size(), maxSide, error);
}

ImagePtr DecodePickedImage(const unsigned char* bytes, size_t size, int maxSide, std::string* error) {
  if (!bytes || size == 0) return Fail(error, "the file is empty"), nullptr;
  // Repeated for callers that pass bytes directly; it also bounds the size before the narrowing to
  // int below.
  if (size > static_cast<size_t>(PICKED_IMAGE_MAX_BYTES)) return Fail(error, "the file is over 20 MB"), nullptr;
  if (!IsPngOrJpeg(bytes, size)) return Fail(error, "it is not a PNG or JPEG picture"), nullptr;
  if (!JpegHuffmanTablesFit(bytes, size)) return Fail(error, "the picture is damaged"), nullptr;
  const int length = static_cast<int>(size);
  // The header alone tells the size, so a huge picture is refused before it is decoded.
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, length, &width, &height, &channels))
    return Fail(error, "the picture is damaged"), nullptr;
  if (width <= 0 || height <= 0 || width > PICKED_IMAGE_MAX_SIDE || height > PICKED_IMAGE_MAX_SIDE)
    return Fail(error, "the picture is over 8192 pixels on a side"), nullptr;
  // The final 4 forces RGBA output whatever the file holds; channels still receives the file's own
  // count.
  stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
  if (!pixels) return Fail(error, "the picture is damaged"), nullptr;

  auto image = std::make_shared<Bitmap>();
  const int longer = std::max(width, height);
  // A maxSide of zero or less keeps the full size, and smaller pictures are never enlarged. For
  // 4000x3000 and maxSide 1000, scale is 0.25, giving 1000x750.
  if (maxSide > 0 && longer > maxSide) {
    const double scale = static_cast<double>(maxSide) / longer;
    // Adding 0.5 rounds to nearest; the floor of 1 keeps a very thin picture from losing a side.
    image->width = std::max(1, static_cast<int>(width * scale + 0.5));
    image->height = std::max(1, static_cast<int>(height * scale + 0.5));
    image->rgba.resize(static_cast<size_t>(image->width) * image->height * 4);
    stbir_resize_uint8(pixels, width, height, 0, image->rgba.data(), image->width, image->height, 0, 4);
  } else {
    image->width = width;
    image->height = height;
    image->rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  }
  // Both branches have filled image->rgba with their own copy, so the decoder's buffer can go.
  stbi_image_free(pixels);
  return image;
}
