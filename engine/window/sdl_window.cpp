// The SDL2 window: an OpenGL 3.3 core context, events into InputState, frame pacing.
#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/window.h"

namespace engine {
namespace {

// Scancodes stand for physical key positions, so W, A, S and D keep their places on other keyboard
// layouts. An unmapped key gives Key::None, which InputState::SetKey ignores.
Key KeyFromScancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_E: return Key::E;
    case SDL_SCANCODE_Q: return Key::Q;
    case SDL_SCANCODE_R: return Key::R;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_0: return Key::Digit0;
    default: break;
  }
  // SDL puts 0 after 9, hence its own case above. The offset needs the Key digits to be
  // consecutive as well: SDL_SCANCODE_3 lies 2 past SDL_SCANCODE_1 and gives Digit1 + 2.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  return Key::None;
}

// Owns the window, the GL context and one use of SDL's video subsystem, and gives all three back
// when destroyed. The left mouse button and real fingers both become touches in InputState, so a
// reader of touches needs no separate mouse path.
class SdlWindow final : public IWindow {
 public:
  // The context must already be current, because SetVsync acts on the current one.
  SdlWindow(SDL_Window* window, SDL_GLContext context, const WindowSettings& settings)
      : window_(window), context_(context), fullscreenKeys_(settings.fullscreenKeys), safeInsets_(settings.safeInsets) {
    SetVsync(settings.vsync);
    SetTargetFrameRate(settings.targetFrameRate);
    SetKeepScreenOn(true);
  }

