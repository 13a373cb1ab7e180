// Pointer events: raycasts against the drawing order, presses with capture, clicks and drags.
#include <algorithm>
#include <map>

#include "engine/ui/UiSystem.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {

// With dispatch false this is a pure query: it returns at the first component that qualifies and
// calls nothing, which is how GetEventHandler searches. With dispatch true each qualifying
// component gets the call, and the result is true even if a handler destroys the target midway.
template <class H> bool Send(GameObject* target, PointerEventData& e, void (H::*method)(PointerEventData&),
                             PointerEventType type, bool dispatch) {
  bool handled = false;
  // Copy: a handler may add components.
  std::vector<Component*> comps;
  for (auto& c : target->Components()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->IsActiveAndEnabled()) continue;
    auto* h = dynamic_cast<H*>(c);
    if (!h) continue;
    // A trigger counts as a handler just for types it holds a callback for. Otherwise one that
    // listens for clicks would also claim drags and stop the search from reaching a parent that
    // wants them.
    if (auto* trigger = dynamic_cast<EventTrigger*>(c); trigger && !trigger->Handles(type)) continue;
    handled = true;
    if (!dispatch) return true;
    (h->*method)(e);
    // The handler may have destroyed the object, and the remaining pointers in the copy would then
    // dangle.
    if (target->IsDestroyed() || !engine::UiSystem::Get().IsLive(target)) break;
  }
  return handled;
}

bool Dispatch(GameObject* target, PointerEventType type, PointerEventData& e, bool dispatch) {
  if (!target) return false;
  switch (type) {
    case PointerEventType::PointerEnter: return Send(target, e, &IPointerEnterHandler::OnPointerEnter, type, dispatch);
    case PointerEventType::PointerExit: return Send(target, e, &IPointerExitHandler::OnPointerExit, type, dispatch);
    case PointerEventType::PointerDown: return Send(target, e, &IPointerDownHandler::OnPointerDown, type, dispatch);
    case PointerEventType::PointerUp: return Send(target, e, &IPointerUpHandler::OnPointerUp, type, dispatch);
    case PointerEventType::PointerClick: return Send(target, e, &IPointerClickHandler::OnPointerClick, type, dispatch);
    case PointerEventType::InitializePotentialDrag:
      return Send(target, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag, type, dispatch);
    case PointerEventType::BeginDrag: return Send(target, e, &IBeginDragHandler::OnBeginDrag, type, dispatch);
    case PointerEventType::Drag: return Send(target, e, &IDragHandler::OnDrag, type, dispatch);
    case PointerEventType::EndDrag: return Send(target, e, &IEndDragHandler::OnEndDrag, type, dispatch);
    case PointerEventType::Drop: return Send(target, e, &IDropHandler::OnDrop, type, dispatch);
    case PointerEventType::Scroll: return Send(target, e, &IScrollHandler::OnScroll, type, dispatch);
  }
  return false;
}

struct Pointer {
  PointerEventData data;
  bool lifted = false;  // lifted this frame; forgotten at the next
  // Whether the latest raycast for this finger hit a graphic; IsPointerOverUI reads it, also in
  // the frame of the lift.
  bool over = false;
};

struct EventState {
  std::map<int, Pointer> pointers;
  PointerEventData mouse;  // the hovering mouse (no button needed): enter, exit and the wheel
  float dragThreshold = 10;
  bool enabled = true;
};
EventState& State() {
  static EventState* s = new EventState();
  return *s;
}

// The order matters: IsDestroyed() reads the object, so it is reached only after the system has
// said the pointer is live.
bool Live(GameObject* go) { return go && engine::UiSystem::Get().IsLive(go) && !go->IsDestroyed(); }

// Handlers can destroy objects, so this runs again after a dispatch, before the stored pointers
// are used further.
void ForgetDead(PointerEventData& d) {
  if (!Live(d.pointerEnter)) d.pointerEnter = nullptr;
  if (!Live(d.pointerPress)) d.pointerPress = nullptr;
  if (!Live(d.rawPointerPress)) d.rawPointerPress = nullptr;
  if (!Live(d.pointerDrag)) {
    d.pointerDrag = nullptr;
    d.dragging = false;
  }
}

