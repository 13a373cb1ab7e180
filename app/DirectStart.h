#pragma once
// A window run that names a map (--map N, --team) skips the home screen: once the game has loaded
// and the home screen is up, the match starts as the Play button (or the team selection) would.
class DirectStart {
 public:
  DirectStart(int mapPosition, bool seeker) : mapPosition(mapPosition), seeker(seeker) {}
  // Once per frame, before the world steps.
  void Tick();
  bool Done() const { return state == State::Done; }

 private:
  enum class State { WaitHome, WaitSetUp, Done };
  int mapPosition;
  bool seeker;
  State state = State::WaitHome;
  int frames = 0;
};
