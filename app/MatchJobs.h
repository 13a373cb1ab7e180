#pragma once
// `--headless --matches M --jobs N`: the matches played by N processes of this program at a time.
// Each match is played on its own, as a one-match run: match i (from 0) by a process seeded
// seed + i, from a copy of the save as it was when the run began, on the map the run's i-th match
// would take from that save. Its line is printed as that process printed it, in match order, and
// one summary line adds the matches up. The same seed and save give the same lines whatever N is.
// The save itself is left as it was: the copies and what the matches gained are thrown away.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/autopilot/HeadlessMatchRunner.h"

struct Options;

// What one match's process printed and how it ended.
struct MatchJobResult {
  std::vector<std::string> lines;  // its standard output, line by line
  bool exited = false;             // ended by itself (not by a signal)
  int exitCode = 0;
};

// The arguments of match `index`'s process: the run's own minus --jobs, --matches, --seed and
// --prefs, then one match with its seed and save copy.
std::vector<std::string> MatchJobArguments(const std::vector<std::string>& runArgs, uint64_t seed, int index,
                                           const std::string& savePath);

// The summary line's figures for the matches `records` (in order), given what each process's
// own summary said (`summaries`, JSON lines; the run's starting balance and unlocked maps come
// from them): coins_end is the starting balance plus what the matches gained.
MatchSummary SummariseMatchJobs(const std::vector<MatchRecord>& records, const std::vector<std::string>& summaries);

// Plays the run `o` asks for; returns the exit code (0, 1 when a match failed or never started,
// 2 when an option names what the content lacks).
int RunMatchJobs(const Options& o, const std::string& savePath, std::ostream& out);