// Enter and exit when the object under the finger changes.
void Hover(PointerEventData& d, GameObject* target) {
  if (target == d.pointerEnter) return;
  // Both handlers are looked up before anything is sent. Moving from a button's label to its icon
  // resolves to the same button twice, so neither exit nor enter goes out.
  GameObject* oldHandler = GetEventHandler(d.pointerEnter, PointerEventType::PointerExit);
  GameObject* newHandler = GetEventHandler(target, PointerEventType::PointerEnter);
  // Stored before the dispatches, so handlers already see the new object in the event data.
  d.pointerEnter = target;
  if (oldHandler && oldHandler != newHandler) Dispatch(oldHandler, PointerEventType::PointerExit, d, true);
  if (newHandler && newHandler != oldHandler) Dispatch(newHandler, PointerEventType::PointerEnter, d, true);
}

void Press(PointerEventData& d, GameObject* target) {
  d.eligibleForClick = true;
  d.dragging = false;
  d.used = false;
  d.rawPointerPress = target;
  GameObject* press = ExecuteHierarchy(target, PointerEventType::PointerDown, d);
  // With no PointerDown handler on the way up, the click handler owns the press; Release needs an
  // owner to compare with.
  if (!press) press = GetEventHandler(target, PointerEventType::PointerClick);
  // ExecuteHierarchy returns the handler even when the event has just destroyed it, hence the
  // check.
  d.pointerPress = Live(press) ? press : nullptr;
  GameObject* drag = GetEventHandler(target, PointerEventType::Drag);
  d.pointerDrag = Live(drag) ? drag : nullptr;
  if (d.pointerDrag) Dispatch(d.pointerDrag, PointerEventType::InitializePotentialDrag, d, true);
}

void MoveDrag(PointerEventData& d) {
  if (!d.pointerDrag) return;
  if (!d.dragging) {
    Vector2 moved = d.position - d.pressPosition;
    // Squared lengths save a root. With a threshold of 10, a move of (6, 7) gives 85 < 100 and
    // waits, while (6, 8) gives 100 and starts the drag. The distance is taken from the press
    // point, so slow movement adds up.
    if (glm::dot(moved, moved) < State().dragThreshold * State().dragThreshold) return;
    Dispatch(d.pointerDrag, PointerEventType::BeginDrag, d, true);
    ForgetDead(d);
    if (!d.pointerDrag) return;
    // Set after BeginDrag has been sent, so its handler still sees dragging as false.
    d.dragging = true;
    // A drag that belongs to someone else ends the press: no click follows.
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
      Dispatch(d.pointerPress, PointerEventType::PointerUp, d, true);
      d.pointerPress = nullptr;
    }
    // This also covers one object that owns both press and drag: it keeps its press and gets
    // PointerUp on release, but no click.
    d.eligibleForClick = false;
  }
  if (d.delta != Vector2(0) && d.pointerDrag) Dispatch(d.pointerDrag, PointerEventType::Drag, d, true);
}

// The order is PointerUp, click, Drop, EndDrag, then exit. A canceled release skips click and Drop
// but still sends PointerUp and EndDrag, so that handlers can leave their pressed or dragging
// state.
void Release(PointerEventData& d, GameObject* target, bool canceled) {
  if (d.pointerPress) {
    Dispatch(d.pointerPress, PointerEventType::PointerUp, d, true);
    ForgetDead(d);
  }
  // The object under the finger must lead to the same handler that took the press. Pressing a
  // button's label and releasing on its icon clicks; releasing on a neighbour does not.
  if (!canceled && d.eligibleForClick && d.pointerPress &&
      GetEventHandler(target, PointerEventType::PointerClick) == d.pointerPress) {
    double now = Time::UnscaledTime();
    d.clickCount = (now - d.clickTime < 0.3) ? d.clickCount + 1 : 1;
    d.clickTime = now;
    Dispatch(d.pointerPress, PointerEventType::PointerClick, d, true);
    ForgetDead(d);
  }
  if (d.dragging && d.pointerDrag) {
    // Drop goes to whatever lies under the release point and comes before EndDrag. Its handler may
    // destroy the dragged object, so pointerDrag is checked again afterwards.
    if (!canceled) ExecuteHierarchy(target, PointerEventType::Drop, d);
    ForgetDead(d);
    if (d.pointerDrag) Dispatch(d.pointerDrag, PointerEventType::EndDrag, d, true);
  }
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
  ForgetDead(d);
  // The press and drag fields are already cleared here, so an exit handler sees a pointer that
  // holds nothing.
  Hover(d, nullptr);
}

}  // namespace

