#pragma once
// Frame time. Game time is scaled by the time scale and stops at 0; real time does not.
// During FixedUpdate, DeltaTime() answers the fixed delta.
class Time {
 public:
  static float DeltaTime();          // game seconds of this frame (or of this fixed step)
  static float UnscaledDeltaTime();  // real seconds of this frame
  static float FixedDeltaTime();     // the fixed step, 1/60 s by default
  static void SetFixedDeltaTime(float seconds);
  static float TimeScale();
  static void SetTimeScale(float scale);  // 0 pauses game time; negative values are taken as 0
  static double GameTime();          // game seconds since start
  static double UnscaledTime();      // real seconds since start (advanced by frames)
  static long FrameCount();
  static bool InFixedStep();

  // Advanced by the world only.
  static void BeginFrame(float realDelta);
  static void BeginFixedStep();
  static void EndFixedStep();
  static void Reset();
};
