#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool dev = false;
  bool fullscreen = false;
  bool quiet = false;
  bool autopilot = false;  // window: the autopilot plays
  bool noAds = false;      // every ad load fails (also HIDEOUT_NO_ADS)
  uint64_t seed = 0;
  bool seedGiven = false;
  int frames = -1;        // -1: run until quit (window) or until the matches are played (headless)
  std::string screenshot;
  int map = -1;           // position in the map list, 1-based; -1: not chosen
  std::string team = "hider";
  int matches = 1;
  int jobs = 0;           // headless: play the matches in this many processes (0: in this one)
  std::string prefsPath;
  std::string eventsPath;  // the analytics event log; empty: the default place
  bool notifyDue = false;  // show the reminders that fell due, then exit
  int width = 1280, height = 720;
  int quality = -1;        // 1 high (shadows), 0 low; -1: the stored setting (probed on the first run)
  std::string frameLog;    // window: each frame's wall time to this file
  bool uncapped = false;   // window: no frame pacing, no vsync (measuring)
  int safeInsets[4] = {0, 0, 0, 0};  // left, top, right, bottom window pixels kept clear (a phone's notch)
  std::vector<std::string> args;     // the arguments as given
};

// Options that take a value (the word after them).
bool TakesValue(const std::string& option);
// Most processes --jobs may ask for.
constexpr int MAX_JOBS = 256;

// Window sizes --size accepts (up to 8K: a bigger window or picture serves nobody).
constexpr int MIN_WIDTH = 320, MIN_HEIGHT = 240, MAX_WIDTH = 7680, MAX_HEIGHT = 4320;

// Parses argv; on an error returns none and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