bool ExecuteEvent(GameObject* target, PointerEventType type, PointerEventData& eventData) {
  return Dispatch(target, type, eventData, true);
}

// Walks from start up through its parents to the nearest object that handles the type. The dummy
// data is not passed to a handler, because dispatch is false.
GameObject* GetEventHandler(GameObject* start, PointerEventType type) {
  PointerEventData dummy;
  for (Transform* t = start ? start->transform : nullptr; t; t = t->Parent()) {
    GameObject* go = t->gameObject;
    // An inactive object ends the search; it is not skipped in favour of its parents.
    if (!go->ActiveInHierarchy()) return nullptr;
    if (Dispatch(go, type, dummy, false)) return go;
  }
  return nullptr;
}

// The event goes to the nearest handler and does not climb further. The returned object may have
// been destroyed by that event.
GameObject* ExecuteHierarchy(GameObject* start, PointerEventType type, PointerEventData& eventData) {
  GameObject* handler = GetEventHandler(start, type);
  if (handler) Dispatch(handler, type, eventData, true);
  return handler;
}

void EventTrigger::AddListener(PointerEventType type, Callback callback) {
  triggers.push_back({type, std::move(callback)});
}
void EventTrigger::RemoveAllListeners() { triggers.clear(); }
bool EventTrigger::Handles(PointerEventType type) const {
  for (auto& e : triggers)
    if (e.eventID == type && e.callback) return true;
  return false;
}
void EventTrigger::Fire(PointerEventType type, PointerEventData& e) {
  // Callbacks may add or remove listeners while this runs; such changes count from the next Fire.
  auto copy = triggers;
  for (auto& entry : copy)
    if (entry.eventID == type && entry.callback) entry.callback(e);
}

float EventSystem::PixelDragThreshold() { return State().dragThreshold; }
// At zero the next MoveDrag starts a drag even without movement, since 0 < 0 is false.
void EventSystem::SetPixelDragThreshold(float pixels) { State().dragThreshold = std::max(0.0f, pixels); }
void EventSystem::SetEnabled(bool enabled) {
  // Held presses are canceled while the state still says enabled; a repeated disable releases
  // nothing.
  if (!enabled && State().enabled) ReleaseAll();
  State().enabled = enabled;
}
bool EventSystem::Enabled() { return State().enabled; }

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& out) {
  out.clear();
  const auto& items = engine::UiSystem::Get().Items();
  // Items are in drawing order, so walking backwards yields the frontmost graphic first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
    if (it->clip && !it->clipRect.Contains(screenPoint)) continue;
    if (!it->graphic->IsActiveAndEnabled()) continue;
    if (it->graphic->Raycast(screenPoint)) out.push_back(it->graphic->gameObject);
  }
}

// Applies the same tests as RaycastAll and must stay in step with it. The hit is returned whether
// or not it has a handler, so a plain graphic still covers what lies behind it.
GameObject* EventSystem::RaycastTop(Vector2 screenPoint) {
  const auto& items = engine::UiSystem::Get().Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
    if (it->clip && !it->clipRect.Contains(screenPoint)) continue;
    if (!it->graphic->IsActiveAndEnabled()) continue;
    if (it->graphic->Raycast(screenPoint)) return it->graphic->gameObject;
  }
  return nullptr;
}

