#pragma once
// Slides a screen's content in from an edge of the device screen when it opens and out to an
// edge when it closes, on unscaled time (so it plays while the game is paused).
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/tween.h"
#include "screens/framework/GUIAnim.h"

class RectTransform;

enum class SlideAnimDirection : int { Left = 0, Right = 1, Up = 2, Down = 3 };

class SlideAnim : public GUIAnim {
 public:
  SlideAnimDirection openDirection = SlideAnimDirection::Down;   // edge the content comes in from
  SlideAnimDirection closeDirection = SlideAnimDirection::Down;  // edge the content leaves to
  Ease openEase = Ease::OutBack;
  Ease closeEase = Ease::InBack;
  RectTransform* rootMotion = nullptr;  // the moving content
  float timeMove = 0.5f;                // seconds per move
  Vector3 rootAnchorPosition{0, 0, 0};  // the content's resting anchored position, taken when created
                                        // (or at the first move, for a screen closed before it was shown)

  void Open(std::function<void()> finish) override;
  void Close(std::function<void()> finish) override;
  // Off-screen anchored position of an edge: (-w, 0), (w, 0), (0, h), (0, -h) in device pixels;
  // any other value counts as Down.
  Vector2 GetPosition(SlideAnimDirection direction) const;

  SlideAnim();
  void Awake() override;
  void OnDestroy() override;

 private:
  // Tween identifier: unique per component instance.
  const std::string& TweenId() const { return tweenId; }
  std::string tweenId;
  void Move(Vector2 from, Vector2 to, Ease ease, std::function<void()> finish);
  void CaptureRest();
  bool restCaptured = false;
};
