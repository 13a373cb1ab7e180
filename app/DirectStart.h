#pragma once
#include <string>

// A window run that names a map (--map N, --team) skips the home screen: once the game has loaded
// and the home screen is up, the match starts as the Play button (or the team selection) would.
// With --matches N it plays N matches in a row, going home after each result (taking the x2 or
// revive video once, as the autopilot's player would), and logs the
// process's resident memory at every start (long runs show whether memory grows).
class DirectStart {
 public:
  DirectStart(int mapPosition, bool seeker, int matches)
      : mapPosition(mapPosition), seeker(seeker), matchesLeft(matches) {}
  // Once per frame, before the world steps.
  void Tick();
  bool Done() const { return state == State::Done; }
  // Set when the map position is past the map list: the run ends as after a bad option.
  const std::string& BadOption() const { return badOption; }

 private:
  enum class State { WaitHome, WaitSetUp, Playing, Result, Done };
  void StartMatch();
  int mapPosition;
  bool seeker;
  int matchesLeft;
  int played = 0;
  State state = State::WaitHome;
  int frames = 0;
  bool seenPlaying = false;
  bool takeVideo = true;  // the result screen's video (x2 or revive) is still to be asked for
  std::string badOption;
};
