/*
 * Plays a run's matches in parallel, each in its own process of this same program with its own
 * copy of the save. RunMatchJobs takes one snapshot of the save, starts up to o.jobs processes at
 * a time, and collects each one's output file when it ends. Match lines go to the output in match
 * order whatever order the processes finish in, while their summary lines are held back and merged
 * into one at the end. The player's own save is only read.
 */
#include "app/MatchJobs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "platform/app.h"
#include "platform/log.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

// The seeds a run's matches take: seed + i, kept inside what --seed accepts.
uint64_t MatchSeed(uint64_t seed, int index) {
  constexpr uint64_t LIMIT = uint64_t{1} << 63;  // --seed takes 0 to 2^63 - 1
  // Seed 7 gives match index 2 the seed 9; the largest seed, 2^63 - 1, wraps to 0 at index 1. The
  // sum cannot overflow, as both terms are far enough below 2^64.
  return (seed + static_cast<uint64_t>(index)) % LIMIT;
}

// A save and the files SQLite keeps beside it.
constexpr const char* SAVE_PARTS[] = {"", "-wal", "-journal"};

// Copies the save as it stands (the run holds its lock, so nobody writes it meanwhile); false when
// a part exists and cannot be copied.
bool CopySave(const std::string& from, const fs::path& to) {
  // Parts that don't exist are skipped. The -shm file is left out because SQLite rebuilds it from
  // the -wal file.
  for (const char* part : SAVE_PARTS) {
    std::error_code ec;
    const fs::path source = from + part;
    if (!fs::exists(source, ec)) continue;
    if (!fs::copy_file(source, to.string() + part, fs::copy_options::overwrite_existing, ec)) {
      Log::Error("[Headless] cannot copy the save " + source.string() + ": " + ec.message());
      return false;
    }
  }
  return true;
}

// Also clears the .lock file that the match's own process makes beside its save. Failures are
// ignored, since the whole folder is removed at the end of the run.
void RemoveSave(const fs::path& save) {
  std::error_code ec;
  for (const char* part : {"", "-wal", "-shm", "-journal", ".lock"}) fs::remove(save.string() + part, ec);
}

// One match of the run. pid stays -1 until its process starts; done means the process has been
// reaped or never started, and in the second case result keeps no lines.
struct Job {
  int index = 0;
  pid_t pid = -1;
  fs::path save, output;
  MatchJobResult result;
  bool done = false;
};

std::vector<std::string> ReadLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Starts match `job.index`'s process with its output to `job.output`; false when it cannot start.
bool Start(Job& job, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  static char name[] = "hideout";
  argv.push_back(name);
  // posix_spawn wants writable char pointers, so the arguments are copied here. argv points into
  // these strings, which must stay alive and unchanged until the spawn returns.
  std::vector<std::string> owned = args;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, job.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Runs the same executable again, wherever it was started from. Standard error is not
  // redirected, so the matches' log lines and messages appear with this process's own.
  const int err = posix_spawn(&job.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    Log::Error("[Headless] cannot start the process of match " + std::to_string(job.index + 1) + ": " +
               std::strerror(err));
    job.pid = -1;
    return false;
  }
  return true;
}

// The line of a match whose process gave none (it crashed or could not start).
std::string FailedLine(const Options& o, int index, uint64_t seed) {
  MatchRecord r;
  r.mapPosition = std::max(0, o.map);
  r.team = o.team;
  r.result = "error";
  Log::Error("[Headless] match " + std::to_string(index + 1) + " (seed " + std::to_string(seed) +
             ") ended without a result");
  return HeadlessMatchRunner::ToJson(r);
}
}  // namespace

// Builds a match's command line from the run's: options that concern the whole run are dropped
// with their values, the rest pass through. With seed 7 and index 2, "--jobs 4 --map 3" becomes
// "--map 3 --matches 1 --seed 9 --prefs <savePath>". Dropping --jobs matters, or each process
// would split its match into further processes.
std::vector<std::string> MatchJobArguments(const std::vector<std::string>& runArgs, uint64_t seed, int index,
                                           const std::string& savePath) {
  std::vector<std::string> args;
  for (size_t i = 0; i < runArgs.size(); ++i) {
    const std::string& a = runArgs[i];
    const bool dropped = a == "--jobs" || a == "--matches" || a == "--seed" || a == "--prefs";
    if (!dropped) args.push_back(a);
    if (TakesValue(a) && i + 1 < runArgs.size()) {
      ++i;
      if (!dropped) args.push_back(runArgs[i]);
    }
  }
  for (std::string a : {std::string("--matches"), std::string("1"), std::string("--seed"),
                        std::to_string(MatchSeed(seed, index)), std::string("--prefs"), savePath})
    args.push_back(std::move(a));
  return args;
}

