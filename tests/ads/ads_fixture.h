#pragma once
// A fresh world on the headless clock (1/60 s frames) with the house ad network on the game's
// own templates and cards, an in-memory preference store, a manual wall clock and the log lines
// kept. Networks are set per test (`UseNetwork`), so a test picks latency, fill and lengths.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "services/AnalyticsEvent.h"

namespace ads_test {

inline HouseAdSettings QuickSettings() {
  HouseAdSettings s;
  s.latencySeconds = 0.5;
  s.fillPercent = 100;
  s.skipDelaySeconds = 3;
  s.videoSeconds = 5;
  return s;
}

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Time::Reset();
    Time::SetTimeScale(1);
    AnalyticsService::Clear();
    SetPreferences(CreateMemoryPreferences());
    auto clock = std::make_unique<ManualWallClock>(std::chrono::system_clock::time_point(std::chrono::hours(500000)));
    wallClock = clock.get();
    SetWallClock(std::move(clock));
    Log::SetSink([this](LogLevel level, const std::string& line) {
      lines.push_back(line);
      if (level == LogLevel::Error) errors.push_back(line);
    });
    UseNetwork(QuickSettings());
  }
  void TearDown() override {
    ResetWorld();
    SetAdNetwork(nullptr);
    Log::SetSink(nullptr);
    SetWallClock(nullptr);
    SetPreferences(nullptr);
    Time::SetTimeScale(1);
  }

  void UseNetwork(HouseAdSettings settings) { SetAdNetwork(CreateHouseAdNetwork(std::move(settings))); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) GetWorld().Step(1.0f / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Steps until `done` holds, at most `seconds`; answers whether it did.
  template <class F> bool Until(F done, double seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
    return done();
  }

  // A button of the full-screen ad by its path below the card ("CloseButton",
  // "Confirm/Box/LeaveButton"); null when the ad or the button is not there.
  Button* AdButton(const std::string& path) const {
    GameObject* view = GetWorld().Find("HouseAd");
    Transform* t = view ? view->transform->Find("Card/" + path) : nullptr;
    return t && t->gameObject->ActiveInHierarchy() ? t->gameObject->GetComponent<Button>() : nullptr;
  }
  bool Press(const std::string& path) {
    Button* b = AdButton(path);
    if (!b || !b->IsInteractable()) return false;
    b->Press();
    return true;
  }

  ManualWallClock* wallClock = nullptr;
  std::vector<std::string> lines, errors;
};

}  // namespace ads_test
