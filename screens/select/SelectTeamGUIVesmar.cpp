/*
 * Builds the role cards from one template and refills them with random seekers and weapons
 * whenever the closed screen opens. The build fixes how many cards each group gets and where the
 * group sits in items, and every later draw relies on that layout. A card press goes through a
 * rewarded video when an ad manager exists, while the random button skips both the video and the
 * cards. Both paths hide the screen first and then hand the role to the match controller. The
 * pop-in animations use this screen as their tween target, so closing can cancel them together.
 */
#include "screens/select/SelectTeamGUIVesmar.h"

#include <algorithm>

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/select/SelectTeamItemControllerVesmar.h"
#include "services/AdManager.h"

HIDEOUT_COMPONENT(SelectTeamGUIVesmar) { SelectTeamGUIVesmar::RegisterFields(type); }

void SelectTeamGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  // The card list and the weapon id lists are left out because SetupRole fills them at run time.
  type.Field("randomRoleButton", &SelectTeamGUIVesmar::randomRoleButton)
      .Field("randomRoleParent", &SelectTeamGUIVesmar::randomRoleParent)
      .Field("scaleUpTrans", &SelectTeamGUIVesmar::scaleUpTrans)
      .Field("timeDelayShowNothanks", &SelectTeamGUIVesmar::timeDelayShowNothanks)
      .Field("itemTemplate", &SelectTeamGUIVesmar::itemTemplate)
      .Field("itemParent", &SelectTeamGUIVesmar::itemParent);
}

namespace {
DataManagerVesmar* Store() { return DataManagerVesmar::Ins(); }

// Removes entries at uniformly random positions until at most `keep` remain.
void Thin(std::vector<int32_t>& ids, size_t keep) {
  while (ids.size() > keep) ids.erase(ids.begin() + Random::Range(0, static_cast<int>(ids.size())));
}
}  // namespace

void SelectTeamGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  if (randomRoleButton) randomRoleButton->onClick.AddListener([this] { OnClickSelectRandomCharacterButton(); });
  SetupRole();
}

// Ids are positions in the store's seeker list. With 6 seekers the list starts as 0 to 5 and two
// random entries are erased, leaving for example 0, 2, 3, 5: no duplicates, still in ascending
// order. Fewer than four seekers are all returned, and without a store the result is empty.
std::vector<int32_t> SelectTeamGUIVesmar::DrawSeekers() const {
  std::vector<int32_t> ids;
  const size_t n = Store() ? Store()->GetListSeekerCharacterData().size() : 0;
  for (size_t i = 0; i < n; ++i) ids.push_back(static_cast<int32_t>(i));
  Thin(ids, MAX_SEEKERS);
  return ids;
}

// Returns -1 when there is no melee weapon. FillCards doesn't meet that value, because SetupRole
// makes no melee card for an empty list.
int32_t SelectTeamGUIVesmar::DrawMelee() const {
  if (meleeWeapon.empty()) return -1;
  return meleeWeapon[static_cast<size_t>(Random::Range(0, static_cast<int>(meleeWeapon.size())))];
}

std::vector<int32_t> SelectTeamGUIVesmar::DrawRanged() const {
  // Thins a copy, so rangeWeapon keeps the full list for the next draw.
  std::vector<int32_t> ids = rangeWeapon;
  Thin(ids, MAX_RANGED);
  return ids;
}

// Returns null when no template is set or the instance lacks the card component; SetupRole then
// stops building. Cards go under itemParent, or under this screen's own transform when that is
// unset.
SelectTeamItemControllerVesmar* SelectTeamGUIVesmar::MakeCard() {
  if (!itemTemplate.IsSet()) return nullptr;
  GameObject* go = GetWorld().Instantiate(itemTemplate, itemParent ? itemParent : transform);
  auto* card = go ? go->GetComponent<SelectTeamItemControllerVesmar>() : nullptr;
  if (!card) {
    Log::Error("[SelectTeam] the card template has no SelectTeamItemControllerVesmar");
    return nullptr;
  }
  return card;
}

