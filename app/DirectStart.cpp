#include "app/DirectStart.h"

#include <string>

#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/log.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/BaseGUI.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"

namespace {
constexpr int SETUP_FRAMES = 60 * 30;  // a map that takes longer to set up is given up
}

void DirectStart::Tick() {
  auto* store = DataManagerVesmar::Ins();
  auto* controller = GamePlayControllerVesmar::Ins();
  GUIController* gui = GUIController::Ins();
  switch (state) {
    case State::WaitHome: {
      if (!store || !store->IsDataLoaded || !controller || !gui) return;
      BaseGUI* home = gui->GetGUI(GUINamesVesmar::Home);
      if (!home || !home->isOpenning || home->isAnimating) return;
      ListMapDataVesmar* maps = store->GetListMapData();
      if (!maps || mapPosition < 1 || static_cast<size_t>(mapPosition) > maps->Datas.size() ||
          !maps->Datas[static_cast<size_t>(mapPosition) - 1]) {
        Log::Error("[App] --map " + std::to_string(mapPosition) + ": no map at that position");
        state = State::Done;
        return;
      }
      gui->HideGUI(GUINamesVesmar::Home);
      controller->LoadLevel(maps->Datas[static_cast<size_t>(mapPosition) - 1], false, false);
      state = seeker ? State::WaitSetUp : State::Done;
      frames = 0;
      return;
    }
    case State::WaitSetUp: {
      // The Hider set-up of the load is in place once the roster holds the new bots; the Seeker
      // role then replaces it, as the team selection does.
      GameCharactersControllerVesmar* roster = controller ? controller->CharactersController() : nullptr;
      bool ready = controller && roster && controller->CurrentPlayer() && controller->CurrentPlayer()->CurrentData() &&
                   (!roster->createdHiderBots.empty() || !roster->createdSeekerBots.empty());
      if (controller && controller->IsPlaying()) ready = true;
      if (!ready) {
        if (++frames > SETUP_FRAMES) state = State::Done;
        return;
      }
      if (!controller->IsPlaying())
        controller->ChooseSeekerRole(store->GetRandomSeekerCharacterData(GameModeNextBot::Normal), GameModeNextBot::Normal);
      state = State::Done;
      return;
    }
    case State::Done: return;
  }
}