void EventSystem::Process(const InputState& input) {
  EventState& s = State();
  // Lifted fingers go first, even while processing is off. If they stayed, a reused finger id
  // would be taken for the old press instead of starting a new one.
  for (auto it = s.pointers.begin(); it != s.pointers.end();)
    it = it->second.lifted ? s.pointers.erase(it) : std::next(it);
  if (!s.enabled) return;
  for (auto& [id, p] : s.pointers) ForgetDead(p.data);

  std::vector<int> seen;
  for (const Touch& t : input.touches) {
    seen.push_back(t.fingerId);
    auto found = s.pointers.find(t.fingerId);
    bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (found == s.pointers.end()) {
      // Only a finger that goes down now presses; one already held (processing was off, or
      // reset) is left alone until it lifts.
      if (t.phase != TouchPhase::Began) continue;
      Pointer& p = s.pointers[t.fingerId];
      p.data.pointerId = t.fingerId;
      p.data.position = p.data.pressPosition = t.position;
      p.data.delta = Vector2(0);
      GameObject* target = RaycastTop(t.position);
      p.over = target != nullptr;
      // Hover comes before Press, so the enter event precedes PointerDown.
      Hover(p.data, target);
      Press(p.data, target);
      continue;
    }
    Pointer& p = found->second;
    // Must be taken before position is overwritten on the next line.
    p.data.delta = t.position - p.data.position;
    p.data.position = t.position;
    GameObject* target = RaycastTop(t.position);
    p.over = target != nullptr;
    if (!ending) {
      Hover(p.data, target);
      MoveDrag(p.data);
    } else {
      // Movement that arrives together with the end is handled first. A finger pressed at (0, 0)
      // whose next report is its end at (30, 0) thus becomes a drag and not a click.
      if (p.data.delta != Vector2(0)) MoveDrag(p.data);
      ForgetDead(p.data);
      Release(p.data, target, t.phase == TouchPhase::Canceled);
      p.lifted = true;
    }
  }
  // The mouse hovers (highlights) and scrolls wherever it is, pressed or not.
  PointerEventData& m = s.mouse;
  ForgetDead(m);
  m.pointerId = MOUSE_POINTER_ID;
  // When the mouse does not count, the else branch hovers nothing, which sends the exit to
  // whatever was highlighted.
  if (input.hasMouse && !input.hasTouchScreen && !input.pointerCaptured) {
    m.delta = input.mousePosition - m.position;
    m.position = input.mousePosition;
    GameObject* over = RaycastTop(m.position);
    Hover(m, over);
    if (input.wheelDelta != Vector2(0) && over) {
      m.scrollDelta = input.wheelDelta;
      ExecuteHierarchy(over, PointerEventType::Scroll, m);
      ForgetDead(m);
    }
  } else {
    Hover(m, nullptr);
  }
  // A finger that vanished without an end (focus lost) is cancelled.
  for (auto& [id, p] : s.pointers) {
    if (p.lifted || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    Release(p.data, nullptr, true);
    p.lifted = true;
    // Unlike a finger that lifts normally, a vanished one stops counting as over the UI at once.
    p.over = false;
  }
}

bool EventSystem::IsPointerOverUI(int fingerId) {
  auto it = State().pointers.find(fingerId);
  return it != State().pointers.end() && it->second.over;
}

// Null for a finger lifted this frame, although IsPointerOverUI still answers for it. The pointer
// refers into the map and holds until that entry is erased.
PointerEventData* EventSystem::PointerData(int fingerId) {
  auto it = State().pointers.find(fingerId);
  if (it == State().pointers.end() || it->second.lifted) return nullptr;
  return &it->second.data;
}

void EventSystem::ReleaseAll() {
  auto& pointers = State().pointers;
  for (auto& [id, p] : pointers) {
    if (p.lifted) continue;
    ForgetDead(p.data);
    Release(p.data, nullptr, true);
  }
  pointers.clear();
}

// Forgets everything without sending events, unlike ReleaseAll, which cancels each held pointer
// first.
void EventSystem::Reset() {
  State().pointers.clear();
  State().mouse = PointerEventData{};
}

bool IsPointerOverUI(int fingerId) { return EventSystem::IsPointerOverUI(fingerId); }