void SelectTeamGUIVesmar::SetupRole() {
  // Existing cards mean the build is done. Running it again would add a second set to items and
  // scaleUpTrans.
  if (!items.empty()) return;
  meleeWeapon.clear();
  rangeWeapon.clear();
  if (ListWeaponDataVesmar* weapons = Store() ? Store()->GetListWeaponData() : nullptr)
    for (size_t i = 0; i < weapons->listWeapon.size(); ++i) {
      // A weapon's id is its position in the list, so a null entry is skipped without shifting the
      // ids after it. A list of melee, null, ranged gives melee id 0 and ranged id 2.
      const WeaponDataVesmar* w = weapons->listWeapon[i];
      if (!w) continue;
      (w->IsMeele ? meleeWeapon : rangeWeapon).push_back(static_cast<int32_t>(i));
    }
  // Only the size of this draw is used; it equals the number of seekers capped at MAX_SEEKERS. The
  // ids on the cards come from the separate draw in FillCards.
  seekerCards = DrawSeekers().size();
  meleeCards = meleeWeapon.empty() ? 0 : 1;
  rangedCards = std::min(rangeWeapon.size(), MAX_RANGED);
  // Cards are appended as seekers, then melee, then ranged. FillCards and the ordering below find
  // a card's group purely by its index, so this layout must hold.
  for (size_t i = 0; i < seekerCards + meleeCards + rangedCards; ++i) {
    SelectTeamItemControllerVesmar* card = MakeCard();
    if (!card) break;
    items.push_back(card);
    scaleUpTrans.push_back(card->transform);
  }
  // When card creation stopped early, the counts shrink to what exists, seekers served first. If 8
  // were wanted as 4, 1 and 3 but 6 were made, the counts become 4, 1 and 1. Each subtraction
  // stays at or above zero because the count before it was capped.
  if (items.size() < seekerCards + meleeCards + rangedCards) {
    seekerCards = std::min(seekerCards, items.size());
    meleeCards = std::min(meleeCards, items.size() - seekerCards);
    rangedCards = items.size() - seekerCards - meleeCards;
  }
  FillCards();
  // Hider and Seeker cards alternate, a Hider first; the melee card is the last Hider.
  std::vector<SelectTeamItemControllerVesmar*> hiders(items.begin() + static_cast<long>(seekerCards + meleeCards),
                                                      items.end());
  if (meleeCards) hiders.push_back(items[seekerCards]);
  std::vector<SelectTeamItemControllerVesmar*> order;
  // With 4 seekers S0 to S3, ranged R0 to R2 and melee M, the result is R0 S0 R1 S1 R2 S2 M S3.
  // When one side runs out, the rest of the other side follows on.
  for (size_t i = 0; i < std::max(hiders.size(), seekerCards); ++i) {
    if (i < hiders.size()) order.push_back(hiders[i]);
    if (i < seekerCards) order.push_back(items[i]);
  }
  // Only the order in the hierarchy changes; items keeps its grouped layout.
  for (size_t i = 0; i < order.size(); ++i) order[i]->transform->SetSiblingIndex(static_cast<int>(i));
}

// Writes a fresh draw into the cards without creating or moving any. Without a store the cards
// keep what they showed before.
void SelectTeamGUIVesmar::FillCards() {
  DataManagerVesmar* store = Store();
  if (!store) return;
  auto onClick = [this](TeamNextBot team, int32_t id) { OnClickSelectRoleItem(team, id); };
  const std::vector<int32_t> seekers = DrawSeekers();
  // Bounded by the new draw as well as by the card count, since the store is asked again and may
  // list fewer seekers than when the cards were built.
  for (size_t i = 0; i < seekerCards && i < seekers.size(); ++i) {
    // An id without data still fills the card, with a null picture and an empty name.
    const CharacterDataVesmar* data = store->GetSeekerCharacterData(seekers[i]);
    items[i]->Setup(TeamNextBot::Seeker, seekers[i], data ? data->FullBodyAvatar : nullptr,
                    data ? data->DisplayName : std::string(), onClick);
  }
  if (meleeCards) {
    const int32_t melee = DrawMelee();
    const WeaponDataVesmar* w = store->GetWeaponData(melee);
    items[seekerCards]->Setup(TeamNextBot::Hider, melee, w ? w->Avatar : nullptr, w ? w->DisplayName : std::string(),
                              onClick);
  }
  const std::vector<int32_t> ranged = DrawRanged();
  for (size_t i = 0; i < rangedCards && i < ranged.size(); ++i) {
    const WeaponDataVesmar* w = store->GetWeaponData(ranged[i]);
    // Ranged cards start after the seeker and melee cards: with 4 and 1 of those, the first ranged
    // card is items[5].
    items[seekerCards + meleeCards + i]->Setup(TeamNextBot::Hider, ranged[i], w ? w->Avatar : nullptr,
                                               w ? w->DisplayName : std::string(), onClick);
  }
}

void SelectTeamGUIVesmar::RandomNewRole() { FillCards(); }

void SelectTeamGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  // Read before the base call so that a repeated opening can be told apart. It must not redraw the
  // cards or clear videoPending while the player is choosing.
  const bool wasOpen = isOpenning;
  BaseGUI::Open(initParams, std::move(finish));
  if (wasOpen) return;
  videoPending = false;
  RandomNewRole();
  ScaleUp();
  WaitAndShowNoThanks();
}

void SelectTeamGUIVesmar::Close(std::function<void()> finish) {
  // Cancels the pop-ins and also the pending delay of the random button, which could otherwise
  // start scaling after the screen has closed. Scales left halfway are reset to zero by the next
  // opening.
  Tweens::Kill(this);
  BaseGUI::Close(std::move(finish));
}

// Covers the transforms authored in scaleUpTrans as well as the cards SetupRole added. The tweens
// run on real time, so a changed time scale doesn't stall them.
void SelectTeamGUIVesmar::ScaleUp() {
  for (Transform* t : scaleUpTrans) {
    if (!t) continue;
    t->SetLocalScale(Vector3(0.0f));
    Tweens::To([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, Vector3(1.0f), SCALE_SECONDS)
        .SetUpdate(true)
        .SetTarget(this);
  }
}

// Hides the random button's parent at once and grows it after timeDelayShowNothanks. The delay and
// the tween it starts share this screen as target, so Close can stop either stage.
void SelectTeamGUIVesmar::WaitAndShowNoThanks() {
  if (!randomRoleParent) return;
  Transform* parent = randomRoleParent;
  parent->SetLocalScale(Vector3(0.0f));
  Tweens::DelayedCall(timeDelayShowNothanks, [this, parent] {
    Tweens::To([parent] { return parent->LocalScale(); }, [parent](Vector3 s) { parent->SetLocalScale(s); },
               Vector3(1.0f), SCALE_SECONDS)
        .SetUpdate(true)
        .SetTarget(this);
  }).SetUpdate(true).SetTarget(this);
}

void SelectTeamGUIVesmar::OnClickSelectRoleItem(TeamNextBot team, int32_t id) {
  if (!isOpenning || videoPending) return;
  AdManager* ads = AdManager::Ins();
  // Without an ad manager the card is granted directly.
  if (!ads) return OnChooseRole(team, id);
  // Set before the request, so the flag is already up if the callback runs straight away. Until
  // the callback clears it, further card and random presses are ignored.
  videoPending = true;
  ads->ShowRewardedVideo("select_specific_roel", [this, team, id](bool earned) {
    videoPending = false;
    // The role is applied only for an earned reward and only if the selection is still open.
    if (earned && isOpenning) OnChooseRole(team, id);
  });
}

// The meaning of id depends on team: a weapon id for a Hider, a seeker id for a Seeker. The
// screens are hidden even when the store or controller is missing; in that case no role is set.
void SelectTeamGUIVesmar::OnChooseRole(TeamNextBot team, int32_t id) {
  DataManagerVesmar* store = Store();
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  Finish();
  if (!store || !controller) return;
  if (team == TeamNextBot::Hider) controller->ChooseHiderRole(store->GetWeaponData(id), GameModeNextBot::Normal);
  else controller->ChooseSeekerRole(store->GetSeekerCharacterData(id), GameModeNextBot::Normal);
}

void SelectTeamGUIVesmar::OnClickSelectRandomCharacterButton() {
  // Not before it has popped in: a hidden button is not a choice.
  if (!isOpenning || videoPending || (randomRoleParent && randomRoleParent->LocalScale().x < 0.5f)) return;
  OnSelectRandomRole();
}

void SelectTeamGUIVesmar::OnSelectRandomRole() {
  DataManagerVesmar* store = Store();
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  // The range excludes its upper end, so this gives 0 or 1 and each team has an even chance. The
  // role is then drawn from the store, not from the cards on display.
  const bool hider = Random::Range(0, 2) == 1;
  Finish();
  if (!store || !controller) return;
  if (hider) controller->ChooseHiderRole(store->GetRandomWeaponData(false), GameModeNextBot::Normal);
  else controller->ChooseSeekerRole(store->GetRandomSeekerCharacterData(GameModeNextBot::Normal), GameModeNextBot::Normal);
}

// Hides this screen by its object name through the screen controller, or closes it directly when
// there is no controller.
void SelectTeamGUIVesmar::Finish() {
  GUIController* screens = GUIController::Ins();
  if (!screens) return Close();
  screens->HideGUI(gameObject->name);
  // Opened over the home screen, the match is played on the map behind it.
  if (BaseGUI* home = screens->GetGUI(GUINamesVesmar::Home); home && home->isOpenning)
    screens->HideGUI(GUINamesVesmar::Home);
}
