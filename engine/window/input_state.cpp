/*
 * Keeps the keyboard, mouse and touch state that a window feeds and other code reads frame by
 * frame. BeginFrame must run before a frame's events: it clears the one-frame flags and deltas and
 * ages the touches, and the setters then add to that state. A touch goes from Began through Moved
 * or Stationary to Ended or Canceled, and a finished one stays readable until the next BeginFrame.
 */
#include <algorithm>

#include "platform/input.h"

const Touch* InputState::FindTouch(int fingerId) const {
  for (const Touch& t : touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

Touch* InputState::Find(int fingerId) {
  for (Touch& t : touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void InputState::BeginFrame() {
  keyPressed.fill(false);
  keyReleased.fill(false);
  mousePressed.fill(false);
  mouseReleased.fill(false);
  mouseDelta = Vector2(0.0f);
  wheelDelta = Vector2(0.0f);
  droppedFiles.clear();

  // Finished touches go first, the rest become Stationary, and queued ends are applied last.
  // Applied any earlier, they would be overwritten by Stationary and the touch would never end.
  std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2(0.0f);
  }
  // A finger lifted in the frame it went down was seen as Began; it ends now.
  for (const PendingEnd& end : pendingEnds_)
    if (Touch* t = Find(end.fingerId)) t->phase = end.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  pendingEnds_.clear();
}

void InputState::SetKey(Key key, bool down) {
  size_t i = static_cast<size_t>(key);
  if (key == Key::None || i >= KEY_COUNT) return;
  // Edges come only from a change of the held state, so a repeated down adds no second press. A
  // press and release within one frame leave both flags set and the key not held.
  if (down && !keyHeld[i]) keyPressed[i] = true;
  if (!down && keyHeld[i]) keyReleased[i] = true;
  keyHeld[i] = down;
}

void InputState::SetMouseButton(MouseButton button, bool down) {
  size_t i = static_cast<size_t>(button);
  if (i >= MOUSE_BUTTON_COUNT) return;
  if (down && !mouseHeld[i]) mousePressed[i] = true;
  if (!down && mouseHeld[i]) mouseReleased[i] = true;
  mouseHeld[i] = down;
}

void InputState::SetMousePosition(const Vector2& position) {
  mouseDelta += position - mousePosition;
  mousePosition = position;
}

void InputState::TouchDown(int fingerId, const Vector2& position) {
  if (Touch* t = Find(fingerId)) {
    bool finished = t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
    if (!finished) {
      // Down again before a lift from this frame took effect: the lift is void.
      std::erase_if(pendingEnds_, [&](const PendingEnd& e) { return e.fingerId == fingerId; });
      TouchMove(fingerId, position);
      return;
    }
    // Lifted earlier in this frame and down again: a fresh touch.
    *t = Touch{fingerId, TouchPhase::Began, position, Vector2(0.0f)};
    return;
  }
  touches.push_back(Touch{fingerId, TouchPhase::Began, position, Vector2(0.0f)});
}

void InputState::TouchMove(int fingerId, const Vector2& position) {
  Touch* t = Find(fingerId);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  // A touch that moves in its first frame stays Began with a zero delta; only its position
  // follows.
  if (t->phase != TouchPhase::Began) {
    t->deltaPosition += position - t->position;
    t->phase = TouchPhase::Moved;
  }
  t->position = position;
}

void InputState::TouchUp(int fingerId, const Vector2& position, bool canceled) {
  Touch* t = Find(fingerId);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  if (t->phase == TouchPhase::Began) {
    t->position = position;
    // The first queued end wins: a second lift in the same frame cannot change its canceled flag.
    bool queued = std::any_of(pendingEnds_.begin(), pendingEnds_.end(),
                              [&](const PendingEnd& e) { return e.fingerId == fingerId; });
    if (!queued) pendingEnds_.push_back({fingerId, canceled});
    return;
  }
  t->deltaPosition += position - t->position;
  t->position = position;
  t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

int InputState::FreeFingerId() const {
  // Finished touches still listed count as taken. With ids 0 and 2 listed, the result is 1.
  for (int id = 0;; ++id)
    if (!FindTouch(id)) return id;
}

void InputState::ReleaseAll() {
  for (size_t i = 0; i < KEY_COUNT; ++i) SetKey(static_cast<Key>(i), false);
  for (size_t i = 0; i < MOUSE_BUTTON_COUNT; ++i) SetMouseButton(static_cast<MouseButton>(i), false);
  // TouchUp changes phases and queues ends but never adds or removes a touch, so this loop stays
  // valid.
  for (Touch& t : touches)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) TouchUp(t.fingerId, t.position, true);
}
