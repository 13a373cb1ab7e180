// Controls: the colour-tint base, buttons, toggles with groups, sliders.
#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"
#include "platform/ui.h"

// ---------------------------------------------------------------------------------------------
// Selectable

bool Selectable::IsInteractable() const { return interactable && groups_.StateOf(gameObject).interactable; }

void Selectable::SetInteractable(bool value) {
  interactable = value;
  // Dropping the press here keeps a control that is switched off in mid-press from showing as
  // pressed when it is switched on again.
  if (!value) pressed_ = false;
  ApplyState(false);
}

// The order of the tests is the priority: disabled hides a press, and a press hides hovering.
SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_ > 0) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyState(bool instant) {
  SelectionState state = CurrentState();
  // The shown state is recorded before the early return, so a control without a tint target does
  // not make Update apply the state again on each frame.
  shown_ = state;
  shownOnce_ = true;
  if (transition != SelectableTransition::ColorTint || !targetGraphic) return;
  Color c;
  switch (state) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  float m = colors.colorMultiplier;
  // The multiplier may push a channel past 1, so it is capped: 0.8 at a multiplier of 1.5 would be
  // 1.2 and becomes 1. Alpha is scaled as well.
  c = {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
  // The last argument makes the fade run on unscaled time, so it still plays while game time is
  // stopped.
  targetGraphic->CrossFadeColor(c, instant ? 0.0f : colors.fadeDuration, true);
}

void Selectable::Awake() {
  UiBehaviour::Awake();
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}
void Selectable::OnEnable() {
  UiBehaviour::OnEnable();
  ApplyState(true);
}
void Selectable::OnDisable() {
  // Press and hover are forgotten before the state is applied, so neither is still showing when
  // the control is enabled again.
  pressed_ = false;
  hovered_ = 0;
  ApplyState(true);
  UiBehaviour::OnDisable();
}
void Selectable::Update() {
  // Groups above may have changed what is interactable.
  if (!shownOnce_ || CurrentState() != shown_) ApplyState(false);
}
void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyState(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
  // Hovering is a count, not a flag: after two enters and one exit the control stays highlighted.
  ++hovered_;
  ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
  // An exit can arrive after OnDisable has reset the count. Without the floor it would reach -1,
  // and the next enter would bring it to 0 and show no highlight.
  hovered_ = std::max(0, hovered_ - 1);
  ApplyState(false);
}

// ---------------------------------------------------------------------------------------------
// Button

void Button::OnPointerClick(PointerEventData&) { Press(); }
void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Toggle and ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  // SetGroup and OnEnable can both register the same toggle, so a second registration is ignored.
  if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}
void ToggleGroup::UnregisterToggle(Toggle* toggle) { std::erase(toggles_, toggle); }
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Walks a copy, because a value callback may enable, disable or regroup toggles and so change
  // toggles_ during the loop.
  for (Toggle* t : std::vector<Toggle*>(toggles_)) {
    if (t == toggle || !t->IsOn()) continue;
    if (sendCallback) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
}
bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->IsOn(); });
}
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->IsOn()) out.push_back(t);
  return out;
}
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool keep = allowSwitchOff;
  // Lifted for the loop, since Toggle::Set would otherwise refuse to turn off the last toggle that
  // is on. The group's own setting is put back afterwards.
  allowSwitchOff = true;
  for (Toggle* t : std::vector<Toggle*>(toggles_)) {
    if (sendCallback) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = keep;
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (isOn == value) return;
  // In a group that must keep one on, the last one on stays on.
  if (!value && group && !group->allowSwitchOff && group->IsActiveAndEnabled()) {
    bool another = false;
    for (Toggle* t : group->Toggles())
      if (t != this && t->IsOn()) another = true;
    // A refused change leaves isOn, the graphic and the listeners untouched.
    if (!another) return;
  }
  // isOn must change before the group is told: the toggle being replaced may switch off only
  // because it finds this one on. Listeners of the replaced toggles therefore run before this
  // toggle's own.
  isOn = value;
  if (isOn && group) group->NotifyToggleOn(this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetGroup(ToggleGroup* value) {
  if (group) group->UnregisterToggle(this);
  group = value;
  // An inactive toggle is left out here; OnEnable registers it later.
  if (group && IsActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn) group->NotifyToggleOn(this, true);
  }
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->CrossFadeColor({1, 1, 1, isOn ? 1.0f : 0.0f}, 0);
}
void Toggle::Start() {
  ShowGraphic();
  // Settles a group that starts with several toggles on, without running value callbacks.
  if (group && isOn) group->NotifyToggleOn(this, false);
}
void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (group) group->RegisterToggle(this);
  ShowGraphic();
}
void Toggle::OnDisable() {
  if (group) group->UnregisterToggle(this);
  Selectable::OnDisable();
}
void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

// ---------------------------------------------------------------------------------------------
// Slider

float Slider::Clamp(float v) const {
  // The limits may be given in reverse, and std::clamp needs them ordered: 10 and 0 become the
  // range 0 to 10.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}
float Slider::Value() const { return Clamp(value); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  // Comparing with shownValue_ too lets a value that was written straight into the field still be
  // drawn. Such a call redraws but does not notify, because the value itself did not change.
  if (v == value && v == shownValue_) return;
  bool changed = v != value;
  value = v;
  UpdateVisuals();
  if (notify && changed) onValueChanged.Invoke(value);
}
float Slider::NormalizedValue() const {
  // Equal limits would divide by zero. A reversed range works: from 10 to 0, a value of 7.5 gives
  // -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0;
  return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}
void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
  shownValue_ = value;
  float n = NormalizedValue();
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = vertical ? 1 : 0;
  if (fillRect) {
    Vector2 lo(0), hi(1);
    // At a quarter full, a reversed fill spans anchors 0.75 to 1, a forward one 0 to 0.25.
    if (reverse) lo[axis] = 1 - n;
    else hi[axis] = n;
    fillRect->SetAnchors(lo, hi);
  }
  if (handleRect) {
    Vector2 lo(0), hi(1);
    lo[axis] = hi[axis] = reverse ? 1 - n : n;
    handleRect->SetAnchors(lo, hi);
  }
}

void Slider::Start() { UpdateVisuals(); }
void Slider::LateUpdate() {
  // Picks up writes made directly to the field. With a maximum of 1, writing 5 is pulled back to 1
  // and notifies, while writing 0.5 is just redrawn.
  if (value != shownValue_) {
    float v = Clamp(value);
    bool changed = v != value;
    value = v;
    UpdateVisuals();
    if (changed) onValueChanged.Invoke(value);
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  // The pointer is measured against the area the handle moves in, then the one the fill grows in,
  // then the slider's own rectangle.
  RectTransform* area = handleRect && handleRect->ParentRect() ? handleRect->ParentRect()
                        : fillRect && fillRect->ParentRect() ? fillRect->ParentRect()
                                                             : Rect();
  Vector2 local;
  if (!area->ScreenToLocal(screen, local)) return;
  ::Rect r = area->GetRect();
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  float size = vertical ? r.height : r.width;
  if (size <= 0) return;
  // Distance from the lower or left edge as a share of the size: with r.x = -50 and width 100, a
  // local x of -25 gives 0.25, or 0.75 when reversed.
  float t = ((vertical ? local.y - r.y : local.x - r.x)) / size;
  t = std::clamp(t, 0.0f, 1.0f);
  SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}
