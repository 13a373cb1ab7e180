#pragma once
// The input of one frame: touches, mouse and keyboard. Plain data: the window fills it from its
// events, and a headless script or the autopilot may fill it the same way through the helpers.
//
// Positions are window pixels with the origin at the lower-left corner. Without a touch screen
// the mouse is a finger: holding the left button is a touch (the lowest free finger id, so 0 when
// no other finger is down), except while the pointer is captured for look controls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position{0.0f};
  Vector2 deltaPosition{0.0f};  // movement since the last frame (0 in the Began frame)
};

enum class Key : uint8_t {
  None,
  W, A, S, D, E, Q, R, P,
  Up, Down, Left, Right,
  Space, Enter, Escape, Tab,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
inline constexpr size_t KEY_COUNT = static_cast<size_t>(Key::Count);

enum class MouseButton : uint8_t { Left, Right, Middle, Count };
inline constexpr size_t MOUSE_BUTTON_COUNT = static_cast<size_t>(MouseButton::Count);

struct InputState {
  // Fingers down this frame, plus those that ended or were cancelled this frame.
  std::vector<Touch> touches;
  bool hasTouchScreen = false;
  bool hasMouse = true;  // a window run has a pointer; a headless one none

  Vector2 mousePosition{0.0f};
  Vector2 mouseDelta{0.0f};   // pixels moved this frame (also while the pointer is captured)
  Vector2 wheelDelta{0.0f};   // wheel steps this frame; +y away from the user
  bool pointerCaptured = false;
  std::array<bool, MOUSE_BUTTON_COUNT> mouseHeld{};
  std::array<bool, MOUSE_BUTTON_COUNT> mousePressed{};   // went down this frame
  std::array<bool, MOUSE_BUTTON_COUNT> mouseReleased{};  // went up this frame

  std::array<bool, KEY_COUNT> keyHeld{};
  std::array<bool, KEY_COUNT> keyPressed{};   // went down this frame
  std::array<bool, KEY_COUNT> keyReleased{};  // went up this frame

  // Paths of the files dropped on the window this frame (data only: never run or expanded).
  std::vector<std::string> droppedFiles;

  int TouchCount() const { return static_cast<int>(touches.size()); }
  const Touch& GetTouch(int index) const { return touches[static_cast<size_t>(index)]; }
  // The touch of a finger, or null.
  const Touch* FindTouch(int fingerId) const;
  bool KeyHeld(Key key) const { return keyHeld[static_cast<size_t>(key)]; }
  bool KeyPressed(Key key) const { return keyPressed[static_cast<size_t>(key)]; }
  bool KeyReleased(Key key) const { return keyReleased[static_cast<size_t>(key)]; }
  bool MouseHeld(MouseButton b) const { return mouseHeld[static_cast<size_t>(b)]; }
  bool MousePressed(MouseButton b) const { return mousePressed[static_cast<size_t>(b)]; }
  bool MouseReleased(MouseButton b) const { return mouseReleased[static_cast<size_t>(b)]; }

  // Starts a new frame: clears the this-frame flags and deltas, drops touches that ended, turns
  // the others Stationary, and ends those that were lifted in the frame they began.
  void BeginFrame();
  void SetKey(Key key, bool down);
  void SetMouseButton(MouseButton button, bool down);
  // Moves the mouse to a position, adding the movement to mouseDelta.
  void SetMousePosition(const Vector2& position);
  // A finger goes down (a finger already down just moves).
  void TouchDown(int fingerId, const Vector2& position);
  // A finger moves; unknown fingers are ignored.
  void TouchMove(int fingerId, const Vector2& position);
  // A finger lifts (or is cancelled); one lifted in its Began frame ends in the next frame.
  void TouchUp(int fingerId, const Vector2& position, bool canceled = false);
  // The smallest finger id not in use.
  int FreeFingerId() const;
  // Everything held goes up and every touch is cancelled (focus lost).
  void ReleaseAll();

 private:
  Touch* Find(int fingerId);
  struct PendingEnd {
    int fingerId;
    bool canceled;
  };
  std::vector<PendingEnd> pendingEnds_;
};
