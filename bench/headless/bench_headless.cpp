// Whole headless runs of the game executable (`--headless --map M --matches N --seed S`): game
// seconds played per wall-clock second over the whole process, and, from the run's own clock
// (HIDEOUT_TIMES), in the match frames, in the frames around them and at start-up.
//
//   bench_headless [--map 2] [--matches 20] [--seed 1] [--jobs 4] [--baseline OTHER_EXE]
//                  [--rounds 1] [benchmark flags]
//
// --baseline plays the same runs with another build of the game, alternating with this one in
// each round, and prints this build's figures as ratios of the other's (an older build may lack
// the run's clock: only its whole-process figures are shown). --jobs also times the run played by
// that many processes and one process alike from a save past its first match (with --jobs each
// match is played on its own from that save).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

struct Config {
  std::string exe = HIDEOUT_EXE, baseline;
  int map = 2, matches = 20, jobs = 0, rounds = 1;
  long long seed = 1;
} g_config;

// Sums over the rounds of one kind of run.
struct Totals {
  int runs = 0;
  double processWall = 0, gameSeconds = 0;
  double startWall = 0, matchWall = 0, otherWall = 0;
  long matchFrames = 0, otherFrames = 0;
  bool clocked = false;  // the run reported its own clock
  std::vector<std::string> lines;  // the first run's match lines
};
std::map<std::string, Totals> g_totals;  // "this", "baseline", "this --jobs N"

// Plays one run (from a copy of `startSave` when given, else a fresh save); false when it failed.
bool PlayRun(const std::string& exe, int jobs, Totals& totals, const fs::path& startSave = {}) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dirTemplate = std::string(tmp && *tmp ? tmp : "/tmp") + "/hideout-bench-XXXXXX";
  std::vector<char> buffer(dirTemplate.begin(), dirTemplate.end());
  buffer.push_back('\0');
  const char* made = ::mkdtemp(buffer.data());
  if (!made) return false;
  const fs::path dir = made;
  const fs::path times = dir / "times.json";
  std::error_code ec;
  if (!startSave.empty() && !fs::copy_file(startSave, dir / "p.db", ec)) {
    fs::remove_all(dir);
    return false;
  }
  std::string command = "HIDEOUT_TIMES='" + times.string() + "' '" + exe + "' --headless --quiet --prefs '" +
                        (dir / "p.db").string() + "' --events '" + (dir / "e.db").string() + "' --map " +
                        std::to_string(g_config.map) + " --matches " + std::to_string(g_config.matches) +
                        " --seed " + std::to_string(g_config.seed) +
                        (jobs > 0 ? " --jobs " + std::to_string(jobs) : std::string()) + " 2>/dev/null";
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = ::popen(command.c_str(), "r");
  std::vector<std::string> lines;
  if (pipe) {
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) lines.emplace_back(line);
  }
  const int status = pipe ? ::pclose(pipe) : -1;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::optional<nlohmann::json> clock;
  if (std::ifstream in(times); in) {
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object()) clock = j;
  }
  fs::remove_all(dir);
  if (status != 0) return false;
  double game = 0;
  std::vector<std::string> matchLines;
  for (const std::string& text : lines) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object() && j.contains("result")) {
      game += j.value("seconds", 0.0);
      matchLines.push_back(text);
    }
  }
  if (totals.runs == 0) totals.lines = matchLines;
  ++totals.runs;
  totals.processWall += wall;
  totals.gameSeconds += game;
  if (clock) {
    totals.clocked = true;
    totals.startWall += clock->value("start_wall_seconds", 0.0);
    totals.matchWall += clock->value("match_wall_seconds", 0.0);
    totals.otherWall += clock->value("other_wall_seconds", 0.0);
    totals.matchFrames += clock->value("match_frames", 0L);
    totals.otherFrames += clock->value("other_frames", 0L);
  }
  return true;
}

// A save past its first match (the tutorial), for runs whose matches all start from it.
fs::path PlayedSave() {
  static fs::path save;
  if (!save.empty()) return save;
  const char* tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/hideout-bench-save-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) return {};
  const fs::path dir = buffer.data();
  const std::string command = "'" + g_config.exe + "' --headless --quiet --prefs '" + (dir / "p.db").string() +
                              "' --events '" + (dir / "e.db").string() + "' --map " + std::to_string(g_config.map) +
                              " --matches 1 --seed 0 >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  save = dir / "p.db";
  return save;
}

