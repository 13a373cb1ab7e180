#include "app/autopilot/MatchStart.h"

#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "progression/store/DataManagerVesmar.h"

bool HiderSetUpDone(const GamePlayControllerVesmar& controller) {
  if (controller.IsPlaying()) return true;
  GameCharactersControllerVesmar* roster = controller.CharactersController();
  return roster && (!roster->createdHiderBots.empty() || !roster->createdSeekerBots.empty()) &&
         controller.CurrentPlayer() && controller.CurrentPlayer()->CurrentData();
}

void TakeSeekerRole(GamePlayControllerVesmar& controller) {
  if (controller.IsPlaying() || !DataManagerVesmar::Ins()) return;
  controller.ChooseSeekerRole(DataManagerVesmar::Ins()->GetRandomSeekerCharacterData(GameModeNextBot::Normal),
                              GameModeNextBot::Normal);
}
