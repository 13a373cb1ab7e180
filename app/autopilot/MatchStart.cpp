/*
 * Answers whether a loaded match is set up and whether the team selection is open, and gives the
 * player the Seeker role when no card was chosen.
 */
#include "app/autopilot/MatchStart.h"

#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"

bool HiderSetUpDone(const GamePlayControllerVesmar& controller) {
  if (controller.IsPlaying()) return true;
  GameCharactersControllerVesmar* roster = controller.CharactersController();
  // Bots of either team are enough, but the player's record is needed too.
  return roster && (!roster->createdHiderBots.empty() || !roster->createdSeekerBots.empty()) &&
         controller.CurrentPlayer() && controller.CurrentPlayer()->CurrentData();
}

bool TeamScreenOpen() {
  GUIController* screens = GUIController::Ins();
  // With no GUIController the iterator stays unused: the return tests screens before it looks at
  // it.
  auto it = screens ? screens->listGuis.find(GUINamesVesmar::SelectTeam) : decltype(screens->listGuis)::iterator{};
  return screens && it != screens->listGuis.end() && it->second && it->second->isOpenning;
}

void TakeSeekerRole(GamePlayControllerVesmar& controller) {
  // Once play runs, the role stays as it is.
  if (controller.IsPlaying() || !DataManagerVesmar::Ins()) return;
  if (TeamScreenOpen()) GUIController::Ins()->HideGUI(GUINamesVesmar::SelectTeam);
  controller.ChooseSeekerRole(DataManagerVesmar::Ins()->GetRandomSeekerCharacterData(GameModeNextBot::Normal),
                              GameModeNextBot::Normal);
}