void HeadlessRuns(benchmark::State& state) {
  for (auto _ : state) {
    for (int round = 0; round < g_config.rounds; ++round) {
      // Alternating, so a change in the machine's load falls on both builds alike.
      if (!g_config.baseline.empty() && !PlayRun(g_config.baseline, 0, g_totals["baseline"])) {
        state.SkipWithError("the baseline run failed");
        return;
      }
      if (!PlayRun(g_config.exe, 0, g_totals["this"])) {
        state.SkipWithError("the run failed");
        return;
      }
      // Matches played apart and together from one played save: ordinary matches both ways.
      if (g_config.jobs > 0 && (PlayedSave().empty() || !PlayRun(g_config.exe, g_config.jobs, g_totals["jobs"], PlayedSave()) ||
                                !PlayRun(g_config.exe, 0, g_totals["played"], PlayedSave()))) {
        state.SkipWithError("the runs from a played save failed");
        return;
      }
    }
  }
  const Totals& t = g_totals["this"];
  state.counters["x_real_time"] = t.processWall > 0 ? t.gameSeconds / t.processWall : 0;
}

constexpr double FRAME = 1.0 / 60;

void Print(const char* name, const Totals& t) {
  if (t.runs == 0) return;
  std::printf("%s (%d runs):\n", name, t.runs);
  std::printf("  whole process        %8.2f s wall for %8.1f game s of matches  %7.1f x real time\n",
              t.processWall / t.runs, t.gameSeconds / t.runs, t.gameSeconds / t.processWall);
  if (!t.clocked) return;
  auto line = [&t](const char* what, long frames, double wall) {
    std::printf("  %-20s %8.2f s wall for %8.1f game s (%6ld frames)  %7.1f x real time\n", what, wall / t.runs,
                frames * FRAME / t.runs, frames / t.runs, wall > 0 ? frames * FRAME / wall : 0);
  };
  std::printf("  start-up             %8.2f s wall\n", t.startWall / t.runs);
  line("match frames", t.matchFrames, t.matchWall);
  line("frames around them", t.otherFrames, t.otherWall);
  line("all frames", t.matchFrames + t.otherFrames, t.matchWall + t.otherWall);
}

double Multiple(const Totals& t, bool inMatch) {
  if (inMatch) return t.matchWall > 0 ? t.matchFrames * FRAME / t.matchWall : 0;
  return t.processWall > 0 ? t.gameSeconds / t.processWall : 0;
}
}  // namespace

BENCHMARK(HeadlessRuns)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--map") g_config.map = std::atoi(v.c_str());
    else if (a == "--matches") g_config.matches = std::atoi(v.c_str());
    else if (a == "--seed") g_config.seed = std::atoll(v.c_str());
    else if (a == "--jobs") g_config.jobs = std::atoi(v.c_str());
    else if (a == "--rounds") g_config.rounds = std::max(1, std::atoi(v.c_str()));
    else if (a == "--baseline") g_config.baseline = v;
    else if (a == "--exe") g_config.exe = v;
    else {
      std::fprintf(stderr, "bench_headless: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_totals.count("jobs") && !PlayedSave().empty()) fs::remove_all(PlayedSave().parent_path());
  std::printf("\nheadless --map %d --matches %d --seed %lld (goal: >= 250 x real time):\n", g_config.map,
              g_config.matches, g_config.seed);
  Print("this build", g_totals["this"]);
  Print("baseline build", g_totals["baseline"]);
  const Totals &now = g_totals["this"], &base = g_totals["baseline"], &jobs = g_totals["jobs"];
  if (jobs.runs > 0) {
    Print(("this build, --jobs " + std::to_string(g_config.jobs)).c_str(), jobs);
    Print("this build, one process, from the same played save", g_totals["played"]);
    // Each match on its own from the starting save: other matches than one process's, as many.
    std::printf("  --jobs %d against one process (both from the played save): %.2f x the game seconds per wall "
                "second\n", g_config.jobs, Multiple(jobs, false) / Multiple(g_totals["played"], false));
  }
  if (base.runs > 0 && now.runs > 0) {
    std::printf("this build against the baseline: whole process %.2f x faster", Multiple(now, false) / Multiple(base, false));
    if (base.clocked) std::printf(", match frames %.2f x faster", Multiple(now, true) / Multiple(base, true));
    std::printf("; match lines %s\n", base.lines == now.lines ? "identical" : "differ");
  }
  return 0;
}
