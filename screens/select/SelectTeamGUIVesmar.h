#pragma once
// The team selection: up to four seeker monsters and four Hider weapons (one melee, up to three
// ranged). A specific card costs a rewarded video; the random-role button, which pops in after a
// delay, is free. The choice sets up the match on the loaded map.
#include <cstdint>
#include <vector>

#include "match/vocabulary/Vocabulary.h"
#include "platform/scene.h"
#include "screens/framework/BaseGUI.h"

class Button;
class SelectTeamItemControllerVesmar;

class SelectTeamGUIVesmar : public BaseGUI {
 public:
  static constexpr size_t MAX_SEEKERS = 4;
  static constexpr size_t MAX_RANGED = 3;
  static constexpr float SCALE_SECONDS = 0.5f;

  Button* randomRoleButton = nullptr;
  Transform* randomRoleParent = nullptr;       // scaled in after the delay
  std::vector<Transform*> scaleUpTrans;        // popped in on open
  float timeDelayShowNothanks = 2;             // seconds of real time
  Prefab itemTemplate;                         // the card
  Transform* itemParent = nullptr;             // the grid
  std::vector<SelectTeamItemControllerVesmar*> items;
  std::vector<int32_t> meleeWeapon, rangeWeapon;  // weapon ids, in id order

  void SetUp() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;
  // Builds the cards (once).
  void SetupRole();
  // New draws into the existing cards.
  void RandomNewRole();
  void OnClickSelectRoleItem(TeamNextBot team, int32_t id);
  void OnChooseRole(TeamNextBot team, int32_t id);
  void OnClickSelectRandomCharacterButton();
  void OnSelectRandomRole();
  // A video for a card is being shown.
  bool VideoPending() const { return videoPending; }

  static void RegisterFields(ComponentType& type);

 private:
  std::vector<int32_t> DrawSeekers() const;
  int32_t DrawMelee() const;
  std::vector<int32_t> DrawRanged() const;
  void FillCards();
  SelectTeamItemControllerVesmar* MakeCard();
  void ScaleUp();
  void WaitAndShowNoThanks();
  void Finish();
  size_t seekerCards = 0, meleeCards = 0, rangedCards = 0;
  bool videoPending = false;
};
