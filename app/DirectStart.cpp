#include "app/DirectStart.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "app/autopilot/MatchStart.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/log.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/BaseGUI.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"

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
      gui->HideGUI(GUINamesVesmar::Home);
      StartMatch();
      controller->LoadLevel(maps->Datas[static_cast<size_t>(mapPosition) - 1], false, false);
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
      if (++frames < RESULT_FRAMES || !controller || !gui) return;
      gui->HideGUI(GUINamesVesmar::Win);
      gui->HideGUI(GUINamesVesmar::Lose);
      controller->QuitGame(false);
      gui->ShowGUI(GUINamesVesmar::Home);
      --matchesLeft;
      state = State::WaitHome;
      return;
    }
    case State::Done: return;
  }
}
