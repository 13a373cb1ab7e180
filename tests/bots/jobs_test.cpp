// A run of matches in several processes: each match's process gets the run's options with its own
// match count, seed and save; the summary adds the matches up and lists every map any copy of the
// save unlocked, in the map list's order.
#include <gtest/gtest.h>

#include "app/MatchJobs.h"

TEST(MatchJobs, EachMatchProcessKeepsTheRunsOptionsWithItsOwnSeedAndSave) {
  struct Case {
    std::vector<std::string> run;
    uint64_t seed;
    int index;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {{"--headless", "--map", "2", "--matches", "20", "--jobs", "4", "--seed", "5"}, 5, 3,
       {"--headless", "--map", "2", "--matches", "1", "--seed", "8", "--prefs", "copy.db"}},
      // Values that read like options stay with their option.
      {{"--headless", "--events", "--seed", "--prefs", "--jobs", "--jobs", "2"}, 0, 0,
       {"--headless", "--events", "--seed", "--matches", "1", "--seed", "0", "--prefs", "copy.db"}},
      // Seeds stay inside what --seed accepts.
      {{"--headless", "--seed", "9223372036854775807"}, 9223372036854775807ull, 2,
       {"--headless", "--matches", "1", "--seed", "1", "--prefs", "copy.db"}},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchJobArguments(c.run, c.seed, c.index, "copy.db"), c.want);
}

TEST(MatchJobs, TheSummaryAddsTheMatchesUpAndEveryUnlockedMap) {
  auto record = [](const char* result, double seconds, int coins) {
    MatchRecord r;
    r.result = result;
    r.seconds = seconds;
    r.coins = coins;
    r.rewardedVideos = 2;
    return r;
  };
  const std::vector<MatchRecord> records = {record("win", 30, 100), record("loss", 50, 20), record("error", 0, 0)};
  const std::vector<std::string> summaries = {
      R"({"summary":true,"coins_start":300,"maps_unlocked":["House","Park"]})",
      R"({"summary":true,"coins_start":300,"maps_unlocked":["House","School","Park","Harbor"]})"};
  MatchSummary s = SummariseMatchJobs(records, summaries);
  EXPECT_EQ(s.matches, 3);
  EXPECT_EQ(s.wins, 1);
  EXPECT_EQ(s.losses, 1);
  EXPECT_EQ(s.errors, 1);
  EXPECT_DOUBLE_EQ(s.longestSeconds, 50);
  EXPECT_EQ(s.rewardedVideos, 6);
  EXPECT_EQ(s.coinsStart, 300);
  EXPECT_EQ(s.coinsEnd, 420);
  EXPECT_EQ(s.mapsUnlocked, (std::vector<std::string>{"House", "School", "Park", "Harbor"}));
}

TEST(MatchJobs, AMatchLineReadsBackAsItsRecord) {
  MatchRecord r;
  r.map = "School";
  r.mapPosition = 2;
  r.team = "seeker";
  r.result = "loss";
  r.seconds = 41.25;
  r.kills = 3;
  r.alliesLost = 1;
  r.hpLeft = 0;
  r.coins = 20;
  r.interstitials = 1;
  r.rewardedVideos = 3;
  r.appOpenAds = 1;
  r.videos.scan = 1;
  r.videos.x2 = 1;
  r.pauses = 2;
  const std::string line = HeadlessMatchRunner::ToJson(r);
  auto back = HeadlessMatchRunner::RecordFromJson(line);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(HeadlessMatchRunner::ToJson(*back), line);
  for (const char* bad : {"", "{}", R"({"summary":true})", R"({"result":1})", R"({"result":"win","kills":"x"})", "[1]"})
    EXPECT_FALSE(HeadlessMatchRunner::RecordFromJson(bad).has_value()) << bad;
}
