/*
 * Shows one selectable role and reports a press together with the team and id it currently holds.
 * The owner refills the same card through Setup as often as it likes, while the button listener is
 * attached once and reads the stored values at press time.
 */
#include "screens/select/SelectTeamItemControllerVesmar.h"

#include "platform/component_registry.h"
#include "screens/offers/OfferCommon.h"

HIDEOUT_COMPONENT(SelectTeamItemControllerVesmar) { SelectTeamItemControllerVesmar::RegisterFields(type); }

void SelectTeamItemControllerVesmar::RegisterFields(ComponentType& type) {
  type.Field("icon", &SelectTeamItemControllerVesmar::icon)
      .Field("box", &SelectTeamItemControllerVesmar::box)
      .Field("nameText", &SelectTeamItemControllerVesmar::nameText)
      .Field("teamText", &SelectTeamItemControllerVesmar::teamText)
      .Field("button", &SelectTeamItemControllerVesmar::button)
      .Field("boxSprites", &SelectTeamItemControllerVesmar::boxSprites)
      .Field("boxColors", &SelectTeamItemControllerVesmar::boxColors);
}

// Overwrites everything a previous fill left, including the click handler. The optional widgets
// may each be missing.
void SelectTeamItemControllerVesmar::Setup(TeamNextBot cardTeam, int32_t id, const ImagePtr& picture,
                                           const std::string& name,
                                           std::function<void(TeamNextBot, int32_t)> onClick) {
  Start();  // wired before its first frame too: a card is pressed as soon as it is shown
  team = cardTeam;
  characterId = id;
  onButtonClick = std::move(onClick);
  // Index into boxSprites and boxColors: 0 for a Hider, 1 for any other team. The role reveal
  // screen orders its arrays the other way round, so the two sets can't be swapped.
  const size_t look = team == TeamNextBot::Hider ? 0 : 1;
  if (box) {
    // A missing or null sprite leaves the box with the sprite it already had, and the tint is
    // applied independently of it.
    if (look < boxSprites.size() && boxSprites[look]) box->SetSprite(boxSprites[look]);
    if (look < boxColors.size()) box->SetColor(boxColors[look]);
  }
  if (icon) offers::ShowPicture(icon, picture);
  if (nameText) nameText->SetText(name);
  if (teamText) teamText->SetText(team == TeamNextBot::Hider ? "HIDER" : "SEEKER");
}

void SelectTeamItemControllerVesmar::Start() {
  // Runs from Setup on every refill as well as from the component start. The wired flag keeps a
  // single listener, so one press doesn't report the choice several times. With no button the flag
  // stays false and a later call can still attach it.
  if (button && !wired) {
    wired = true;
    button->onClick.AddListener([this] { OnButtonClick(); });
  }
}

void SelectTeamItemControllerVesmar::OnButtonClick() {
  // A card that has not been set up has no handler, and its press does nothing.
  if (onButtonClick) onButtonClick(team, characterId);
}
