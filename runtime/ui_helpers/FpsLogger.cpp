/*
 * Counts frames until a second of game time has passed, then publishes the count and starts again.
 * While the readout is off, frames are not counted and the text is kept empty.
 */
#include "runtime/ui_helpers/FpsLogger.h"

#include "platform/component_registry.h"
#include "platform/time.h"
#include "platform/ui.h"

bool FpsLogger::Tick(double gameTime) {
  if (!showFps) {
    shown_.clear();
    if (fpsText) fpsText->text.clear();
    return false;
  }
  if (!started_) {
    // The first second starts with the first frame counted.
    started_ = true;
    nextTime = static_cast<float>(gameTime) + 1.0f;
  }
  ++fpsCount;
  if (gameTime < nextTime) return false;
  // Measured from this frame, not from the old deadline, so a long stall closes one period instead
  // of several in a row.
  nextTime = static_cast<float>(gameTime) + 1.0f;
  ++timeCalculate;
  totalFps += fpsCount;
  // Whole-number division: seconds of 60 and 55 frames average 115 / 2 = 57.
  avarageFps = totalFps / timeCalculate;
  shown_ = "FPS: " + std::to_string(fpsCount);
  if (showAvarage) shown_ += "\nAvarage: " + std::to_string(avarageFps);
  shownColor_ = fpsCount >= goodFps ? goodFpsColor : badFpsColor;
  fpsCount = 0;
  if (fpsText) {
    fpsText->text = shown_;
    fpsText->color = shownColor_;
  }
  return true;
}

void FpsLogger::Update() { Tick(Time::GameTime()); }

HIDEOUT_COMPONENT(FpsLogger) {
  type.Field("showFps", &FpsLogger::showFps);
  type.Field("showAvarage", &FpsLogger::showAvarage);
  type.Field("fpsText", &FpsLogger::fpsText);
  type.Field("goodFpsColor", &FpsLogger::goodFpsColor);
  type.Field("badFpsColor", &FpsLogger::badFpsColor);
  type.Field("goodFps", &FpsLogger::goodFps);
}
