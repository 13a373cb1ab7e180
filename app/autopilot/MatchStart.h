#pragma once
// Starting a match the way the screens would, for runs without a person (headless matches, and a
// window run that names its map).
class GamePlayControllerVesmar;

// A map load ends in a Hider set-up; it is in place once the roster holds the new bots and the
// player has its record (or play has already begun).
bool HiderSetUpDone(const GamePlayControllerVesmar& controller);
// As a Seeker card of the team selection does, without its video: the Seeker role with a random
// monster (replacing a Hider set-up that has not started yet); the team screen closes.
void TakeSeekerRole(GamePlayControllerVesmar& controller);
// The team selection is open.
bool TeamScreenOpen();
// Seconds a run waits on the team screen for the autopilot's choice.
constexpr double TEAM_SCREEN_SECONDS = 20;
