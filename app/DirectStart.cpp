#include "app/DirectStart.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "app/autopilot/MatchStart.h"
#include "app/autopilot/ScreenPilot.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/log.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/BaseGUI.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/home/HomeGUIVesmar.h"

namespace {
constexpr int SETUP_FRAMES = 60 * 30;  // a map that takes longer to set up is given up
constexpr int RESULT_FRAMES = 60 * 6;  // the result screen is shown this long before going home

long ResidentKiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
}  // namespace

void DirectStart::StartMatch() {
  ++played;
  Log::Info("[App] match " + std::to_string(played) + " starts; resident memory " + std::to_string(ResidentKiB() / 1024) +
            " MiB");
}

void DirectStart::Tick() {
  auto* store = DataManagerVesmar::Ins();
  auto* controller = GamePlayControllerVesmar::Ins();
  GUIController* gui = GUIController::Ins();
  switch (state) {
    case State::WaitHome: {
      if (!store || !store->IsDataLoaded || !controller || !gui) return;
      // A map past the list is known once the list is in (an app-open ad may still hold home).
      ListMapDataVesmar* maps = store->GetListMapData();
      if (!maps || mapPosition < 1 || static_cast<size_t>(mapPosition) > maps->Datas.size() ||
          !maps->Datas[static_cast<size_t>(mapPosition) - 1]) {
        badOption = "--map: " + std::to_string(mapPosition) + " is out of range (1 to " +
                    std::to_string(maps ? maps->Datas.size() : 0) + ")";
        state = State::Done;
        return;
      }
      BaseGUI* home = gui->GetGUI(GUINamesVesmar::Home);
      if (!home || !home->isOpenning || home->isAnimating) return;
      StartMatch();
      // Through the home screen's own buttons; a locked map whose video was not watched is played
      // as if it had been.
      MapDataVesmar* map = maps->Datas[static_cast<size_t>(mapPosition) - 1];
      auto* homeScreen = dynamic_cast<HomeGUIVesmar*>(home);
      if (homeScreen && (!ScreenPilot::PlayFromHome(map) || homeScreen->isOpenning)) homeScreen->OnPlayButtonClick();
      state = seeker ? State::WaitSetUp : State::Playing;
      frames = 0;
      seenPlaying = false;
      return;
    }
    case State::WaitSetUp: {
      if (!controller || !HiderSetUpDone(*controller)) {
        if (++frames > SETUP_FRAMES) state = State::Done;
        return;
      }
      TakeSeekerRole(*controller);
      state = State::Playing;
      return;
    }
    case State::Playing: {
      // Only a series of matches goes on after the first result; one match leaves it to the player.
      if (matchesLeft <= 1 || !controller) return;
      if (controller->IsPlaying()) seenPlaying = true;
      else if (seenPlaying) {
        state = State::Result;
        frames = 0;
      }
      return;
    }
    case State::Result: {
      // A revive by its video resumes the match.
      if (controller && controller->IsPlaying()) {
        state = State::Playing;
        takeVideo = true;  // a win after it still has its x2
        return;
      }
      // The result screen shows a while, then its x2 or revive video (once), else its collect or
      // home button, leads on.
      if (++frames < RESULT_FRAMES || !controller || !gui) return;
      if (!ScreenPilot::OpenScreen(GUINamesVesmar::Home)) {
        using R = ScreenPilot::ResultPress;
        R pressed = ScreenPilot::PressResult(takeVideo);
        if (pressed == R::X2Video || pressed == R::ReviveVideo || pressed == R::NoVideo) takeVideo = false;
        return;
      }
      --matchesLeft;
      takeVideo = true;
      state = State::WaitHome;
      return;
    }
    case State::Done: return;
  }
}
