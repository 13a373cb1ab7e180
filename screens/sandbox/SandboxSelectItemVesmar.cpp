/*
 * Fills one cell of the look picker and reports presses on it. Setup stores the look and the
 * owner's callback, then draws the picture, the name and the selection state; it can be called
 * again to reuse the cell for another look. A press marks the cell itself, and clearing the mark
 * on the previous cell is left to the callback.
 */
#include "screens/sandbox/SandboxSelectItemVesmar.h"

#include "match/input/RemoteSwitchesVesmar.h"
#include "platform/component_registry.h"
#include "progression/data/CharacterDataVesmar.h"

HIDEOUT_COMPONENT(SandboxSelectItemVesmar) { SandboxSelectItemVesmar::RegisterFields(type); }

void SandboxSelectItemVesmar::RegisterFields(ComponentType& type) {
  type.Field("button", &SandboxSelectItemVesmar::button)
      .Field("icon", &SandboxSelectItemVesmar::icon)
      .Field("buttonBg", &SandboxSelectItemVesmar::buttonBg)
      .Field("nameText", &SandboxSelectItemVesmar::nameText)
      .Field("buttonBgSprite", &SandboxSelectItemVesmar::buttonBgSprite);
}

void SandboxSelectItemVesmar::Awake() {
  if (button) button->onClick.AddListener([this] { OnButtonClick(); });
}

void SandboxSelectItemVesmar::Setup(CharacterDataVesmar* look, std::function<void(SandboxSelectItemVesmar*)> onClick,
                                    bool isSelected) {
  data = look;
  onItemClick = std::move(onClick);
  if (icon && look) {
    // The switch chooses the preferred picture. If that one is missing the other stands in: with
    // the switch off and no NewAvatar, FullBodyAvatar is shown. With neither, the icon gets a null
    // sprite.
    const ImagePtr& face = RemoteSwitchesVesmar::Get(RemoteSwitchesVesmar::MAIN_AVATAR) ? look->FullBodyAvatar
                                                                                          : look->NewAvatar;
    const ImagePtr& shown = face ? face : (look->FullBodyAvatar ? look->FullBodyAvatar : look->NewAvatar);
    icon->SetSprite(shown ? MakeSprite(shown) : nullptr);
    icon->preserveAspect = true;
  }
  if (nameText) nameText->SetText(look ? look->DisplayName : std::string());
  SetSelectState(isSelected);
}

void SandboxSelectItemVesmar::SetSelectState(bool isSelected) {
  if (!buttonBg) return;
  // The index is checked against the list, so a missing or null sprite leaves the background image
  // as it is.
  const size_t i = isSelected ? 1 : 0;
  if (i < buttonBgSprite.size() && buttonBgSprite[i]) buttonBg->SetSprite(buttonBgSprite[i]);
  // Without authored sprites the selection still shows, as a tint.
  if (buttonBgSprite.size() < 2) buttonBg->SetColor(isSelected ? Color(1.0f, 0.83f, 0.29f, 1) : Color(0.23f, 0.31f, 0.5f, 1));
}

void SandboxSelectItemVesmar::OnButtonClick() {
  SetSelectState(true);
  if (onItemClick) onItemClick(this);
}
