#pragma once
// The device's photo picker, and loading the picture it returns as a small texture.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The desktop's picker: PickImage lists the pictures of the user's Pictures folder and hands the
// list to whoever shows it (OnRequest); that answers with Choose or Cancel. A file dropped on the
// window answers a pending pick as well. Without a listener a pick answers "none" at once.
class ChooserPhotoPicker final : public IPhotoPicker {
 public:
  static constexpr size_t MAX_LISTED = 6;

  std::function<void(const std::vector<std::string>& paths)> OnRequest;
  explicit ChooserPhotoPicker(std::string folder = {}) : folder_(std::move(folder)) {}
  void PickImage(const std::string& mediaType, const std::string& title,
                 std::function<void(std::optional<std::string>)> onPicked) override;
  bool Pending() const { return static_cast<bool>(pending_); }
  void Choose(const std::string& path);
  void Cancel();
  const std::string& Folder() const { return folder_; }

 private:
  void Answer(std::optional<std::string> path);
  std::string folder_;  // empty: PicturesFolder()
  std::function<void(std::optional<std::string>)> pending_;
};

// The user's Pictures folder: XDG_PICTURES_DIR of ~/.config/user-dirs.dirs (or the variable
// itself), else ~/Pictures.
std::string PicturesFolder();
// Up to `max` regular files of the folder whose names end in .png, .jpg or .jpeg, by name.
std::vector<std::string> ListPictures(const std::string& folder, size_t max);

// The process-wide picker: a FilePathPhotoPicker reading $HIDEOUT_PICTURE when it is set, else a
// ChooserPhotoPicker, until another is set.
IPhotoPicker& PhotoPicker();
void SetPhotoPicker(std::unique_ptr<IPhotoPicker> picker);

// Limits of a picked picture: larger files or pictures are refused before decoding.
constexpr int PICKED_IMAGE_MAX_SIDE = MAX_IMAGE_SIDE;
constexpr long long PICKED_IMAGE_MAX_BYTES = 20LL * 1024 * 1024;

// The picture at filePath (PNG or JPEG, told by its content), scaled down (keeping its shape) to
// at most maxSide pixels on its longer side. Null when the file is missing, unreadable, of
// another kind, damaged, over 8192 pixels on a side or over 20 MB; `error` then says why in
// words fit for the player. Safe to call on any thread.
ImagePtr LoadPickedImage(const std::string& filePath, int maxSide, std::string* error = nullptr);
// The same for a picture already in memory.
ImagePtr DecodePickedImage(const unsigned char* bytes, size_t size, int maxSide, std::string* error = nullptr);