  ~SdlWindow() override {
    // Relative mode belongs to SDL as a whole rather than to this window, so it would outlive the
    // window.
    if (SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
    // The context goes before its window, and the subsystem both depend on goes last.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  Vector2 Size() const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Vector2(static_cast<float>(w), static_cast<float>(h));
  }
  // Counts pixels, so on a high-DPI display it can exceed Size(): a 1280 x 720 window may have a
  // 2560 x 1440 drawable.
  Vector2 DrawableSize() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Vector2(static_cast<float>(w), static_cast<float>(h));
  }
  void SetTitle(std::string_view title) override { SDL_SetWindowTitle(window_, std::string(title).c_str()); }
  void SetFullscreen(bool fullscreen) override {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      Log::Warning(std::string("[Window] fullscreen switch failed: ") + SDL_GetError());
  }
  // The desktop flag includes the bit of plain SDL_WINDOW_FULLSCREEN, so testing for non-zero
  // covers both kinds.
  bool IsFullscreen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
  Rect SafeArea() const override { return SafeAreaWithin(Size(), safeInsets_); }
  bool HasFocus() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }
  bool IsMinimized() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

  void PollEvents(InputState& input) override {
    input.BeginFrame();
    input.hasTouchScreen = SDL_GetNumTouchDevices() > 0;
    // A capture made since the last poll ends the mouse's touch here, after BeginFrame, so that
    // readers get a whole frame to see it as Canceled.
    if (cancelMouseTouch_) {
      EndMouseTouch(input, true);
      cancelMouseTouch_ = false;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Apply(e, input);
    input.pointerCaptured = PointerCaptured();
  }

  void SwapBuffers() override {
    SDL_GL_SwapWindow(window_);
    // Waiting after the swap puts the finished picture on its way before the sleep.
    Pace();
  }
  void SetVsync(bool on) override {
    // Records what took effect: the result stays false when the driver refuses the interval.
    vsync_ = on && SDL_GL_SetSwapInterval(1) == 0;
    if (!on) SDL_GL_SetSwapInterval(0);
  }
  bool Vsync() const override { return vsync_; }
  void SetTargetFrameRate(int fps) override {
    targetFrameRate_ = fps;
    // Makes Pace() start a fresh schedule, as the old slot was worked out with the former period.
    nextFrame_ = 0;
  }
  int TargetFrameRate() const override { return targetFrameRate_; }

  void SetKeepScreenOn(bool on) override {
    if (on)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  bool OpenURL(std::string_view url) override { return OpenUrlWithDesktopOpener(url); }
  std::string ClipboardText() const override {
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL hands over a copy that the caller must free.
    SDL_free(text);
    return result;
  }
  void SetClipboardText(std::string_view text) override { SDL_SetClipboardText(std::string(text).c_str()); }
  void SetPointerCaptured(bool captured) override {
    if (captured == PointerCaptured()) return;
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0) {
      Log::Warning(std::string("[Window] pointer capture failed: ") + SDL_GetError());
      return;
    }
    // A left button held down at this moment has an open touch. InputState is out of reach here,
    // so the next PollEvents cancels it.
    if (captured && mouseFinger_ >= 0) cancelMouseTouch_ = true;
  }
  bool PointerCaptured() const override { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

  bool QuitRequested() const override { return quit_; }
  void RequestQuit() override { quit_ = true; }

 private:
  // SDL counts y down from the top, while positions here run up from the bottom: y = 100 in a
  // window 720 high becomes 620.
  Vector2 ToWindow(int x, int y) const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return Vector2(static_cast<float>(x), static_cast<float>(h - y));
  }

  void Apply(const SDL_Event& e, InputState& input) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_DROPFILE:
        if (e.drop.file) {
          input.droppedFiles.emplace_back(e.drop.file);
          // SDL leaves the path's memory to whoever receives the event.
          SDL_free(e.drop.file);
        }
        break;
      case SDL_WINDOWEVENT:
        // Releases made while another window has focus may not arrive, so whatever is held is let
        // go now. Forgetting the finger ids keeps late events of those fingers from touching a
        // newer touch that reuses an id.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input.ReleaseAll();
          fingers_.clear();
          mouseFinger_ = -1;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        // SetKey would ignore repeats anyway, but the fullscreen test below would not: holding F11
        // would keep toggling.
        if (down && e.key.repeat) break;
        input.SetKey(KeyFromScancode(e.key.keysym.scancode), down);
        bool altEnter = e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT);
        if (down && fullscreenKeys_ && (e.key.keysym.scancode == SDL_SCANCODE_F11 || altEnter)) ToggleFullscreen();
        break;
      }
      case SDL_MOUSEMOTION:
        // Mouse events that SDL makes out of touches are dropped, since the finger events already
        // report them.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.mousePosition = ToWindow(e.motion.x, e.motion.y);
        // Relative motion keeps coming when a captured pointer is stopped at the window's edge,
        // where a difference of positions would be zero. SDL's yrel grows downward, hence the
        // minus.
        input.mouseDelta += Vector2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel));
        if (mouseFinger_ >= 0) input.TouchMove(mouseFinger_, input.mousePosition);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        input.mousePosition = ToWindow(e.button.x, e.button.y);
        MouseButton button;
        if (e.button.button == SDL_BUTTON_LEFT)
          button = MouseButton::Left;
        else if (e.button.button == SDL_BUTTON_RIGHT)
          button = MouseButton::Right;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
          button = MouseButton::Middle;
        else
          break;
        input.SetMouseButton(button, down);
        if (button != MouseButton::Left) break;
        // While captured, a press counts as a mouse button only. Otherwise it takes an id that no
        // listed touch uses, so it cannot clash with a finger.
        if (down && mouseFinger_ < 0 && !PointerCaptured()) {
          mouseFinger_ = input.FreeFingerId();
          input.TouchDown(mouseFinger_, input.mousePosition);
        } else if (!down) {
          EndMouseTouch(input, false);
        }
        break;
      }
      case SDL_MOUSEWHEEL: {
        // With reversed scrolling SDL reports both axes negated; the factor turns them back.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.wheelDelta += Vector2(e.wheel.preciseX, e.wheel.preciseY) * flip;
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // Finger coordinates run from 0 to 1 with y down: in a 1280 x 720 window (0.5, 0.25)
        // becomes (640, 540).
        Vector2 p(e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h));
        if (e.type == SDL_FINGERDOWN) {
          int id = input.FreeFingerId();
          fingers_.emplace_back(e.tfinger.fingerId, id);
          input.TouchDown(id, p);
          break;
        }
        for (size_t i = 0; i < fingers_.size(); ++i) {
          // A finger that is not listed, for instance after a focus loss, matches nothing and its
          // event is dropped.
          if (fingers_[i].first != e.tfinger.fingerId) continue;
          if (e.type == SDL_FINGERMOTION) {
            input.TouchMove(fingers_[i].second, p);
          } else {
            input.TouchUp(fingers_[i].second, p);
            fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
          }
          break;
        }
        break;
      }
      default: break;
    }
  }

  void EndMouseTouch(InputState& input, bool canceled) {
    if (mouseFinger_ < 0) return;
    input.TouchUp(mouseFinger_, input.mousePosition, canceled);
    mouseFinger_ = -1;
  }

  // Sleeps until the next frame's slot; a frame that ran late starts a new schedule.
  void Pace() {
    if (targetFrameRate_ <= 0) return;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / static_cast<Uint64>(targetFrameRate_);
    Uint64 now = SDL_GetPerformanceCounter();
    // At 60 frames per second a period is about 16.7 ms. A frame ready 5 ms early waits; one that
    // is 5 ms late does not, and the schedule stands so that later frames catch up. More than a
    // whole period late, the schedule restarts from now, which avoids a burst of unpaced frames.
    if (nextFrame_ == 0 || now > nextFrame_ + period) nextFrame_ = now;
    if (now < nextFrame_) {
      // Rounded down: a gap of 16.7 ms sleeps for 16, and one under 1 ms is not slept at all.
      Uint64 waitMs = (nextFrame_ - now) * 1000 / frequency;
      if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
    }
    nextFrame_ += period;
  }

  SDL_Window* window_;
  SDL_GLContext context_;
  bool fullscreenKeys_;
  SafeInsets safeInsets_;
  bool vsync_ = false;
  int targetFrameRate_ = 60;
  // Performance-counter value of the next slot; 0 means no schedule yet.
  Uint64 nextFrame_ = 0;
  bool quit_ = false;
  // InputState id of the touch made by the left button, or -1 for none.
  int mouseFinger_ = -1;
  bool cancelMouseTouch_ = false;
  // SDL's finger ids paired with the small InputState ids given out at touch down.
  std::vector<std::pair<SDL_FingerID, int>> fingers_;
};

}  // namespace
}  // namespace engine

std::unique_ptr<IWindow> CreateSdlWindow(const WindowSettings& settings) {
  // Otherwise SDL would report one tap both as a finger and as a mouse click.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("[Window] no video device: ") + SDL_GetError());
    return nullptr;
  }
  // Attributes must be set before the window is created, since its pixel format is chosen then.
  // The reset drops values left by an earlier window.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = settings.width > 0 ? settings.width : 1280;
  int height = settings.height > 0 ? settings.height : 720;
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, flags);
  if (!window) {
    Log::Error(std::string("[Window] cannot create an OpenGL window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Error(std::string("[Window] no OpenGL 3.3 core context: ") + SDL_GetError());
    // No SdlWindow exists yet to clean up, so a failure undoes the earlier steps in reverse order.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  return std::make_unique<engine::SdlWindow>(window, context, settings);
}
