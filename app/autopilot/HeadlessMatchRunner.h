#pragma once
// Plays whole matches with no window, round the loop a person plays: Play on the home screen, the
// match with the autopilot in the player's role, the result screen's collect or home button, and
// home again, so coins, unlocks and mission counts grow over a run. Each match ends in one JSON
// line on standard output ("map", "team", "result", "seconds", "kills", "allies_lost", "hp_left",
// "coins", "ads" by format, "videos" by purpose and "pauses"), followed by one summary line (with the coins
// at the start and the end and the maps unlocked). A match that outlasts the game-time
// bound is ended and reported as a stalemate, so a run always finishes.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"

struct MatchRecord {
  std::string map;        // the map record's ID
  int mapPosition = 0;    // 1-based position in the map list
  std::string team;       // "hider" or "seeker"
  std::string result;     // "win", "loss", "stalemate", or "error" (the match never started)
  double seconds = 0;     // game time of play from the start to the end (a revive's break left out)
  int kills = 0;          // opponents taken out of play
  int alliesLost = 0;     // bots of the player's team taken out of play
  int hpLeft = 0;         // the player's health at the end
  int coins = 0;          // coins the player's progress gained over the match and its result
  // Ads shown over the match and its result, by format, and the videos the autopilot asked for.
  int interstitials = 0, rewardedVideos = 0, appOpenAds = 0;
  VideoUses videos;
  int pauses = 0;         // times the autopilot paused and resumed the match
};

struct MatchSummary {
  int matches = 0, wins = 0, losses = 0, stalemates = 0, errors = 0;
  int left = 0;  // sandbox runs the player left after winning fights
  double meanSeconds = 0, longestSeconds = 0;
  int interstitials = 0, rewardedVideos = 0, appOpenAds = 0;
  VideoUses videos;
  int coinsStart = 0, coinsEnd = 0;       // the player's balance before the first match and at the end
  std::vector<std::string> mapsUnlocked;  // IDs of the maps unlocked at the end, in map-list order
};

// Where a run's wall-clock time went: frames of play (the match running) and frames around it
// (loading, the role reveal, the result, home), and the start-up before the first of them.
struct RunTimes {
  long matchFrames = 0, otherFrames = 0;
  double matchWallSeconds = 0, otherWallSeconds = 0;
  double startWallSeconds = 0;  // from the runner's start to the home screen settled
};

struct HeadlessRunSettings {
  int mapPosition = -1;             // 1-based; -1: every unlocked normal map in turn
  std::string team = "hider";       // "hider" or "seeker"
  int matches = 1;
  int firstMatch = 0;               // the run's matches count from here (the map list is cycled from it)
  double matchSecondsLimit = 600;   // game seconds of play before a stalemate
  double setupSecondsLimit = 60;    // seconds to reach play before the match is given up
  float frameSeconds = 1.0f / 60;
};

class HeadlessMatchRunner {
 public:
  // `step` runs one frame of the game (input already raised by the autopilot).
  HeadlessMatchRunner(HeadlessRunSettings settings, std::function<void()> step);

  // Plays the matches, writing their lines to `out`; returns the process exit code (0 unless the
  // game could not start or a match never started; 2 when an option names what the content lacks,
  // with BadOption() saying why).
  int Run(std::ostream& out);
  const std::string& BadOption() const { return badOption; }

  const std::vector<MatchRecord>& Records() const { return records; }
  const RunTimes& Times() const { return times; }
  // The figures as one JSON object (frames, wall seconds, and game seconds per wall second).
  static std::string ToJson(const RunTimes& times, float frameSeconds);
  static MatchSummary Summarise(const std::vector<MatchRecord>& records);
  static std::string ToJson(const MatchRecord& record);
  // A match line read back (none when it is not one).
  static std::optional<MatchRecord> RecordFromJson(const std::string& line);
  static std::string ToJson(const MatchSummary& summary);

 private:
  bool WaitFor(const std::function<bool()>& condition, double seconds);
  // One frame: the autopilot's input, then the game's step, timed.
  void Step();
  void Frames(double seconds);
  MatchRecord PlayOne(int mapPosition);
  // Presses Play for the map on the home screen; false when home is not up.
  bool StartFromHome(class MapDataVesmar* map);
  // After a loss: on the lose screen, the revive video when one is ready and none was used in
  // this match. True when play resumed.
  bool Revived();
  // From the result screen (collect or home) back to the home screen; without one (a stalemate or
  // a match that never started) the match is ended and home opened directly.
  void GoHome(bool resultScreen);
  std::vector<int> MapPositions() const;
  // One stderr line on the player and the teams (HIDEOUT_TRACE_AUTOPILOT set).
  void Trace(class GamePlayControllerVesmar* controller, double seconds) const;

  HeadlessRunSettings settings;
  std::function<void()> step;
  Autopilot autopilot;
  std::vector<MatchRecord> records;
  std::string badOption;
  RunTimes times;
};
