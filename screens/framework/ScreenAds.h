#pragma once
// The advertising the screens ask for (rewarded videos, interstitials), in one place: through
// AdManager when it exists. Tests install a stand-in network that fills or does not.
#include <functional>
#include <string>

class ScreenAds {
 public:
  using Rewarded = std::function<void(const std::string& placement, std::function<void(bool watched)> done)>;
  using Full = std::function<void(const std::string& placement, std::function<void()> closed)>;

  // Whether there is an advertising component to ask (AdManager, or a stand-in).
  static bool Available();
  // `done(true)` only when the video was watched to the end. Without a component: nothing runs.
  static void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done);
  // `closed` once the interstitial has closed (or none was shown). Without a component: nothing.
  static void ShowFull(const std::string& placement, std::function<void()> closed);
  // Replaces AdManager for the screens (tests); empty functions put AdManager back.
  static void SetStandIn(Rewarded rewarded, Full full);
};
