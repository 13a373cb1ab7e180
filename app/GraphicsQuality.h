#pragma once
// The window's graphics quality: high (the sun casts shadows) or low (none). Kept in the
// settings under GRAPHICS_QUALITY; on the first run it is chosen from how fast the first frames
// of the game are drawn.
#include <vector>

class GraphicsQuality {
 public:
  static constexpr const char* KEY = "GRAPHICS_QUALITY";
  static constexpr int LOW = 0, HIGH = 1;
  static constexpr int PROBE_SKIP = 60;      // frames of start-up not measured
  static constexpr int PROBE_FRAMES = 120;   // frames measured
  static constexpr float SLOW_FRAME = 1.0f / 45;  // a median slower than this picks low

  // Applies `forced` (and stores it) when it is LOW or HIGH; else the stored setting; with none
  // stored (or one out of range, with one log line) the probe starts at high.
  void Start(int forced);
  // One frame drawn in `seconds`: measured while the probe runs, which then stores its choice.
  void FrameDrawn(float seconds);
  bool Probing() const { return probing; }
  // The median of the measured frames (0 before the probe ends).
  float ProbedFrame() const { return probed; }

 private:
  void Apply(int quality, bool store);
  bool probing = false;
  int skipped = 0;
  float probed = 0;
  std::vector<float> samples;
};
