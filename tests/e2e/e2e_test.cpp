// Whole seeded matches through the game executable: `hideout --headless` plays them with the
// autopilot and prints one JSON line per match and a summary, and nothing else, on stdout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

// The exit code stays -1 when the command could not be started or did not exit normally.
struct GameRun {
  int exitCode = -1;
  std::vector<std::string> lines;
};

// The process id and test name keep concurrent runs apart. Two calls with the same suffix in one
// test give the same path.
std::filesystem::path Scratch(const std::string& suffix) {
  return std::filesystem::temp_directory_path() /
         ("hideout-e2e-" + std::to_string(::getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix);
}

void RemoveDb(const std::filesystem::path& db) {
  // Covers the database itself, through the empty suffix, and the side files SQLite may leave next
  // to it. Removing a file that does not exist is not an error.
  for (const char* s : {"", "-wal", "-shm", "-journal", ".lock"}) std::filesystem::remove(db.string() + s);
}

// Lines a command wrote to standard output, and its exit code.
GameRun RunCommand(const std::string& command);

// Plays with a scratch progress file; the event log goes to `events` (a scratch one when empty).
GameRun Play(const std::string& args, std::filesystem::path events = {}) {
  auto prefs = Scratch(".db");
  // Noted before a scratch path is filled in, since afterwards the two cases look alike. A log
  // passed in by the caller is left for the caller to read and remove.
  const bool ownEvents = events.empty();
  if (ownEvents) events = Scratch("-events.db");
  // Each run starts without saved progress, so an earlier run cannot influence it.
  std::filesystem::remove(prefs);
  GameRun run = RunCommand(std::string(HIDEOUT_EXE) + " --headless --quiet --prefs " + prefs.string() + " --events " +
                    events.string() + " " + args + " 2>/dev/null");
  RemoveDb(prefs);
  if (ownEvents) RemoveDb(events);
  return run;
}

GameRun RunCommand(const std::string& command) {
  GameRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::string pending;
  // fgets returns at most 4095 characters at a time, so a longer line arrives in pieces; they are
  // joined in pending until the newline comes.
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    pending += buffer;
    if (!pending.empty() && pending.back() == '\n') {
      pending.pop_back();
      run.lines.push_back(pending);
      pending.clear();
    }
  }
  int status = ::pclose(pipe);
  // pclose gives a wait status, not an exit code; a shell ended by a signal has none and is
  // reported as -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void ExpectMatchLine(const nlohmann::json& j, const std::string& team) {
  for (const char* key : {"map", "team", "result", "seconds", "kills", "allies_lost", "hp_left"})
    EXPECT_TRUE(j.contains(key)) << key << " in " << j.dump();
  // The fallback values in these reads are chosen to fail their checks: a missing "seconds" reads
  // as 0 and a missing "hp_left" as -1.
  EXPECT_EQ(j.value("team", ""), team);
  std::string result = j.value("result", "");
  EXPECT_TRUE(result == "win" || result == "loss") << j.dump();  // ended, not cut off
  EXPECT_GT(j.value("seconds", 0.0), 1.0);
  EXPECT_GE(j.value("hp_left", -1), 0);
  EXPECT_GE(j.value("kills", -1), 0);
  if (result == "loss") {
    EXPECT_EQ(j.value("hp_left", -1), 0) << "a loss is the player's death";
  }
}

TEST(HeadlessMatches, EachTeamPlaysASeededMatchToItsEnd) {
  for (std::string team : {"hider", "seeker"}) {
    GameRun run = Play("--map 1 --matches 1 --seed 5 --team " + team);
    ASSERT_EQ(run.exitCode, 0) << team;
    // Asserted because the two lines are read by index below.
    ASSERT_EQ(run.lines.size(), 2u) << team;  // one match, one summary: logs stay off stdout
    // With exceptions turned off, malformed text gives a discarded value that the assertion can
    // report along with the line.
    nlohmann::json match = nlohmann::json::parse(run.lines[0], nullptr, false);
    nlohmann::json summary = nlohmann::json::parse(run.lines[1], nullptr, false);
    ASSERT_FALSE(match.is_discarded()) << run.lines[0];
    ASSERT_FALSE(summary.is_discarded()) << run.lines[1];
    ExpectMatchLine(match, team);
    EXPECT_EQ(summary.value("matches", 0), 1);
    EXPECT_EQ(summary.value("stalemates", -1), 0);
    // With one match, exactly one of the two counts is 1; if both keys were missing the sum would
    // be 0 and fail.
    EXPECT_EQ(summary.value("wins", 0) + summary.value("losses", 0), 1);
    // The single match is also the longest. The fallbacks differ, so two missing keys cannot pass
    // as equal.
    EXPECT_DOUBLE_EQ(summary.value("longest_seconds", 0.0), match.value("seconds", -1.0));
  }
}

