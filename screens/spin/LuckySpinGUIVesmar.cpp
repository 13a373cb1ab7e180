/*
 * Runs the wheel screen from the click to the reward: a free or video spin ends in SpinSingle,
 * which picks the slot, stores the result and only then starts the animation, whose end opens the
 * reward screen. isSpinning spans that time, and Busy makes the button handlers ignore clicks
 * meanwhile. The free-spin button and the countdown both follow the store's TimeSpinLeft, read
 * again on Start, on later opens and at the end of a count. Open remembers the screen to return to
 * and Close leads back there.
 */
#include "screens/spin/LuckySpinGUIVesmar.h"

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/data/DataAssetField.h"
#include "progression/data/SpinRewardDataVesmar.h"
#include "progression/rewards/RewardedVideoVesmar.h"
#include "progression/rewards/RewardsVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioClipField.h"
#include "runtime/audio/AudioManager.h"
#include "runtime/timer/Timer.h"
#include "screens/framework/GUIController.h"
#include "screens/spin/LuckySpinAnimVesmar.h"
#include "screens/spin/SpinItemVesmar.h"
#include "services/AdManager.h"
#include "services/RemoteConfigManager.h"

namespace {
constexpr size_t REMOTE_SHOW_CLOSE_SPIN_AD = 0;
}

HIDEOUT_COMPONENT(LuckySpinGUIVesmar) { LuckySpinGUIVesmar::RegisterFields(type); }

void LuckySpinGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.CustomField("rewardsData", DataAssetField(&LuckySpinGUIVesmar::rewardsData));
  type.Field("spinItemTemplate", &LuckySpinGUIVesmar::spinItemTemplate);
  type.Field("spinItemParent", &LuckySpinGUIVesmar::spinItemParent);
  type.Field("spinner", &LuckySpinGUIVesmar::spinner);
  type.Field("freeSpinButton", &LuckySpinGUIVesmar::freeSpinButton);
  type.Field("watchToSpinButton", &LuckySpinGUIVesmar::watchToSpinButton);
  type.Field("backButton", &LuckySpinGUIVesmar::backButton);
  type.Field("timerGroup", &LuckySpinGUIVesmar::timerGroup);
  type.Field("timer", &LuckySpinGUIVesmar::timer);
  type.Field("progressSlider", &LuckySpinGUIVesmar::progressSlider);
  type.Field("progressText", &LuckySpinGUIVesmar::progressText);
  type.CustomField("spinQuest", DataAssetField(&LuckySpinGUIVesmar::spinQuest));
  AudioClipField(type, "spinSound", &LuckySpinGUIVesmar::spinSound);
  type.Field("prizeButton", &LuckySpinGUIVesmar::prizeButton);
  type.Field("keyText", &LuckySpinGUIVesmar::keyText);
}

void LuckySpinGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  if (freeSpinButton) freeSpinButton->onClick.AddListener([this] { OnClickSpineFree(); });
  if (watchToSpinButton) watchToSpinButton->onClick.AddListener([this] { OnClickWatchSpinButton(); });
  if (backButton) backButton->onClick.AddListener([this] { OnClickBackButton(); });
  if (prizeButton) prizeButton->onClick.AddListener([this] { OnClickPrizeButton(); });
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) keyToken = store->OnKeyChange.Add([this] { ShowKeys(); });
}

void LuckySpinGUIVesmar::Start() {
  SetUpSpin();
  ResetProgress();
  CheckFreeSpin();
  // From here on Open refreshes the progress and the free spin itself; an Open before this point
  // leaves them to Start.
  setUpDone = true;
}

void LuckySpinGUIVesmar::OnDestroy() {
  if (DataManagerVesmar* store = DataManagerVesmar::Ins(); store && keyToken) store->OnKeyChange.Remove(keyToken);
  // Cleared so that a repeated call does not remove the listener again.
  keyToken = 0;
}

void LuckySpinGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  BaseGUI::Open(initParams, std::move(finish));
  // The name of the screen to return to, such as the weapon shop's when its spin shortcut opened
  // the wheel.
  prevGUI = GetGUIParam<std::string>(initParams, 0, "");
  ShowKeys();
  // The wall clock ran on while the screen was closed.
  if (setUpDone) {
    ResetProgress();
    CheckFreeSpin();
  }
}

void LuckySpinGUIVesmar::Close(std::function<void()> finish) {
  // Read before BaseGUI::Close, which may clear the flag.
  const bool wasOpen = isOpenning;
  BaseGUI::Close(std::move(finish));
  if (!wasOpen) return;  // closing a closed screen leads nowhere
  if (GUIController* gui = GUIController::Ins())
    gui->ShowGUI(prevGUI.empty() ? std::string(GUINamesVesmar::Home) : prevGUI, {GUIParam(false)});
}

void LuckySpinGUIVesmar::SetUpSpin() {
  // Slots already built are kept, so a second call adds no duplicates.
  if (!rewardsData || !spinItemParent || !spinItems.empty()) return;
  const size_t n = rewardsData->ListReward.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject* go = GetWorld().Instantiate(spinItemTemplate, spinItemParent);
    auto* slot = go ? go->GetComponent<SpinItemVesmar>() : nullptr;
    if (!slot) continue;
    // Six rewards put slot 2 at 120 degrees. LuckySpinAnimVesmar divides the circle by its own
    // itemCount, so that field has to equal the number of rewards or the wheel stops at the wrong
    // slot.
    go->transform->SetLocalEulerAngles({0, 0, 360.0f / static_cast<float>(n) * static_cast<float>(i)});
    slot->SetUp(rewardsData->ListReward[i]);
    spinItems.push_back(slot);
  }
}

