/*
 * Keeps the count of hiders and seekers and shows it as two numbers, a fill bar and a row of
 * seeker pictures. SetUp takes the starting rosters and sets everything at once. After that the
 * roster event, subscribed to in Awake, passes changes to UpdateCharacterNum, which adjusts a
 * count and slides the bar. The counts are static, so they outlive the component and hold their
 * last values until the next SetUp.
 */
#include "match/gui/GameStatusBarVesmar.h"

#include <string>

#include "characters/base/CharacterVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/ui.h"
#include "progression/data/CharacterDataVesmar.h"
#include "services/RemoteConfigManager.h"

void GameStatusBarVesmar::Awake() {
  // The callback captures this, so the returned id must be kept for OnDestroy to take it off
  // again.
  subscription = GameCharactersControllerVesmar::UpdateCharacterNum.Add(
      [this](CharacterVesmar* c, TeamNextBot team, int delta) { UpdateCharacterNum(c, team, delta); });
}
void GameStatusBarVesmar::OnDestroy() {
  GameCharactersControllerVesmar::UpdateCharacterNum.Remove(subscription);
  currentTween.Kill();
}
float GameStatusBarVesmar::Ratio() const {
  const float total = static_cast<float>(numOfSeeker + numOfHider);
  // The hiders' share: 3 hiders and 1 seeker give about 0.75. With nobody counted the bar is full,
  // which also avoids dividing by zero.
  return total > 0 ? (numOfHider + 0.0001f) / total : 1.0f;
}
void GameStatusBarVesmar::ShowCounts() {
  if (numOfHiderText) numOfHiderText->SetText(std::to_string(numOfHider));
  if (numOfSeekerText) numOfSeekerText->SetText(std::to_string(numOfSeeker));
}
void GameStatusBarVesmar::SetUp(const std::vector<CharacterVesmar*>& hiders, const std::vector<CharacterVesmar*>& seekers) {
  numOfHider = static_cast<int32_t>(hiders.size());
  numOfSeeker = static_cast<int32_t>(seekers.size());
  ShowCounts();
  // A tween still running would overwrite the fill set on the next line.
  currentTween.Kill();
  if (progressBar) progressBar->SetFillAmount(Ratio());
  const bool fullBody = RemoteConfigManager::ReadBool(6, true);
  for (size_t i = 0; i < seekerAvatarImages.size(); ++i) {
    Image* avatar = seekerAvatarImages[i];
    if (!avatar) continue;
    // Slot i belongs to seekers[i]; slots past the end of the roster are hidden.
    const bool shown = i < seekers.size();
    avatar->gameObject->SetActive(shown);
    if (!shown || !seekers[i]) continue;
    if (const CharacterDataVesmar* data = seekers[i]->CurrentData()) {
      const ImagePtr& picture = fullBody ? data->FullBodyAvatar : data->NewAvatar;
      if (picture) avatar->SetSprite(MakeSprite(picture));
    }
  }
}
void GameStatusBarVesmar::UpdateCharacterNum(CharacterVesmar* character, TeamNextBot team, int delta) {
  // Any team other than Hider lands in the seeker count.
  if (team == TeamNextBot::Hider) numOfHider += delta;
  else numOfSeeker += delta;
  ShowCounts();
  if (team == TeamNextBot::Seeker && delta < 0 && character) {
    // The picture is found by CreateIndex, so that index has to follow the roster order given to
    // SetUp.
    const int index = character->CreateIndex();
    if (index >= 0 && static_cast<size_t>(index) < seekerAvatarImages.size() && seekerAvatarImages[index])
      seekerAvatarImages[index]->gameObject->SetActive(false);
  }
  currentTween.Kill();
  if (progressBar) {
    Image* bar = progressBar;
    // Starts from the fill now on screen, so a change in mid-slide carries on without a jump.
    currentTween = Tweens::To([bar] { return bar->fillAmount; }, [bar](float v) { bar->SetFillAmount(v); }, Ratio(),
                              timeDoProgress)
                       .SetTarget(this);
  }
}

HIDEOUT_COMPONENT(GameStatusBarVesmar) {
  type.Field("progressBar", &GameStatusBarVesmar::progressBar)
      .Field("timeDoProgress", &GameStatusBarVesmar::timeDoProgress)
      .Field("seekerAvatarImages", &GameStatusBarVesmar::seekerAvatarImages)
      .Field("numOfSeekerText", &GameStatusBarVesmar::numOfSeekerText)
      .Field("numOfHiderText", &GameStatusBarVesmar::numOfHiderText);
}
