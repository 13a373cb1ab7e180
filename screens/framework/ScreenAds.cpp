#include "screens/framework/ScreenAds.h"

#include "services/AdManager.h"

namespace {
// Starts as an empty std::function, which tests false; that is how the calls below fall through to
// AdManager.
ScreenAds::Rewarded& StandInRewarded() {
  static ScreenAds::Rewarded fn;
  return fn;
}
ScreenAds::Full& StandInFull() {
  static ScreenAds::Full fn;
  return fn;
}
}  // namespace

bool ScreenAds::Available() { return StandInRewarded() || StandInFull() || AdManager::Ins(); }

void ScreenAds::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done) {
  if (StandInRewarded()) StandInRewarded()(placement, std::move(done));
  else if (AdManager* ads = AdManager::Ins()) ads->ShowRewardedVideo(placement, std::move(done));
}

void ScreenAds::ShowFull(const std::string& placement, std::function<void()> closed) {
  if (StandInFull()) StandInFull()(placement, std::move(closed));
  else if (AdManager* ads = AdManager::Ins()) ads->ShowFull(placement, std::move(closed));
}

void ScreenAds::SetStandIn(Rewarded rewarded, Full full) {
  StandInRewarded() = std::move(rewarded);
  StandInFull() = std::move(full);
}
