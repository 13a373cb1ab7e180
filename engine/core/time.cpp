/*
 * Holds the frame clock: BeginFrame advances scaled and unscaled time, and the fixed-step flag
 * changes what DeltaTime reports.
 */
#include "platform/time.h"

#include <algorithm>

namespace {
float g_delta = 0;
float g_unscaledDelta = 0;
float g_fixedDelta = 1.0f / 60.0f;
float g_scale = 1;
double g_time = 0;
double g_unscaled = 0;
long g_frames = 0;
bool g_inFixed = false;
}  // namespace

// In a fixed step this is the full step or, at scale 0, zero. A scale of 0.5 does not shorten it;
// the world gathers scaled time and so runs fewer steps.
float Time::DeltaTime() { return g_inFixed ? g_fixedDelta * (g_scale > 0 ? 1.0f : 0.0f) : g_delta; }
float Time::UnscaledDeltaTime() { return g_unscaledDelta; }
float Time::FixedDeltaTime() { return g_fixedDelta; }
// The floor keeps the step above zero, since the world's catch-up loop subtracts it each round.
void Time::SetFixedDeltaTime(float seconds) { g_fixedDelta = std::max(1e-4f, seconds); }
float Time::TimeScale() { return g_scale; }
void Time::SetTimeScale(float scale) { g_scale = std::max(0.0f, scale); }
double Time::GameTime() { return g_time; }
double Time::UnscaledTime() { return g_unscaled; }
long Time::FrameCount() { return g_frames; }
bool Time::InFixedStep() { return g_inFixed; }

void Time::BeginFrame(float realDelta) {
  realDelta = std::max(0.0f, realDelta);
  g_unscaledDelta = realDelta;
  g_delta = realDelta * g_scale;
  g_time += g_delta;
  g_unscaled += realDelta;
  ++g_frames;
}
void Time::BeginFixedStep() { g_inFixed = true; }
void Time::EndFixedStep() { g_inFixed = false; }
// The fixed step length is a setting and survives the reset.
void Time::Reset() {
  g_delta = g_unscaledDelta = 0;
  g_scale = 1;
  g_time = g_unscaled = 0;
  g_frames = 0;
  g_inFixed = false;
}
