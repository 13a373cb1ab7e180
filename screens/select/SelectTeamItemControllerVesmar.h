#pragma once
// One role card of the team selection: a seeker monster or a Hider weapon.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "match/vocabulary/Vocabulary.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/ui.h"

class ComponentType;

class SelectTeamItemControllerVesmar : public Component {
 public:
  Image* icon = nullptr;
  Image* box = nullptr;
  Text* nameText = nullptr;
  Text* teamText = nullptr;              // optional: "HIDER" or "SEEKER"
  Button* button = nullptr;
  std::vector<SpritePtr> boxSprites;     // [0] Hider card, [1] Seeker card
  std::vector<Color> boxColors;          // tints of the box: [0] Hider, [1] Seeker
  TeamNextBot team = TeamNextBot::Hider;
  int32_t characterId = 0;               // seeker id or weapon id
  std::function<void(TeamNextBot, int32_t)> onButtonClick;

  void Setup(TeamNextBot team, int32_t id, const ImagePtr& picture, const std::string& name,
             std::function<void(TeamNextBot, int32_t)> onClick);
  void Start() override;
  void OnButtonClick();

  static void RegisterFields(ComponentType& type);

 private:
  bool wired = false;
};
