/*
 * Assigns fingers to the right and left screen regions and forwards their phases. Update hands the
 * frame's touches to HandleTouch, which offers each one to Route for the right region and then the
 * left. The two held ids are the only routing state, and -1 marks a free region.
 */
#include "match/input/InputSystemControllerVesmar.h"

#include "match/input/ScreenInputControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/ui_events.h"

void InputSystemControllerVesmar::OnEnable() {
  rightTouchId = -1;
  leftTouchId = -1;
}

void InputSystemControllerVesmar::OnDisable() { ReleaseAll(); }

void InputSystemControllerVesmar::OnApplicationPause(bool paused) {
  if (paused) ReleaseAll();
}

// Each present region gets OnEndTouch even when it holds no finger, so overrides must tolerate
// that. A finger still down afterwards is ignored until it begins a new touch.
void InputSystemControllerVesmar::ReleaseAll() {
  rightTouchId = -1;
  leftTouchId = -1;
  if (rightScreenInput) rightScreenInput->OnEndTouch();
  if (leftScreenInput) leftScreenInput->OnEndTouch();
}

void InputSystemControllerVesmar::Update() { HandleTouch(FrameInput()); }

void InputSystemControllerVesmar::HandleTouch(const InputState& input) {
  for (const Touch& touch : input.touches) {
    // Only a beginning touch can be claimed, so the UI is asked only then.
    bool overUI = touch.phase == TouchPhase::Began &&
                  (isPointerOverUI ? isPointerOverUI(touch.fingerId) : IsPointerOverUI(touch.fingerId));
    // The right region is asked first and wins where the two overlap; continue keeps one finger
    // from being claimed by both.
    if (Route(touch, rightScreenInput, rightTouchId, overUI)) continue;
    Route(touch, leftScreenInput, leftTouchId, overUI);
  }
}

bool InputSystemControllerVesmar::Route(const Touch& touch, ScreenInputControllerVesmar* region, int32_t& heldId,
                                        bool overUI) {
  if (!region) return false;
  // heldId refers to the caller's rightTouchId or leftTouchId, so assigning it here claims or
  // frees the region.
  if (heldId == -1) {
    if (touch.phase != TouchPhase::Began || overUI || !region->CheckTouchRect(touch.position)) return false;
    heldId = touch.fingerId;
    region->OnBeginTouch(touch.position);
    return true;
  }
  // Further fingers cannot disturb a region that is already held.
  if (heldId != touch.fingerId) return false;
  switch (touch.phase) {
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      heldId = -1;
      region->OnEndTouch();
      break;
    case TouchPhase::Moved: region->OnDrag(touch.position); break;
    case TouchPhase::Stationary: region->OnStationary(touch.position); break;
    case TouchPhase::Began: break;  // the same finger id cannot begin twice while held
  }
  return true;
}

HIDEOUT_COMPONENT(InputSystemControllerVesmar) {
  type.Field("rightScreenInput", &InputSystemControllerVesmar::rightScreenInput);
  type.Field("leftScreenInput", &InputSystemControllerVesmar::leftScreenInput);
}