void LuckySpinGUIVesmar::ResetProgress() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  const int32_t count = store ? store->SpinCount() : 0;
  if (progressSlider) {
    // The range goes first so the value is set against the right maximum; the text shows the count
    // alone, without the maximum.
    progressSlider->maxValue = static_cast<float>(ConstantsVesmar::MAX_SPIN_COUNT);
    progressSlider->SetValueWithoutNotify(static_cast<float>(count));
  }
  if (progressText) progressText->SetText(std::to_string(count));
}

void LuckySpinGUIVesmar::CheckFreeSpin() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  StartTimerFreeSpin(store ? store->TimeSpinLeft() : 0);
}

// Zero or less means a spin is free now: the button shows, the timer group hides and a running
// count stops. A positive value swaps the two and counts down.
void LuckySpinGUIVesmar::StartTimerFreeSpin(int second) {
  if (freeSpinButton) freeSpinButton->gameObject->SetActive(second <= 0);
  if (timerGroup) timerGroup->SetActive(second > 0);
  if (second <= 0) {
    if (timer) timer->Stop();
    return;
  }
  if (!timer) return;
  // The display counts game time; the stored wall-clock time decides when the spin is free, so
  // the end of the count checks it again.
  timer->CountDown(static_cast<float>(second), [this] { CheckFreeSpin(); });
}

// Picks only; nothing is stored, so a result of -1 leaves the player's state as it was.
int LuckySpinGUIVesmar::GetRewardIndex() const {
  if (!rewardsData) return -1;
  return RewardsVesmar::SpinRewardIndex(*rewardsData, Random::Range(0, 1000));
}

bool LuckySpinGUIVesmar::SpinSingle() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  const int index = GetRewardIndex();
  // A missing store ends here too, before anything is counted or granted.
  if (!store || index < 0) {
    Log::Error("[LuckySpin] the wheel's coin slots have no positive weight; the spin gives nothing");
    if (GUIController* gui = GUIController::Ins()) gui->ShowGUI(GUINamesVesmar::NoReward);
    return false;
  }
  store->SetSpinCount(store->SpinCount() + 1);
  if (spinQuest) spinQuest->AddProgress(1);
  ResetProgress();
  // A copy, so the reward screen gets what was granted even if the list changes during the turn.
  const RewardDataVesmar reward = rewardsData->ListReward[static_cast<size_t>(index)];
  // The spin, its free-spin time and the coins are one save: a kill during the turn loses nothing.
  RewardsVesmar::Apply(*store, reward);
  RewardsVesmar::Commit();
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(spinSound);
  // Set before PlaySpinAnim, since without a wheel transform that runs show at once and show
  // clears the flag; setting it afterwards would leave the screen busy for good.
  isSpinning = true;
  auto show = [this, reward] {
    isSpinning = false;
    if (GUIController* gui = GUIController::Ins())
      gui->ShowGUI(GUINamesVesmar::Reward, {GUIParam(reward), GUIParam(false), GUIParam("Get"), GUIParam(true)});
  };
  if (spinner) spinner->PlaySpinAnim(index, show);
  else show();
  return true;
}

void LuckySpinGUIVesmar::OnClickSpineFree() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (Busy() || !store || store->TimeSpinLeft() > 0) return;
  // Roll 0 probes whether the weights can yield a slot at all, before the free-spin time is
  // written.
  if (!rewardsData || RewardsVesmar::SpinRewardIndex(*rewardsData, 0) < 0) {
    SpinSingle();  // shows the notice; the free spin stays
    return;
  }
  if (freeSpinButton) freeSpinButton->gameObject->SetActive(false);
  if (timerGroup) timerGroup->SetActive(true);
  // Written before SpinSingle so that its Commit saves the time together with the reward.
  store->SetTimeSpineFree(DateTime::Now());
  StartTimerFreeSpin(ConstantsVesmar::TIME_DELAY_SPIN);
  SpinSingle();
}

void LuckySpinGUIVesmar::OnClickWatchSpinButton() {
  if (Busy()) return;
  RewardedVideoVesmar::Show("spin", [this] {
    // Checked again because another spin may have started by the time the video ends.
    if (!isSpinning) SpinSingle();
  });
}

void LuckySpinGUIVesmar::OnClickBackButton() {
  if (Busy()) return;
  GUIController* gui = GUIController::Ins();
  auto close = [this, gui] {
    if (gui) gui->HideGUI(GUINamesVesmar::LuckySpin);
    else Close();
  };
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // The ad needs all four: the store's permission, the remote flag (off by default), a leave after
  // the first, and an AdManager. The screen then closes from the ad's callback; otherwise it
  // closes at once.
  if (store && store->CanShowFull() && RemoteConfigManager::ReadBool(REMOTE_SHOW_CLOSE_SPIN_AD, false) && !isFirstOpen &&
      AdManager::Ins()) {
    AdManager::Ins()->ShowFull("close_spin", close);
    return;
  }
  isFirstOpen = false;
  close();
}

void LuckySpinGUIVesmar::OnClickPrizeButton() {
  if (Busy()) return;
  GUIController* gui = GUIController::Ins();
  if (!gui) return;
  gui->HideGUI(GUINamesVesmar::LuckySpin);
  gui->ShowGUI(GUINamesVesmar::Prize);
}

void LuckySpinGUIVesmar::ShowKeys() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  const int32_t keys = store ? store->Key() : 0;
  if (keyText) keyText->SetText(std::to_string(keys));
}