TEST(HeadlessMatches, TheSameSeedPlaysTheSameMatch) {
  GameRun a = Play("--map 1 --matches 1 --seed 9");
  GameRun b = Play("--map 1 --matches 1 --seed 9");
  ASSERT_EQ(a.exitCode, 0);
  // Without this, two runs that printed nothing would count as equal.
  ASSERT_FALSE(a.lines.empty());
  EXPECT_EQ(a.lines, b.lines);
}

TEST(HeadlessMatches, TheEventLogShowsTheMatchWithItsParameters) {
  const auto events = Scratch("-kept-events.db");
  // Clears leftovers, since the log is checked for starting with this match's events.
  RemoveDb(events);
  GameRun run = Play("--map 1 --matches 1 --seed 5", events);
  ASSERT_EQ(run.exitCode, 0);
  GameRun log = RunCommand(std::string(HIDEOUT_CONTENT_EXE) + " events --db " + events.string());
  GameRun last = RunCommand(std::string(HIDEOUT_CONTENT_EXE) + " events --db " + events.string() + " --last 20");
  // Removed before the assertions, because a failing one leaves the test at once and would keep
  // the files.
  RemoveDb(events);
  ASSERT_EQ(log.exitCode, 0);
  ASSERT_EQ(last.exitCode, 0);
  // More than 20 lines are needed for the end() - 20 below to be valid and for the shortened
  // listing to differ from the full one.
  ASSERT_GT(log.lines.size(), 20u);
  EXPECT_EQ(last.lines, std::vector<std::string>(log.lines.end() - 20, log.lines.end())) << "the last 20, in order";
  std::vector<std::string> states;
  for (const std::string& line : log.lines) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    for (const char* key : {"id", "time", "session", "name", "params"}) EXPECT_TRUE(j.contains(key)) << line;
    if (j["name"] == "level") {
      states.push_back(j["params"].value("state", ""));
      EXPECT_FALSE(j["params"].value("map", "").empty()) << line;
    }
  }
  // At least a start and an end; the front and back reads below rely on the list not being empty.
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states.front(), "start");
  // The event log writes "lose" where the match line writes "loss".
  EXPECT_TRUE(states.back() == "win" || states.back() == "lose") << states.back();
}

TEST(HeadlessMatches, AMapPositionOutsideTheListFailsWithoutMatchLines) {
  GameRun run = Play("--map 99 --matches 1 --seed 1");
  // A run that could not be started also gives a code other than 0, namely -1.
  EXPECT_NE(run.exitCode, 0);
  EXPECT_TRUE(run.lines.empty());
}

}  // namespace

namespace {
// The sandbox map as the autopilot plays it: seekers placed through the spawn button, fights
// started and won, and the match left through the pause screen, never run to the time bound.
TEST(HeadlessMatches, TheSandboxIsPlacedFoughtAndLeft) {
  GameRun run = Play("--map 7 --matches 2 --seed 2");
  ASSERT_EQ(run.exitCode, 0);
  // Two match lines and the summary.
  ASSERT_EQ(run.lines.size(), 3u);
  int kills = 0;
  for (int i = 0; i < 2; ++i) {
    nlohmann::json match = nlohmann::json::parse(run.lines[static_cast<size_t>(i)], nullptr, false);
    ASSERT_FALSE(match.is_discarded());
    EXPECT_EQ(match.value("map", ""), "Sandbox");
    const std::string result = match.value("result", "");
    // Unlike the other maps, this one may end in "left", so the shared match line check, which
    // accepts only a win or a loss, is not used.
    EXPECT_TRUE(result == "left" || result == "loss") << match.dump();
    EXPECT_LT(match.value("seconds", 1e9), 600.0) << match.dump();  // never to the time bound
    kills += match.value("kills", 0);
  }
  // Summed over both matches, so one match may hold all the kills.
  EXPECT_GE(kills, 2) << "placed seekers were fought and defeated";
  nlohmann::json summary = nlohmann::json::parse(run.lines[2], nullptr, false);
  EXPECT_EQ(summary.value("stalemates", -1), 0);
}
}  // namespace

