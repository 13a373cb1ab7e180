#pragma once
// Pointer events of the widget tree: which finger pressed what, drags with capture, and the query
// whether a finger is over the user interface.
//
// Each frame, before the world's Update, the event system reads the frame's touches (the mouse is
// finger 0 without a touch screen), finds the top-most raycast target under each finger (canvases
// by sort order, then the widget drawn last), and sends the events to the nearest object at or
// above that target that handles them: a component implementing the handler interface, or an
// EventTrigger. The object that took the press keeps the finger until it lifts: it gets the
// up and click (click only when the finger lifts over it), and the drag events go to the object
// that took the begin-drag, wherever the finger moves.
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

struct InputState;

enum class PointerEventType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  InitializePotentialDrag = 5,
  BeginDrag = 6,
  Drag = 7,
  EndDrag = 8,
  Drop = 9,
  Scroll = 10,
};

// The pointer id of the hovering mouse (enter, exit and wheel scrolls; presses are finger 0).
inline constexpr int MOUSE_POINTER_ID = -1;

// One finger's state as the handlers see it. Positions are window pixels (origin lower-left).
struct PointerEventData {
  int pointerId = 0;             // finger id
  Vector2 position{0};           // where the finger is now
  Vector2 delta{0};              // movement since the last frame
  Vector2 pressPosition{0};      // where it went down
  Vector2 scrollDelta{0};        // wheel steps (Scroll)
  GameObject* pointerEnter = nullptr;           // top-most raycast target under the finger
  GameObject* pointerPress = nullptr;           // the object that took the press
  GameObject* rawPointerPress = nullptr;        // the raycast target hit at the press
  GameObject* pointerDrag = nullptr;            // the object that handles the drag
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  double clickTime = 0;          // real time of the last click
  bool used = false;

  // Marks the event as handled (handlers that forward it may check).
  void Use() { used = true; }
};

// Handler interfaces: a widget component implements the ones it wants to receive.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Sends one event to the first component of `target` that handles it; false when none does.
bool ExecuteEvent(GameObject* target, PointerEventType type, PointerEventData& eventData);
// The nearest object at or above `start` with a handler of `type`; null when none.
GameObject* GetEventHandler(GameObject* start, PointerEventType type);
// Sends the event to GetEventHandler(start, type); returns the object that took it, or null.
GameObject* ExecuteHierarchy(GameObject* start, PointerEventType type, PointerEventData& eventData);

// Callbacks per event type, set on an object by code or bound by screens (a pointer-event trigger).
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
 public:
  using Callback = std::function<void(PointerEventData&)>;
  struct Entry {
    PointerEventType eventID;
    Callback callback;
  };
  std::vector<Entry> triggers;

  // Adds a callback for one event type (several may share a type; they run in order added).
  void AddListener(PointerEventType type, Callback callback);
  void RemoveAllListeners();
  // Whether a callback for this type is set (only then does the trigger take the event).
  bool Handles(PointerEventType type) const;

  void OnPointerEnter(PointerEventData& e) override { Fire(PointerEventType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Fire(PointerEventType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Fire(PointerEventType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Fire(PointerEventType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Fire(PointerEventType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override {
    Fire(PointerEventType::InitializePotentialDrag, e);
  }
  void OnBeginDrag(PointerEventData& e) override { Fire(PointerEventType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Fire(PointerEventType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Fire(PointerEventType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Fire(PointerEventType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Fire(PointerEventType::Scroll, e); }

 private:
  void Fire(PointerEventType type, PointerEventData& e);
};

// The frame's pointer processing (one per process; see UiSystem for the layout and drawing).
class EventSystem {
 public:
  // Movement in window pixels before a press turns into a drag.
  static float PixelDragThreshold();
  static void SetPixelDragThreshold(float pixels);
  // Pointer processing on or off (off: fingers already down are released, nothing is sent).
  static void SetEnabled(bool enabled);
  static bool Enabled();

  // Runs the frame's touches through the widget tree (the app calls it before the world's step).
  static void Process(const InputState& input);
  // Whether this finger (down this frame, or lifted this frame) is over a raycast target of the
  // user interface.
  static bool IsPointerOverUI(int fingerId);
  // Raycast targets under a window point, top-most first.
  static void RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& out);
  // The top-most raycast target under a window point; null when none.
  static GameObject* RaycastTop(Vector2 screenPoint);
  // The event data of a finger that is down; null when it is not.
  static PointerEventData* PointerData(int fingerId);
  // Every finger is released: presses get their up (no click) and drags their end.
  static void ReleaseAll();
  // Forgets every finger without sending anything (tests, world reset).
  static void Reset();
};

// Short form of EventSystem::IsPointerOverUI.
bool IsPointerOverUI(int fingerId);
