// The four reward screens as a player sees them, in a real window (run under Xvfb): the daily
// rewards with a day claimed and two open, the quests part done, the wheel at rest and turning,
// and the prize boxes with two opened. Saves one PNG per moment into DIR.
//   reward_screenshots DIR [WIDTHxHEIGHT]
#include <cstdio>
#include <filesystem>
#include <string>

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
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"

// Returns 2 without a DIR, 1 when the setup or a shot fails, and 0 when every picture was saved.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: reward_screenshots DIR [WIDTHxHEIGHT]\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  WindowSettings settings;
  settings.title = "reward_screenshots";
  settings.vsync = false;
  settings.targetFrameRate = 0;
  // sscanf writes only the numbers it matches: "800x600" sets both sides, while text without a
  // leading number leaves the settings as they were.
  if (argc > 2) std::sscanf(argv[2], "%dx%d", &settings.width, &settings.height);
  auto window = CreateSdlWindow(settings);
  if (!window) return 1;
  auto renderer = CreateGlRenderer();
  if (!renderer) return 1;
  Application::SetWindow(window.get());
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
  // The in-memory store starts without earlier progress and the fixed seed repeats the random
  // sequence; both are in place before the scene loads.
  SetPreferences(CreateMemoryPreferences());
  Random::InitState(5);
  ResetWorld();
  if (!SceneManager::LoadScene(0)) return 1;

  WindowFrames run{*window, *renderer};
  auto step = [&] { run.Step(); };
  auto frames = [&](int n) { run.Frames(n); };
  const std::string size = std::to_string(static_cast<int>(window->Size().x)) + "x" + std::to_string(static_cast<int>(window->Size().y));
  // Steps one more frame and reads the pixels before the swap, because the back buffer's content
  // is undefined after it. In a 1280x720 window "daily_rewards" becomes
  // daily_rewards_1280x720.png.
  auto shot = [&](const char* name) {
    step();
    ImagePtr image = renderer->ReadPixels();
    std::string path = std::string(argv[1]) + "/" + name + "_" + size + ".png";
    bool ok = image && SavePng(*image, path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", path.c_str());
    window->SwapBuffers();
    return ok;
  };

  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // Loading goes on across frames, so they are stepped until the store reports it is done, at most
  // 1200 of them.
  for (int i = 0; i < 1200 && !(store && store->IsDataLoaded); ++i) frames(1);
  GUIController* gui = GUIController::Ins();
  if (!store || !gui) return 1;
  frames(60 * 4);

  // A player's click on a screen's button.
  auto press = [&](const char* screen, const char* path) {
    // A missing screen, path or Button ends in the same message and the run goes on. The frame is
    // stepped either way.
    BaseGUI* s = gui->GetGUI(screen);
    Transform* t = s ? s->transform->Find(path) : nullptr;
    if (Button* b = t ? t->gameObject->GetComponent<Button>() : nullptr) b->Press();
    else std::fprintf(stderr, "no button %s/%s\n", screen, path);
    frames(1);
  };

  bool ok = true;
  store->SetCurrentDailyRewardDay(3);  // the third day of play
  gui->ShowGUI(GUINamesVesmar::DailyReward, {GUIParam(nullptr)});
  frames(50);
  press(GUINamesVesmar::DailyReward, "Content/Panel/ClaimButton");
  // The claim opens the reward screen, which would otherwise be in the picture of the calendar.
  gui->HideGUI(GUINamesVesmar::Reward);
  frames(40);
  // The &= still makes the call after an earlier failure, so one bad shot does not stop the later
  // ones.
  ok &= shot("daily_rewards");
  gui->HideGUI(GUINamesVesmar::DailyReward);
  frames(40);

  for (auto* q : store->DailyQuestDatas()->Datas)
    if (q->ID == "PlayMatches") q->AddProgress(3);
    else if (q->ID == "KillSeekers") q->AddProgress(4);
    else if (q->ID == "SpinWheel") {
      q->AddProgress(1);
      q->Claim();
    }
  gui->ShowGUI(GUINamesVesmar::DailyQuest);
  frames(50);
  ok &= shot("daily_quests");
  gui->HideGUI(GUINamesVesmar::DailyQuest);
  frames(40);

  // Four spins lie past the first milestone at 3 and short of the second at 6, so the picture
  // shows both cases.
  store->SetSpinCount(4);
  store->SetKey(2);
  gui->ShowGUI(GUINamesVesmar::LuckySpin, {GUIParam(GUINamesVesmar::Home)});
  frames(50);
  ok &= shot("lucky_spin");
  press(GUINamesVesmar::LuckySpin, "Content/Panel/FreeSpinButton");
  frames(50);
  ok &= shot("lucky_spin_turning");
  // The wheel turns for about five seconds; at 60 frames a second these 300 frames, on top of
  // those already stepped, go past its stop.
  frames(60 * 5);
  ok &= shot("lucky_spin_reward");
  gui->HideGUI(GUINamesVesmar::Reward);
  frames(40);

  store->SetKey(3);  // three keys picked up in matches
  press(GUINamesVesmar::LuckySpin, "Content/Panel/PrizeButton");
  frames(50);
  press(GUINamesVesmar::Prize, "Content/Panel/Boxes/Box1");
  press(GUINamesVesmar::Prize, "Content/Panel/Boxes/Box5");
  frames(20);
  ok &= shot("prize_boxes");
  press(GUINamesVesmar::Prize, "Content/Panel/Boxes/Box9");
  frames(20);
  ok &= shot("prize_boxes_done");
  // The world is cleared while the window and the renderer still exist, as both are destroyed when
  // main returns.
  Application::SetWindow(nullptr);
  GetWorld().Clear();
  return ok ? 0 : 1;
}
