#pragma once
// The rewarded video the reward screens offer: through the ad manager when it exists, else the
// reward is given at once. A video not watched to its end gives nothing.
#include <functional>
#include <string>

namespace RewardedVideoVesmar {
// Shows the video at `placement`; `onWatched` runs once when it was watched to its end.
void Show(const std::string& placement, std::function<void()> onWatched);

// What answers instead of the ad manager (tests: a fake answering watched or not); empty restores
// the ad manager.
using Gateway = std::function<void(const std::string& placement, std::function<void(bool watched)> done)>;
void SetGateway(Gateway gateway);
}  // namespace RewardedVideoVesmar
