// The headless runner's report: a match that never started is an error, counted apart (and the
// run fails), never a stalemate; each line carries the coins the match paid.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/autopilot/HeadlessMatchRunner.h"

TEST(HeadlessReport, ResultsAreCountedByKindAndErrorsApart) {
  auto record = [](const char* result, double seconds) {
    MatchRecord r;
    r.result = result;
    r.seconds = seconds;
    return r;
  };
  std::vector<MatchRecord> records = {record("win", 30), record("loss", 10), record("stalemate", 600),
                                      record("error", 0), record("win", 50)};
  MatchSummary s = HeadlessMatchRunner::Summarise(records);
  EXPECT_EQ(s.matches, 5);
  EXPECT_EQ(s.wins, 2);
  EXPECT_EQ(s.losses, 1);
  EXPECT_EQ(s.stalemates, 1);
  EXPECT_EQ(s.errors, 1);
  EXPECT_DOUBLE_EQ(s.longestSeconds, 600);
  nlohmann::json summary = nlohmann::json::parse(HeadlessMatchRunner::ToJson(s));
  EXPECT_EQ(summary["errors"], 1);

  MatchRecord paid = record("win", 42.5);
  paid.coins = 35;
  nlohmann::json line = nlohmann::json::parse(HeadlessMatchRunner::ToJson(paid));
  EXPECT_EQ(line["coins"], 35);
  EXPECT_EQ(line["result"], "win");
}
