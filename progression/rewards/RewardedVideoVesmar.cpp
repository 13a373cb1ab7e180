/*
 * Sends a rewarded-video request to the installed gateway, else to the ad manager, else answers
 * "watched" on the spot; the three routes share one wrapper that runs onWatched only for a true
 * answer.
 */
#include "progression/rewards/RewardedVideoVesmar.h"

#include "services/AdManager.h"

namespace RewardedVideoVesmar {
namespace {
Gateway& Installed() {
  static Gateway gateway;
  return gateway;
}
}  // namespace

void Show(const std::string& placement, std::function<void()> onWatched) {
  auto done = [onWatched = std::move(onWatched)](bool watched) {
    if (watched && onWatched) onWatched();
  };
  if (Installed()) {
    Installed()(placement, std::move(done));
    return;
  }
  if (AdManager* ads = AdManager::Ins()) {
    ads->ShowRewardedVideo(placement, std::move(done));
    return;
  }
  done(true);
}

void SetGateway(Gateway gateway) { Installed() = std::move(gateway); }
}  // namespace RewardedVideoVesmar
