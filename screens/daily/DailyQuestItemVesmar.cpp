/*
 * Fills one quest row and keeps its texts, bar and buttons matched to the quest data. SetData
 * binds the quest and writes the fixed texts; ResetStates redraws the parts that change.
 * ResetStates runs again after a claim, when the owning screen opens and on a progress event with
 * the same quest ID, from Start until OnDestroy removes the listener.
 */
#include "screens/daily/DailyQuestItemVesmar.h"

#include <string>

#include "platform/component_registry.h"
#include "platform/ui.h"
#include "progression/data/DailyQuestDataVesmar.h"

HIDEOUT_COMPONENT(DailyQuestItemVesmar) { DailyQuestItemVesmar::RegisterFields(type); }

void DailyQuestItemVesmar::RegisterFields(ComponentType& type) {
  type.Field("titleText", &DailyQuestItemVesmar::titleText);
  type.Field("valueText", &DailyQuestItemVesmar::valueText);
  type.Field("progressText", &DailyQuestItemVesmar::progressText);
  type.Field("goButton", &DailyQuestItemVesmar::goButton);
  type.Field("claimButton", &DailyQuestItemVesmar::claimButton);
  type.Field("progressImage", &DailyQuestItemVesmar::progressImage);
  type.Field("claimedGroup", &DailyQuestItemVesmar::claimedGroup);
}

void DailyQuestItemVesmar::SetData(DailyQuestDataVesmar* data) {
  Data = data;
  if (!Data) return;
  if (titleText) titleText->SetText(Data->Title);
  if (valueText) valueText->SetText(std::to_string(Data->CoinReward));
  ResetStates();
}

void DailyQuestItemVesmar::ResetStates() {
  if (!Data) return;
  const int32_t progress = Data->GetProgress();
  const bool complete = Data->IsCompleted();
  const bool claimed = Data->IsClaimed();
  if (progressText) progressText->SetText(std::to_string(progress) + "/" + std::to_string(Data->TotalProgress));
  // Progress 3 of 4 fills 0.75; the cast keeps the division in floating point, and a total of zero
  // gives an empty bar instead of a division by zero.
  if (progressImage)
    progressImage->SetFillAmount(Data->TotalProgress > 0 ? static_cast<float>(progress) / Data->TotalProgress : 0.0f);
  // The three conditions exclude each other: go while incomplete, claim when complete but
  // unclaimed, the claimed group afterwards. An incomplete premium quest shows none of them.
  if (claimButton) claimButton->gameObject->SetActive(complete && !claimed);
  if (goButton) goButton->gameObject->SetActive(!complete && !Data->IsPremium);
  if (claimedGroup) claimedGroup->SetActive(complete && claimed);
}

void DailyQuestItemVesmar::OnClickClaim() {
  if (Data) Data->Claim();  // a second press finds the quest claimed and pays nothing
  ResetStates();
}

void DailyQuestItemVesmar::Start() {
  if (goButton)
    goButton->onClick.AddListener([this] {
      // The handler is read at press time, so the owner may set it before or after Start.
      if (OnGoToQuest) OnGoToQuest(this);
    });
  if (claimButton) claimButton->onClick.AddListener([this] { OnClickClaim(); });
  progressToken = DailyQuestDataVesmar::OnChangeProgres.Add([this](DailyQuestDataVesmar* quest) {
    if (quest && Data && quest->ID == Data->ID) ResetStates();
  });
  ResetStates();
}

void DailyQuestItemVesmar::OnDestroy() {
  if (progressToken) DailyQuestDataVesmar::OnChangeProgres.Remove(progressToken);
  progressToken = 0;
}
