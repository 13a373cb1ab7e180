// The house ads as a player sees them, in a real window (run under Xvfb): the app-open ad at
// start, the banner over the home screen and in a match, a rewarded video from the SCAN button
// with its countdown, its "no reward" question and its earned state, and the interstitial of a
// won match; a second video closed early, which grants nothing; then the result screens' videos:
// the lose screen's revive button, its video, the match resumed after it, and the win screen's x2
// button and its video. Saves one PNG per moment into DIR.
//   ad_screenshots DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "match/controller/GamePlayControllerVesmar.h"
#include "match/gui/GamePlayGUIVesmar.h"
#include "match/gui/SkillCallerVesmar.h"
#include "platform/ads.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input_access.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_draw.h"
#include "platform/virtual_camera.h"
#include "platform/window.h"
#include "tests/support/window_frames.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "screens/result/LoseGUIVesmar.h"
#include "screens/result/WinGUIVesmar.h"
#include "services/AdManager.h"

namespace {
// Looks the ad view up in the world afresh on every call, so it can be polled while an ad comes
// and goes. The answer is false when no ad is up, the path below Card is absent, or the button
// cannot be pressed yet.
bool PressAd(const char* path) {
  GameObject* view = GetWorld().Find("HouseAd");
  Transform* t = view ? view->transform->Find(std::string("Card/") + path) : nullptr;
  Button* b = t ? t->gameObject->GetComponent<Button>() : nullptr;
  if (!b || !b->IsInteractable()) return false;
  b->Press();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ad_screenshots DIR\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  WindowSettings settings;
  settings.title = "ad_screenshots";
  settings.vsync = false;
  settings.targetFrameRate = 0;
  auto window = CreateSdlWindow(settings);
  if (!window) return 1;
  auto renderer = CreateGlRenderer();
  if (!renderer) return 1;
  Application::SetWindow(window.get());
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
  SetPreferences(CreateMemoryPreferences());
  Random::InitState(4);
  std::string error;
  auto network = ParseHouseAdSettings(Resources::LoadText("Data/Ads/Network").value_or("{}"), error);
  if (!network) {
    std::fprintf(stderr, "ad_screenshots: %s\n", error.c_str());
    return 1;
  }
  SetAdNetwork(CreateHouseAdNetwork(*network));
  ResetWorld();
  if (!SceneManager::LoadScene(0)) return 1;

  WindowFrames run{*window, *renderer};
  const long& frame = run.frame;
  auto shot = [&](const char* name) {
    ImagePtr image = renderer->ReadPixels();
    std::string path = std::string(argv[1]) + "/" + name + ".png";
    bool ok = image && SavePng(*image, path);
    std::printf("%s %s (frame %ld)\n", ok ? "saved" : "FAILED", path.c_str(), frame);
    window->SwapBuffers();
    return ok;
  };
  auto frames = [&](int n) { run.Frames(n); };
  auto until = [&](auto done, int most) { return run.Until(done, most); };
  auto shown = [] { return AdNetwork().ShownAd().has_value(); };
  // The shown ad's close button, once it can be pressed.
  auto closeAd = [&] {
    return until([] { return AdNetwork().ShownAd() && AdNetwork().ShownAd()->closable; }, 600) && PressAd("CloseButton");
  };

  bool ok = until(shown, 600);
  frames(30);
  ok &= shot("1_app_open");
  ok &= closeAd();
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  ok &= until([&] { return store && store->IsDataLoaded && AdNetwork().BannerVisible(); }, 1200);
  frames(60);
  ok &= shot("2_home_banner");

  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  ListMapDataVesmar* maps = store ? store->GetListMapData() : nullptr;
  if (!match || !maps || maps->Datas.size() < 3) return 1;
  store->SetIsTutorial(false);
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(GUINamesVesmar::Home);
  match->LoadLevel(maps->Datas[1], false, false);
  ok &= until([&] { return match->IsPlaying(); }, 1200);
  frames(60 * 2);
  ok &= shot("3_match_banner");

  // SCAN in the match: a rewarded video with its countdown.
  auto* hud = GUIController::Ins()->GetGUI<GamePlayGUIVesmar>(GUINamesVesmar::GamePlay);
  if (!hud || !hud->scanSkillCaller || !hud->scanSkillCaller->mainButton) return 1;
  ok &= until([] { return AdManager::Ins() && AdManager::Ins()->IsRewardVideoAvailable(); }, 600);
  hud->scanSkillCaller->mainButton->Press();
  ok &= until(shown, 60);
  frames(60 * 2);
  ok &= shot("4_rewarded_countdown");
  ok &= PressAd("CloseButton");
  frames(20);
  ok &= shot("5_rewarded_close_early");
  ok &= PressAd("Confirm/Box/KeepButton");
  ok &= until([] { return AdNetwork().ShownAd() && AdNetwork().ShownAd()->rewardEarned; }, 600);
  frames(20);
  ok &= shot("6_rewarded_earned");
  ok &= PressAd("CloseButton");
  frames(60);
  ok &= shot("7_scan_on");

  // The interstitial of a won match.
  ok &= until([] { return AdManager::Ins()->HaveShowFull(); }, 600);
  AdManager::Ins()->ShowFull("win", nullptr);
  ok &= until(shown, 60);
  frames(60);
  ok &= shot("8_interstitial");
  ok &= closeAd();
  frames(30);

  // HIDE in the match, its video closed early: no reward, the skill stays unused.
  auto videoReady = [] { return AdManager::Ins()->IsRewardVideoAvailable() && !AdNetwork().ShownAd(); };
  PlayerVesmar* player = match->CurrentPlayer();
  SkillCallerVesmar* hide = hud->invisibleSkillCaller;
  if (!player || !hide || !hide->mainButton) return 1;
  ok &= until(videoReady, 600);
  hide->mainButton->Press();
  ok &= until(shown, 60);
  frames(60);
  ok &= PressAd("CloseButton");
  frames(10);
  ok &= PressAd("Confirm/Box/LeaveButton");
  frames(30);
  ok &= shot("9_closed_early_no_reward");
  if (hide->IsReloading || !player->IsVisible) {
    std::fprintf(stderr, "ad_screenshots: a video closed early granted its skill\n");
    ok = false;
  }

  // Lost: the lose screen offers the revive by video, once.
  GameCharactersControllerVesmar* roster = match->CharactersController();
  if (!roster || roster->ActivingSeekers().empty()) return 1;
  player->BeAttacked(roster->ActivingSeekers().front(), 100000, AttackTypeVesmar::Kill);
  GUIController* screens = GUIController::Ins();
  auto* lose = screens->GetGUI<LoseGUIVesmar>(GUINamesVesmar::Lose);
  ok &= until([&] { return lose && lose->isOpenning && !lose->isAnimating; }, 60 * 6);
  frames(20);
  ok &= shot("10_lose_revive");
  ok &= until(videoReady, 600);
  if (!lose || !lose->reviveButton) return 1;
  lose->reviveButton->Press();
  ok &= until(shown, 60);
  frames(60);
  ok &= shot("11_revive_video");
  ok &= until([] { return AdNetwork().ShownAd() && AdNetwork().ShownAd()->rewardEarned; }, 600);
  ok &= PressAd("CloseButton");
  ok &= until([&] { return match->IsPlaying(); }, 60);
  frames(60 * 2);
  ok &= shot("12_revived_match");
  if (match->reviveTime != 1 || !player->IsAlive()) {
    std::fprintf(stderr, "ad_screenshots: the revive did not resume the match\n");
    ok = false;
  }

  // Won: the win screen's x2 video multiplies the reward.
  match->FinishGame(TeamNextBot::Hider, false);
  auto* win = screens->GetGUI<WinGUIVesmar>(GUINamesVesmar::Win);
  auto winUp = [&] { return win && win->isOpenning && !win->isAnimating && !AdNetwork().ShownAd(); };
  ok &= until([&] { return winUp() || shown(); }, 60 * 8);
  if (shown()) ok &= closeAd();  // the match's interstitial first
  ok &= until(winUp, 60 * 2);
  frames(20);
  ok &= shot("13_win_x2");
  ok &= until(videoReady, 600);
  if (!win || !win->collectMultipleCoinButton) return 1;
  const int coinsBefore = store->Coin();
  win->collectMultipleCoinButton->Press();
  ok &= until(shown, 60);
  frames(60);
  ok &= shot("14_x2_video");
  ok &= until([] { return AdNetwork().ShownAd() && AdNetwork().ShownAd()->rewardEarned; }, 600);
  ok &= PressAd("CloseButton");
  frames(60);
  ok &= shot("15_after_x2");
  std::printf("x2: coins %d -> %d\n", coinsBefore, store->Coin());
  if (store->Coin() - coinsBefore < 2 * WinGUIVesmar::MATCH_REWARD) {
    std::fprintf(stderr, "ad_screenshots: the x2 video did not multiply the reward\n");
    ok = false;
  }
  Application::SetWindow(nullptr);
  GetWorld().Clear();
  SetAdNetwork(nullptr);
  return ok ? 0 : 1;
}
