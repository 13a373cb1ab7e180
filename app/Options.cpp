/*
 * Turns the program's argument words into an Options value, or into one error message.
 * ParseOptions walks the words once from left to right: a switch sets its field, and an option
 * with a value also consumes the next word, checked for form and range before it is stored. Rules
 * that involve several options run only after the walk, so the order in which options are typed
 * does not matter to them. The first problem found ends the parse with no result.
 */
#include "app/Options.h"

#include <charconv>
#include <limits>

namespace {
// True only if the whole string is one decimal number that fits a long long. from_chars skips no
// spaces and takes no leading plus sign, and the end check turns down trailing text: "12x" stops
// at the x and fails. An empty or overflowing string fails through ec. After a failure `out` may
// still have been written, so callers use it only on success.
bool ToInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// The text is a string literal, so the caller must not free it. Limits and defaults are typed in
// by hand: a change to MIN_WIDTH, MAX_WIDTH or the default 120 frames needs the same change here.
const char* UsageText() {
  return "Usage: hideout [options]\n"
         "  --help              show this help and exit\n"
         "  --version           print the version and exit\n"
         "  --headless          no window: the autopilot plays (chosen by itself without a display)\n"
         "  --frames N          run N frames, then exit\n"
         "  --screenshot FILE   save a PNG of the window after --frames N frames (default 120); needs a window\n"
         "  --map N             play the map at position N (from 1) of the map list (in a window: start\n"
         "                      there at once instead of at the home screen)\n"
         "  --team hider|seeker the player's team (headless matches, and --map in a window)\n"
         "  --matches N         play N matches in a row (default 1; in a window with --map)\n"
         "  --jobs N            with --headless: play the matches in N processes, each on its own: match i\n"
         "                      (from 0) is seeded S+i (S: --seed) on a copy of the save, left as it was\n"
         "  --seed N            seed the game's random source\n"
         "  --prefs PATH        keep progress in this file (default: $HIDEOUT_PREFS, else\n"
         "                      $XDG_DATA_HOME/hideout/progress.db)\n"
         "  --events PATH       write the analytics event log here (default: $HIDEOUT_EVENTS, else\n"
         "                      $XDG_STATE_HOME/hideout/events.db)\n"
         "  --notify-due        show the reminder that fell due since the last call, then exit\n"
         "  --size WxH          window size (default 1280x720, from 320x240 to 7680x4320)\n"
         "  --safe-insets L,T,R,B  window pixels at the left, top, right and bottom edges kept clear\n"
         "                      of controls, as a phone's notch would (default 0,0,0,0)\n"
         "  --fullscreen        start in fullscreen (F11 toggles)\n"
         "  --quality low|high  graphics quality, kept for later runs (low: no shadows; default: chosen\n"
         "                      from the first frames on the first run)\n"
         "  --dev               development shortcuts and overlay (F3)\n"
         "  --quiet             no log lines on standard error\n"
         "  --autopilot         in a window: the autopilot plays the player's role (demos, screenshots)\n"
         "  --uncapped          in a window: no frame pacing and no vsync (measuring)\n"
         "  --frame-log FILE    in a window: write each frame's wall time and the peak memory to FILE\n"
         "  --no-ads            no ads at all: every ad load fails (also HIDEOUT_NO_ADS=1)\n";
}

bool TakesValue(const std::string& option) {
  for (const char* o : {"--frames", "--seed", "--map", "--matches", "--jobs", "--screenshot", "--prefs", "--events",
                        "--quality", "--team", "--size", "--safe-insets"})
    if (option == o) return true;
  return false;
}

// A repeated option overwrites its earlier value, so the last one wins. --help and --version do
// not stop the walk: a bad word after them still makes the parse fail. `error` is left untouched
// on success.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  o.args = args;
  for (size_t i = 0; i < args.size(); ++i) {
    // Bound to the option word itself, so messages still name the option after value() has moved
    // `i` on.
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Moving `i` keeps the loop from reading the value as an option. The word is taken as it is,
      // even with leading dashes: "--prefs --quiet" names a file "--quiet".
      out = args[++i];
      return true;
    };
    // Whole numbers from `min` to `max`; anything else is refused rather than wrapped.
    auto number = [&](long long min, long long max, long long& out) {
      std::string v;
      if (!value(v)) return false;
      if (!ToInt(v, out)) {
        error = a + ": not a valid number: " + v;
        return false;
      }
      if (out < min || out > max) {
        error = a + ": " + v + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
        return false;
      }
      return true;
    };
    // Upper bound for the options stored in an int, so the casts below lose nothing.
    constexpr long long INT_LIMIT = std::numeric_limits<int>::max();
    long long n = 0;
    std::string v;
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--dev") o.dev = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--quiet") o.quiet = true;
    else if (a == "--autopilot") o.autopilot = true;
    else if (a == "--no-ads") o.noAds = true;
    else if (a == "--uncapped") o.uncapped = true;
    else if (a == "--frame-log") {
      if (!value(o.frameLog)) return std::nullopt;
      // An empty name is refused because an empty frameLog stands for "not given" in the checks
      // after the loop.
      if (o.frameLog.empty()) { error = "--frame-log needs a file name"; return std::nullopt; }
    }
    else if (a == "--frames") { if (!number(0, INT_LIMIT, n)) return std::nullopt; o.frames = static_cast<int>(n); }
    else if (a == "--seed") {
      if (!number(0, std::numeric_limits<long long>::max(), n)) return std::nullopt;
      o.seed = static_cast<uint64_t>(n);
      // Tells "--seed 0" apart from no --seed, as both leave seed at 0.
      o.seedGiven = true;
    }
    else if (a == "--map") { if (!number(1, INT_LIMIT, n)) return std::nullopt; o.map = static_cast<int>(n); }
    else if (a == "--matches") { if (!number(1, INT_LIMIT, n)) return std::nullopt; o.matches = static_cast<int>(n); }
    else if (a == "--jobs") { if (!number(1, MAX_JOBS, n)) return std::nullopt; o.jobs = static_cast<int>(n); }
    else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
      if (o.screenshot.empty()) { error = "--screenshot needs a file name"; return std::nullopt; }
    } else if (a == "--prefs") {
      if (!value(o.prefsPath)) return std::nullopt;
      if (o.prefsPath.empty()) { error = "--prefs needs a file name"; return std::nullopt; }
    }
    else if (a == "--events") {
      if (!value(o.eventsPath)) return std::nullopt;
      if (o.eventsPath.empty()) { error = "--events needs a file name"; return std::nullopt; }
    }
    else if (a == "--notify-due") o.notifyDue = true;
    else if (a == "--quality") {
      if (!value(v)) return std::nullopt;
      if (v != "low" && v != "high") { error = "--quality takes low or high"; return std::nullopt; }
      o.quality = v == "high" ? 1 : 0;
    } else if (a == "--team") {
      if (!value(v)) return std::nullopt;
      if (v != "hider" && v != "seeker") { error = "--team takes hider or seeker"; return std::nullopt; }
      o.team = v;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      // Splits at the first x: "1280x720" gives "1280" and "720". With a second x, as in
      // "1280x720x2", the height part "720x2" fails in ToInt.
      auto x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) || w < MIN_WIDTH ||
          h < MIN_HEIGHT || w > MAX_WIDTH || h > MAX_HEIGHT) {
        error = "--size takes WxH, from 320x240 to 7680x4320";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--safe-insets") {
      if (!value(v)) return std::nullopt;
      long long in[4] = {0, 0, 0, 0};
      size_t from = 0;
      bool ok = true;
      for (int k = 0; k < 4 && ok; ++k) {
        // The first three numbers end at a comma, the fourth at the end of the string. For
        // "0,24,0,16" the commas are at 1, 4 and 6, and the last piece is "16". A missing number
        // leaves no comma to find; a fifth stays in the last piece, which ToInt refuses.
        size_t comma = k < 3 ? v.find(',', from) : v.size();
        ok = comma != std::string::npos && ToInt(v.substr(from, comma - from), in[k]) && in[k] >= 0 &&
             in[k] <= MAX_WIDTH;
        from = comma + 1;
      }
      if (!ok) {
        error = "--safe-insets takes four whole numbers of pixels, L,T,R,B";
        return std::nullopt;
      }
      for (int k = 0; k < 4; ++k) o.safeInsets[k] = static_cast<int>(in[k]);
    } else {
      // Names are compared whole, so "--seed=5" and stray words end up here.
      error = "unknown option: " + a;
      return std::nullopt;
    }
  }
  if (!o.frameLog.empty() && o.headless) {
    error = "--frame-log needs a window; it cannot be used with --headless";
    return std::nullopt;
  }
  if (!o.screenshot.empty() && o.headless) {
    error = "--screenshot needs a window; it cannot be used with --headless";
    return std::nullopt;
  }
  // Checked after the loop because --size may follow --safe-insets. At least one pixel must remain
  // each way: at width 1280, left 640 and right 640 are refused, 640 and 639 pass. The per-inset
  // cap keeps these int sums from overflowing.
  if (o.safeInsets[0] + o.safeInsets[2] >= o.width || o.safeInsets[1] + o.safeInsets[3] >= o.height) {
    error = "--safe-insets leave no room inside the window";
    return std::nullopt;
  }
  // frames is -1 unless given, so even "--frames 0" conflicts with --jobs.
  if (o.jobs > 0 && (!o.headless || o.frames >= 0 || o.notifyDue)) {
    error = "--jobs plays headless matches: it needs --headless, and no --frames or --notify-due";
    return std::nullopt;
  }
  // Only a missing --frames gets the default; an explicit 0 is kept.
  if (!o.screenshot.empty() && o.frames < 0) o.frames = 120;
  return o;
}
