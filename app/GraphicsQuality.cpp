/*
 * Settles the shadow quality from a forced choice, the stored setting or a measurement, in that
 * order. Start decides at once or opens a measurement, which then lives on the frame times passed
 * to FrameDrawn until it has its samples and closes itself.
 */
#include "app/GraphicsQuality.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/render_components.h"

void GraphicsQuality::Apply(int quality, bool store) {
  SceneRenderer::SetShadowQuality(quality);
  if (store) Preferences().SetInt(KEY, quality);
}

void GraphicsQuality::Start(int forced) {
  probing = false;
  if (forced == LOW || forced == HIGH) return Apply(forced, true);
  if (Preferences().HasKey(KEY)) {
    const int stored = Preferences().GetInt(KEY, HIGH);
    if (stored == LOW || stored == HIGH) return Apply(stored, false);
    Log::Warning("[Graphics] stored quality " + std::to_string(stored) + " is neither 0 nor 1; measuring again");
  }
  // Not stored yet, so a run that ends during the probe measures again next time.
  Apply(HIGH, false);
  probing = true;
  skipped = 0;
  samples.clear();
}

void GraphicsQuality::FrameDrawn(float seconds) {
  if (!probing) return;
  if (skipped < PROBE_SKIP) {
    ++skipped;
    return;
  }
  samples.push_back(seconds);
  if (static_cast<int>(samples.size()) < PROBE_FRAMES) return;
  // Only the middle element, the 61st smallest of 120, is put in place; a few long hitches barely
  // move it. A 25 ms median exceeds 1/45 s (about 22.2 ms) and picks low.
  std::nth_element(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 2), samples.end());
  probed = samples[samples.size() / 2];
  probing = false;
  const int choice = probed > SLOW_FRAME ? LOW : HIGH;
  char line[128];
  std::snprintf(line, sizeof line, "[Graphics] first frames took %.1f ms (median); quality %s", probed * 1000.0f,
                choice == HIGH ? "high" : "low");
  Log::Info(line);
  Apply(choice, true);
}