// Totals come from the records; only the starting coins and the unlocked maps need the processes'
// summaries. Lines that are not JSON objects are skipped.
MatchSummary SummariseMatchJobs(const std::vector<MatchRecord>& records, const std::vector<std::string>& summaries) {
  MatchSummary s = HeadlessMatchRunner::Summarise(records);
  bool started = false;
  for (const std::string& line : summaries) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    if (!started && j.contains("coins_start") && j["coins_start"].is_number_integer()) {
      s.coinsStart = j["coins_start"].get<int>();
      started = true;
    }
    // Every copy unlocks maps of its own; the run reports all of them, each in the list's order.
    if (!j.contains("maps_unlocked") || !j["maps_unlocked"].is_array()) continue;
    // Marks where the next unknown map goes: just after the last one seen in this summary. Merging
    // [A, B, C] into [A, C] finds A, inserts B after it and then finds C, giving [A, B, C].
    auto at = s.mapsUnlocked.begin();
    for (const nlohmann::json& m : j["maps_unlocked"]) {
      if (!m.is_string()) continue;
      const std::string id = m.get<std::string>();
      auto known = std::find(s.mapsUnlocked.begin(), s.mapsUnlocked.end(), id);
      at = known != s.mapsUnlocked.end() ? known + 1 : s.mapsUnlocked.insert(at, id) + 1;
    }
  }
  // Every match began from the same save, so the run's end is the shared start plus each match's
  // coins: 100 with gains of 30 and 20 ends at 150. The sum is 64-bit so that it can be clamped
  // before narrowing.
  int64_t end = s.coinsStart;
  for (const MatchRecord& r : records) end += r.coins;
  s.coinsEnd = static_cast<int>(std::clamp<int64_t>(end, 0, INT32_MAX));
  return s;
}

int RunMatchJobs(const Options& o, const std::string& savePath, std::ostream& out) {
  const uint64_t seed = o.seedGiven ? o.seed : std::random_device{}();
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "hideout-jobs-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    Log::Error("[Headless] cannot make a folder for the matches' saves: " + std::string(std::strerror(errno)));
    return 1;
  }
  const fs::path dir = pattern;
  const fs::path base = dir / "start.db";
  // Every match copies this snapshot, not the live save, so all start from the same progress.
  if (!CopySave(savePath, base)) {
    fs::remove_all(dir, ec);
    return 1;
  }
  ::unsetenv("HIDEOUT_TIMES");  // the run's clock is this process's own
  // Sized once and never grown: launch derives a job's index from its address in this array.
  std::vector<Job> jobs(static_cast<size_t>(o.matches));
  size_t next = 0, printed = 0;
  int running = 0;
  bool stop = false, badOption = false;
  std::vector<MatchRecord> records;
  std::vector<std::string> summaries;
  auto launch = [&](Job& job) {
    job.index = static_cast<int>(&job - jobs.data());
    job.save = dir / ("match-" + std::to_string(job.index) + ".db");
    job.output = dir / ("match-" + std::to_string(job.index) + ".out");
    if (CopySave(base.string(), job.save) &&
        Start(job, MatchJobArguments(o.args, seed, job.index, job.save.string()))) {
      ++running;
      return;
    }
    job.done = true;  // reported as a failed match
  };
  // Must run before launch, because the new process inherits the environment as it is at the spawn
  // and reads its place in the run from this variable.
  auto setEnv = [](int index) { ::setenv("HIDEOUT_FIRST_MATCH", std::to_string(index).c_str(), 1); };
  while (printed < jobs.size()) {
    if (Application::QuitRequested() && !stop) {
      // No further match starts after this, but the loop goes on until the running processes have
      // been reaped.
      stop = true;
      for (Job& job : jobs)
        if (job.pid > 0 && !job.done) ::kill(job.pid, SIGTERM);
    }
    while (!stop && running < o.jobs && next < jobs.size()) {
      setEnv(static_cast<int>(next));
      launch(jobs[next++]);
    }
    // Lines go out in match order, each as soon as the matches before it are out.
    while (printed < next && jobs[printed].done) {
      Job& job = jobs[printed++];
      if (stop) continue;  // a match cut short by a signal is no result
      bool any = false;
      for (const std::string& line : job.result.lines) {
        // Match records are passed on unchanged. A summary covers just its own match, so it is
        // kept for the merged one.
        if (auto record = HeadlessMatchRunner::RecordFromJson(line)) {
          records.push_back(*record);
          if (!(out << line << '\n' << std::flush)) stop = true;  // nobody reads the lines any more
          any = true;
        } else if (line.find("\"summary\"") != std::string::npos) {
          summaries.push_back(line);
        }
      }
      // Exit code 2 reports a bad option, which would fail every other match too, so the run stops
      // and no error line is written for this one.
      if (job.result.exited && job.result.exitCode == 2) badOption = stop = true;
      else if (!any) {
        const std::string line = FailedLine(o, job.index, MatchSeed(seed, job.index));
        records.push_back(*HeadlessMatchRunner::RecordFromJson(line));
        if (!(out << line << '\n' << std::flush)) stop = true;
      }
    }
    if (stop && running == 0) break;
    if (printed >= jobs.size()) break;
    int status = 0;
    // Does not block, so the loop can notice a quit request while matches run; the short sleep
    // below keeps it from spinning.
    const pid_t pid = running > 0 ? ::waitpid(-1, &status, WNOHANG) : 0;
    if (pid <= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    for (Job& job : jobs) {
      // The done check matters because the system may give a finished match's process number to a
      // later one.
      if (job.pid != pid || job.done) continue;
      job.done = true;
      --running;
      job.result.exited = WIFEXITED(status);
      job.result.exitCode = job.result.exited ? WEXITSTATUS(status) : -1;
      // Read only now that the process has ended, so the file holds its complete output.
      job.result.lines = ReadLines(job.output);
      RemoveSave(job.save);
      fs::remove(job.output, ec);
    }
  }
  fs::remove_all(dir, ec);
  if (badOption) return 2;  // the matches' processes said why
  MatchSummary summary = SummariseMatchJobs(records, summaries);
  out << HeadlessMatchRunner::ToJson(summary) << '\n' << std::flush;
  // Matches that ended in an error still leave a full summary; they show in the exit code.
  return summary.errors > 0 ? 1 : 0;
}
