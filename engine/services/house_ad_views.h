#pragma once
// The widgets of the house network's full-screen card and banner strip, as their templates
// under resources/GUI/ name them; the network fills them and listens to their buttons.
#include <string>

#include "platform/scene.h"

class Button;
class Image;
class RectTransform;
class Text;

class HouseAdView : public Component {
 public:
  Text* kindText = nullptr;
  Image* picture = nullptr;
  Text* titleText = nullptr;
  Text* bodyText = nullptr;
  Button* actionButton = nullptr;
  Text* actionLabel = nullptr;
  GameObject* progressGroup = nullptr;
  Image* progressFill = nullptr;
  Text* statusText = nullptr;
  Button* closeButton = nullptr;
  Text* closeLabel = nullptr;
  GameObject* confirmGroup = nullptr;
  Button* keepButton = nullptr;
  Button* leaveButton = nullptr;
  // Texts by format and state ("{s}": whole seconds left).
  std::string kindInterstitial = "SPONSORED";
  std::string kindRewarded = "REWARDED VIDEO";
  std::string kindAppOpen = "WELCOME BACK";
  std::string statusReward = "Reward in {s} s";
  std::string statusEarned = "Reward earned!";
  std::string statusSkip = "You can close this in {s} s";
};

class HouseBannerView : public Component {
 public:
  RectTransform* strip = nullptr;
  Image* background = nullptr;
  Image* icon = nullptr;
  Text* titleText = nullptr;
  Text* bodyText = nullptr;
  Text* actionLabel = nullptr;
  Button* button = nullptr;
};