namespace {
// The result screens' videos as the autopilot takes them: a lost match revived once by its video
// plays on to its real end in one line; a win's x2 video multiplies the reward; with ads off the
// screens fall back to "No, thanks" and the plain collect, and no video is counted.
TEST(HeadlessMatches, ResultScreenVideosReviveOnceAndMultiplyTheWin) {
  struct Case {
    const char* args;
    bool ads;
  };
  // Seed 15 loses its first life on the first map.
  for (const Case& c : {Case{"--map 1 --matches 1 --seed 15", true}, Case{"--map 1 --matches 1 --seed 15 --no-ads", false}}) {
    SCOPED_TRACE(c.args);
    const auto events = Scratch("-result-events.db");
    RemoveDb(events);
    GameRun run = Play(c.args, events);
    GameRun log = RunCommand(std::string(HIDEOUT_CONTENT_EXE) + " events --db " + events.string());
    RemoveDb(events);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u) << "one line for the match, revived or not, and the summary";
    nlohmann::json match = nlohmann::json::parse(run.lines[0], nullptr, false);
    ASSERT_TRUE(match.is_object()) << run.lines[0];
    ExpectMatchLine(match, "hider");

    // The match's course in the event log: level states, the first death and the videos' placements.
    std::vector<std::string> course;
    double firstDeath = -1;
    for (const std::string& line : log.lines) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_object()) continue;
      const auto& params = j["params"];
      if (j["name"] == "level") course.push_back(params.value("state", ""));
      if (j["name"] == "first_die") firstDeath = std::stod(params.value("time", "-1"));
      if (j["name"] == "ad_impression" && params.value("ad_format", "") == "REWARDED")
        course.push_back("video:" + params.value("placement", ""));
    }
    auto at = [&course](const std::string& what) { return std::find(course.begin(), course.end(), what) - course.begin(); };
    std::vector<std::string> ends;
    for (const std::string& e : course)
      if (e == "win" || e == "lose") ends.push_back(e);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.front(), "lose") << "the seed's first life is lost";
    EXPECT_EQ(match.value("result", ""), ends.back() == "win" ? "win" : "loss") << "the line reports the last end";
    const nlohmann::json& videos = match["videos"];
    const int coins = match.value("coins", -1);
    if (c.ads) {
      EXPECT_EQ(videos.value("revive", 0), 1);
      ASSERT_EQ(ends.size(), 2u) << "revived once, then the match ended for good";
      EXPECT_LT(at("lose"), at("video:revive"));
      EXPECT_LT(at("video:revive"), static_cast<long>(course.size()));
      EXPECT_GT(match.value("seconds", 0.0), firstDeath) << "seconds count the whole match, not the first life";
      if (ends.back() == "win") {
        EXPECT_EQ(videos.value("x2", 0), 1);
        EXPECT_LT(at("win"), at("video:winx2coin"));
        EXPECT_GE(coins, 200) << "the win's 100 coins at least doubled";
      }
    } else {
      for (const char* v : {"scan", "speed", "hide", "ammo", "revive", "x2"}) EXPECT_EQ(videos.value(v, -1), 0) << v;
      EXPECT_EQ(match["ads"].value("rewarded", -1), 0);
      EXPECT_EQ(ends.size(), 1u) << "no revive without a video";
      EXPECT_LT(coins, 200);
    }
  }
}
}  // namespace

namespace {
// --jobs plays each match on its own (seed S+i, from a copy of the save as it was): the lines are
// those of one-match runs from that save, in order, for any number of processes, the summary adds
// them up, and the save is left as it was.
TEST(HeadlessMatches, MatchesInSeveralProcessesPlayAsOneMatchRunsFromTheSave) {
  const auto prefs = Scratch("-jobs.db");
  const auto copy = Scratch("-jobs-copy.db");
  RemoveDb(prefs);
  const std::string game = std::string(HIDEOUT_EXE) + " --headless --quiet --map 1 --team seeker ";
  auto play = [&](const std::filesystem::path& save, const std::string& args) {
    return RunCommand(game + "--prefs " + save.string() + " " + args + " 2>/dev/null");
  };
  // A save past its first match (the tutorial), so the copies hold progress of their own.
  ASSERT_EQ(play(prefs, "--matches 1 --seed 1").exitCode, 0);
  std::vector<std::string> alone;
  int coins = 0;
  for (int seed : {7, 8, 9}) {
    RemoveDb(copy);
    std::filesystem::copy_file(prefs, copy);
    GameRun one = play(copy, "--matches 1 --seed " + std::to_string(seed));
    ASSERT_EQ(one.exitCode, 0);
    ASSERT_EQ(one.lines.size(), 2u);
    alone.push_back(one.lines[0]);
    coins += nlohmann::json::parse(one.lines[0]).value("coins", 0);
  }
  RemoveDb(copy);
  const int coinsStart = nlohmann::json::parse(play(prefs, "--matches 1 --seed 1 --jobs 1").lines.back()).value("coins_start", -1);
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    GameRun run = play(prefs, "--matches 3 --seed 7 --jobs " + std::to_string(jobs));
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(run.lines.begin(), run.lines.begin() + 3), alone);
    nlohmann::json summary = nlohmann::json::parse(run.lines[3], nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.lines[3];
    EXPECT_EQ(summary.value("matches", 0), 3);
    EXPECT_EQ(summary.value("coins_start", -1), coinsStart) << "every run starts from the same save";
    EXPECT_EQ(summary.value("coins_end", -1), coinsStart + coins);
  }
  RemoveDb(prefs);
}
}  // namespace
