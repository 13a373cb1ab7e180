#pragma once
// One cell of the sandbox look picker: a seeker look (or a look made from the player's picture).
#include <functional>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class CharacterDataVesmar;
class ComponentType;
class Text;

class SandboxSelectItemVesmar : public Component {
 public:
  Button* button = nullptr;
  Image* icon = nullptr;
  Image* buttonBg = nullptr;
  Text* nameText = nullptr;                 // optional: the look's name
  std::vector<SpritePtr> buttonBgSprite;    // [0] not selected, [1] selected
  CharacterDataVesmar* data = nullptr;
  std::function<void(SandboxSelectItemVesmar*)> onItemClick;

  void Awake() override;
  void Setup(CharacterDataVesmar* look, std::function<void(SandboxSelectItemVesmar*)> onClick, bool isSelected);
  void SetSelectState(bool isSelected);
  void OnButtonClick();
  CharacterDataVesmar* GetData() const { return data; }

  static void RegisterFields(ComponentType& type);
};
