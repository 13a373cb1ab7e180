#pragma once
// The device's photo picker, and loading the picture it returns as a small texture.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/image.h"

class IPhotoPicker {
 public:
  virtual ~IPhotoPicker() = default;
  // Lets the player choose one picture of mediaType ("image/*"); onPicked gets its file path, or
  // none when nothing was chosen. May answer at once or in a later frame (main thread).
  virtual void PickImage(const std::string& mediaType, const std::string& title,
                         std::function<void(std::optional<std::string>)> onPicked) = 0;
};

// A picker that answers with the path it was given (none while the path is empty).
class FilePathPhotoPicker final : public IPhotoPicker {
 public:
  explicit FilePathPhotoPicker(std::string path = {}) : path_(std::move(path)) {}
  void SetPath(std::string path) { path_ = std::move(path); }
  void PickImage(const std::string& mediaType, const std::string& title,
                 std::function<void(std::optional<std::string>)> onPicked) override;

 private:
  std::string path_;
};

// The process-wide picker: a FilePathPhotoPicker reading $HIDEOUT_PICTURE until another is set.
IPhotoPicker& PhotoPicker();
void SetPhotoPicker(std::unique_ptr<IPhotoPicker> picker);

// Limits of a picked picture: larger files or pictures are refused before decoding.
constexpr int PICKED_IMAGE_MAX_SIDE = 8192;
constexpr long long PICKED_IMAGE_MAX_BYTES = 64LL * 1024 * 1024;

// The picture at filePath, scaled down (keeping its shape) to at most maxSide pixels on its
// longer side. Null when the file is missing, unreadable, not a picture, over 8192 pixels on a
// side or over 64 MiB; `error` then says why.
ImagePtr LoadPickedImage(const std::string& filePath, int maxSide, std::string* error = nullptr);
