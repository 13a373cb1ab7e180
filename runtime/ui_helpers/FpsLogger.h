#pragma once
// Development frame-rate readout: once per second of game time, "FPS: " and the frames counted,
// green at or above goodFps and red below; optionally the average of all seconds so far.
#include <string>

#include "platform/math.h"
#include "platform/scene.h"

class Text;

class FpsLogger : public Component {
 public:
  bool showFps = true;
  bool showAvarage = false;
  Text* fpsText = nullptr;
  Color goodFpsColor{0, 1, 0, 1};
  Color badFpsColor{1, 0, 0, 1};
  int goodFps = 55;
  int avarageFps = 0;
  int fpsCount = 0;
  float nextTime = 0;
  int timeCalculate = 0;  // seconds counted so far
  int totalFps = 0;

  void Update() override;
  // Counts one frame of `gameTime` seconds; returns true when a second closed and the text changed.
  bool Tick(double gameTime);
  // What the text shows now, and its colour.
  const std::string& Shown() const { return shown_; }
  Color ShownColor() const { return shownColor_; }

 private:
  bool started_ = false;
  std::string shown_;
  Color shownColor_{1, 1, 1, 1};
};
