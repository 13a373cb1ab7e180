/*
 * A window without a display: it keeps what is set through IWindow in memory and reports it back,
 * so the program can run its usual loop. Polling starts a new input frame but adds no events, and
 * swapping buffers does nothing. The size is fixed at construction.
 */
#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/window.h"

namespace engine {
namespace {

class HeadlessWindow final : public IWindow {
 public:
  // Width and height fall back separately: 0 x 900 becomes 1280 x 900.
  explicit HeadlessWindow(const WindowSettings& s)
      : size_(static_cast<float>(s.width > 0 ? s.width : 1280), static_cast<float>(s.height > 0 ? s.height : 720)),
        fullscreen_(s.fullscreen),
        vsync_(s.vsync),
        targetFrameRate_(s.targetFrameRate),
        safeInsets_(s.safeInsets) {}

  Vector2 Size() const override { return size_; }
  // Equal to Size(), so one window unit is one pixel.
  Vector2 DrawableSize() const override { return size_; }
  void SetTitle(std::string_view) override {}
  void SetFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
  bool IsFullscreen() const override { return fullscreen_; }
  Rect SafeArea() const override { return SafeAreaWithin(size_, safeInsets_); }
  bool HasFocus() const override { return true; }
  bool IsMinimized() const override { return false; }

  // BeginFrame() comes first, then the capture state is copied into the input so that readers see
  // what SetPointerCaptured() last asked for.
  void PollEvents(InputState& input) override {
    input.BeginFrame();
    input.pointerCaptured = captured_;
    input.hasMouse = false;
  }
  void SwapBuffers() override {}
  void SetVsync(bool on) override { vsync_ = on; }
  bool Vsync() const override { return vsync_; }
  // Stored only; nothing here paces the frames.
  void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  int TargetFrameRate() const override { return targetFrameRate_; }

  void SetKeepScreenOn(bool) override {}
  // No display of its own, but the desktop's opener may still have one.
  bool OpenURL(std::string_view url) override { return OpenUrlWithDesktopOpener(url); }
  std::string ClipboardText() const override { return clipboard_; }
  void SetClipboardText(std::string_view text) override { clipboard_ = std::string(text); }
  void SetPointerCaptured(bool captured) override { captured_ = captured; }
  bool PointerCaptured() const override { return captured_; }

  bool QuitRequested() const override { return quit_; }
  // Once set, the request stays for the window's lifetime.
  void RequestQuit() override { quit_ = true; }

 private:
  Vector2 size_;
  bool fullscreen_;
  bool vsync_;
  int targetFrameRate_;
  SafeInsets safeInsets_;
  bool captured_ = false;
  bool quit_ = false;
  std::string clipboard_;
};

}  // namespace
}  // namespace engine

// The caller owns the window.
std::unique_ptr<IWindow> CreateHeadlessWindow(const WindowSettings& settings) {
  return std::make_unique<engine::HeadlessWindow>(settings);
}
