#pragma once
// The application window: an OpenGL surface, its events turned into InputState, buffer swaps
// paced to a target frame rate, and the desktop services that go with it (fullscreen, safe area,
// screen saver, web links, clipboard, pointer capture).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math.h"

struct InputState;

// Edges of the window kept clear of the interface's controls (a phone's notch or rounded corners),
// in window pixels.
struct SafeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};
// The window's area inside the insets (y from the bottom edge), never narrower than nothing.
inline Rect SafeAreaWithin(Vector2 size, const SafeInsets& in) {
  float x = in.left < size.x ? in.left : size.x, y = in.bottom < size.y ? in.bottom : size.y;
  float w = size.x - x - in.right, h = size.y - y - in.top;
  return Rect{x, y, w > 0 ? w : 0, h > 0 ? h : 0};
}

struct WindowSettings {
  std::string title = "Hideout";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  int targetFrameRate = 60;    // <= 0: as fast as possible
  bool fullscreenKeys = true;  // F11 and Alt+Enter toggle fullscreen
  SafeInsets safeInsets;       // reported as the safe area (desktop windows have no notch of their own)
};

class IWindow {
 public:
  virtual ~IWindow() = default;

  // Size in window pixels: the space of input positions and of the UI.
  virtual Vector2 Size() const = 0;
  // Size of the drawing surface in device pixels (larger than Size() on high-density screens).
  virtual Vector2 DrawableSize() const = 0;
  virtual void SetTitle(std::string_view title) = 0;
  // Fills the whole screen (desktop resolution) or returns to a window.
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool IsFullscreen() const = 0;
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  // The part of the window not covered by notches or system bars (the whole window on desktop,
  // less the settings' safe insets).
  virtual Rect SafeArea() const = 0;
  virtual bool HasFocus() const = 0;
  virtual bool IsMinimized() const = 0;

  // Starts a new input frame (InputState::BeginFrame) and applies every pending event to it.
  virtual void PollEvents(InputState& input) = 0;
  // Shows what was drawn, then waits out the rest of the frame time of the target frame rate.
  virtual void SwapBuffers() = 0;
  virtual void SetVsync(bool on) = 0;
  virtual bool Vsync() const = 0;
  // Frames per second SwapBuffers paces to; <= 0 for no limit.
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  virtual int TargetFrameRate() const = 0;

  // Keeps the display from blanking or locking while the game runs.
  virtual void SetKeepScreenOn(bool on) = 0;
  // Opens an http or https link in the user's browser (OpenUrlWithDesktopOpener); false when
  // the link is refused or cannot be opened.
  virtual bool OpenURL(std::string_view url) = 0;
  virtual std::string ClipboardText() const = 0;
  virtual void SetClipboardText(std::string_view text) = 0;
  // Hides the pointer and reports relative motion only (look controls); the mouse is no finger then.
  virtual void SetPointerCaptured(bool captured) = 0;
  virtual bool PointerCaptured() const = 0;

  // The user asked to close the window (or RequestQuit was called).
  virtual bool QuitRequested() const = 0;
  virtual void RequestQuit() = 0;
};

// An SDL2 window with an OpenGL 3.3 core context made current on the calling thread. Null, with
// one log line, when no display or no such context is available.
std::unique_ptr<IWindow> CreateSdlWindow(const WindowSettings& settings = {});
// No display: a fixed size, no events (input comes from a script), SwapBuffers returns at once
// (headless frames run as fast as they can; the target frame rate is only kept), links are
// handed to the desktop's opener, the clipboard lives in memory.
std::unique_ptr<IWindow> CreateHeadlessWindow(const WindowSettings& settings = {});

// Longest link opened or stored.
constexpr size_t MAX_URL_LENGTH = 2048;
// Whether a link may be opened: http or https, at most MAX_URL_LENGTH bytes, with no spaces or
// control characters.
bool IsOpenableUrl(std::string_view url);
// Starts the desktop's opener (xdg-open, looked up on PATH) with the link as its one argument,
// through posix_spawn (never a shell); false, with one log line, when the link is refused or the
// opener cannot start.
bool OpenUrlWithDesktopOpener(std::string_view url);
