/*
 * Runs the win screen from showing the match reward to paying it and going home. Open sets the
 * amount and starts the multiplier, and Update keeps the multiplied amount on display while the
 * screen is up. Either collect button sets the collecting flag and, after its ad, reaches
 * NextAndCollect, which pays the coins, quits the match and hides the screen. Close stops the
 * animation and brings up the home screen, sometimes with the rating prompt.
 */
#include "screens/result/WinGUIVesmar.h"

#include <cmath>
#include <string>

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/preferences.h"
#include "platform/ui.h"
#include "platform/ui_particles.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/framework/UiTweens.h"
#include "screens/result/MultipleCoinAnimationVesmar.h"
#include "screens/framework/ScreenAds.h"
#include "services/RemoteConfigManager.h"

HIDEOUT_COMPONENT(WinGUIVesmar) { WinGUIVesmar::RegisterFields(type); }

void WinGUIVesmar::RegisterFields(ComponentType& type) {
  using C = WinGUIVesmar;
  BaseGUI::RegisterFields(type);
  type.Field("multipleCoinText", &C::multipleCoinText);
  type.Field("coinText", &C::coinText);
  type.Field("rewardText", &C::rewardText);
  type.Field("collectCoinButton", &C::collectCoinButton);
  type.Field("collectMultipleCoinButton", &C::collectMultipleCoinButton);
  type.Field("multiplier", &C::multiplier);
  type.Field("winEffect", &C::winEffect);
}

namespace {
constexpr size_t REMOTE_WINS_BETWEEN_RATE = 4;
constexpr const char* RATED_KEY = "IsRate";  // set by the rating prompt once the player rated
constexpr float PLAIN_COLLECT_DELAY = 2;

// Whole numbers are printed without a decimal part, so 300 gives "300"; others keep up to six
// significant digits, so 12.5 gives "12.5".
std::string Plain(double value) {
  if (value == std::floor(value)) return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
}  // namespace

void WinGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  if (collectCoinButton) collectCoinButton->onClick.AddListener([this] { OnClickNoThanksButton(); });
  if (collectMultipleCoinButton)
    collectMultipleCoinButton->onClick.AddListener([this] { OnClickCollectMultipleCoinButton(); });
}

void WinGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  const bool wasOpen = isOpenning;
  BaseGUI::Open(initParams, std::move(finish));
  // Opening a screen that is already up must not reset the amount or count the same win twice in
  // numShowWin.
  if (wasOpen) return;
  collecting = false;
  if (collectCoinButton) {
    SetScale(collectCoinButton->transform, 0);
    collectCoinButton->gameObject->SetActive(false);
  }
  currentCoin = GetGUIParam<int32_t>(initParams, 0, MATCH_REWARD);
  if (coinText) coinText->SetText("Collect " + std::to_string(currentCoin));
  if (rewardText) rewardText->SetText("+" + std::to_string(currentCoin));
  if (multiplier) multiplier->StartAnimation();
  ++numShowWin;
  if (winEffect) winEffect->Play();
  StartSequence(ShowPlainCollect());
}

// The plain collect button appears two seconds after opening, in real time, so a changed time
// scale does not hold it back. Open has scaled it to zero, hence the half-second growth to full
// size.
Sequence WinGUIVesmar::ShowPlainCollect() {
  co_await WaitForSecondsRealtime(PLAIN_COLLECT_DELAY);
  if (!collectCoinButton) co_return;
  collectCoinButton->gameObject->SetActive(true);
  ScaleTo(collectCoinButton->transform, 1, 0.5f);
}

void WinGUIVesmar::Update() {
  if (!isOpenning || !multipleCoinText) return;
  const double multiply = multiplier ? multiplier->GetMultiply() : 1;
  multipleCoinText->SetText(Plain(multiply * currentCoin));
}

void WinGUIVesmar::OnClickNoThanksButton() {
  if (collecting || !isOpenning) return;
  // Set before the ad starts, so that a press on either button during the ad is ignored.
  collecting = true;
  if (ScreenAds::Available()) ScreenAds::ShowFull("collect_100_coin", [this] { NextAndCollect(); });
  else NextAndCollect();
}

void WinGUIVesmar::OnClickCollectMultipleCoinButton() {
  if (collecting || !isOpenning) return;
  auto multiplyAndCollect = [this] {
    const double multiply = multiplier ? multiplier->GetMultiply() : 1;
    // The result replaces currentCoin, which NextAndCollect then pays. A multiplier of 2.5 on 5
    // coins gives 12.5, paid as 12; on 7 coins it gives 17.5, paid as 18.
    currentCoin = static_cast<int32_t>(std::nearbyint(multiply * currentCoin));  // halves to even
    NextAndCollect();
  };
  if (!ScreenAds::Available()) {
    collecting = true;
    multiplyAndCollect();
    return;
  }
  collecting = true;
  ScreenAds::ShowRewardedVideo("winx2coin", [this, multiplyAndCollect](bool watched) {
    if (watched) multiplyAndCollect();
    else collecting = false;  // nothing paid; the screen stays open
  });
}

// Ad callbacks may arrive after the screen has closed, and then nothing is paid. The coins are
// added before the hide, while the screen still counts as open.
void WinGUIVesmar::NextAndCollect() {
  if (!isOpenning) return;
  if (DataManagerVesmar* store = DataManagerVesmar::Ins(); store && currentCoin > 0)
    store->SetCoin(store->Coin() + currentCoin);
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) {
    controller->QuitGame(false);
    controller->StopWinLoseSFX();
  }
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(gameObject->name);
  else Close();
}

void WinGUIVesmar::Close(std::function<void()> finish) {
  // Read before the base class closes the screen, so that closing one that is not open stops the
  // sequences and the arrow but does not bring up the home screen.
  const bool wasOpen = isOpenning;
  BaseGUI::Close(std::move(finish));
  StopAllSequences();
  if (multiplier) multiplier->StopAnimation();
  if (!wasOpen) return;
  GUIController* gui = GUIController::Ins();
  if (!gui) return;
  const int32_t winsBetween = RemoteConfigManager::ReadInt(REMOTE_WINS_BETWEEN_RATE, 0);
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // With winsBetween at 3, the prompt comes on closing the third counted win, and the count starts
  // again from zero. A setting of 0, which is also the default, turns the prompt off. When the
  // store forbids it the count is kept, so a later win can still offer it.
  if (winsBetween > 0 && numShowWin >= winsBetween && store && store->CheckCanShowRate() &&
      Preferences().GetInt(RATED_KEY, 0) == 0) {
    numShowWin = 0;
    gui->ShowGUI(GUINamesVesmar::Rate);
  }
  gui->ShowGUI(GUINamesVesmar::Home);
}
