#pragma once
// Starting a match the way the screens would, for runs without a person (headless matches, and a
// window run that names its map).
class GamePlayControllerVesmar;

// A map load ends in a Hider set-up; it is in place once the roster holds the new bots and the
// player has its record (or play has already begun).
bool HiderSetUpDone(const GamePlayControllerVesmar& controller);
// As the team selection does: the Seeker role, with a random monster, replaces the Hider set-up
// before the role reveal ends.
void TakeSeekerRole(GamePlayControllerVesmar& controller);
