#pragma once
// The touch router: claims one finger for each of two screen regions and feeds that finger's
// phases to its region, once per frame, from FrameInput().
#include <cstdint>
#include <functional>

#include "platform/scene.h"

class ScreenInputControllerVesmar;
struct InputState;
struct Touch;

class InputSystemControllerVesmar : public Component {
 public:
  ScreenInputControllerVesmar* rightScreenInput = nullptr;  // authored
  ScreenInputControllerVesmar* leftScreenInput = nullptr;   // authored
  int32_t rightTouchId = -1;  // finger held by the right region, -1 when none
  int32_t leftTouchId = -1;

  // Whether a finger is over a user-interface element that takes it (buttons of the in-match
  // screen); such a touch never steers. Unset: the event system's IsPointerOverUI. The regions
  // and the fire button are therefore no raycast targets.
  static inline std::function<bool(int32_t fingerId)> isPointerOverUI;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // Routes every touch of `input` (list order) to the regions.
  void HandleTouch(const InputState& input);
  // Both regions drop their fingers (each gets OnEndTouch()).
  void ReleaseAll();

 private:
  // True when the touch was taken by this region (claimed or fed).
  static bool Route(const Touch& touch, ScreenInputControllerVesmar* region, int32_t& heldId, bool overUI);
};
