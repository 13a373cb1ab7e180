// Cost of one nearest-opponent refresh of the roster (every seeker against every hider and back),
// with N characters per team, on the worker pool (one job per character, or one job over all of
// them), as a plain loop on the main thread, and by size (the form the game uses: the loop below
// a threshold, the batched job above it). Ratios are printed at the end; "by size/best" near 1 at
// every size shows the threshold is where the two forms cross.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/jobs.h"

namespace {

std::vector<Vector3> Scatter(int n, unsigned seed) {
  std::vector<Vector3> out;
  out.reserve(n);
  unsigned s = seed;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24) * 200.0f - 100.0f;
  };
  for (int i = 0; i < n; ++i) out.emplace_back(next(), 0.0f, next());
  return out;
}

using Search = GameCharactersControllerVesmar::DistanceSearch;
std::map<std::pair<int, int>, double> g_usPerRefresh;  // (form, characters per team)

void Refresh(benchmark::State& state, Search jobs) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Vector3> seekers = Scatter(n, 1), hiders = Scatter(n, 2);
  std::vector<int32_t> out;
  Jobs();  // start the pool outside the timing
  for (auto _ : state) {
    GameCharactersControllerVesmar::NearestIndices(jobs, seekers, hiders, out);
    benchmark::DoNotOptimize(out.data());
    GameCharactersControllerVesmar::NearestIndices(jobs, hiders, seekers, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["characters_per_team"] = n;
  state.SetItemsProcessed(state.iterations() * 2 * n);
}

void BM_RefreshJobPerCharacter(benchmark::State& state) { Refresh(state, Search::JobPerCharacter); }
void BM_RefreshBatchedJob(benchmark::State& state) { Refresh(state, Search::BatchedJob); }
void BM_RefreshMainThreadLoop(benchmark::State& state) { Refresh(state, Search::MainThread); }
void BM_RefreshBySize(benchmark::State& state) { Refresh(state, Search::BySize); }

BENCHMARK(BM_RefreshJobPerCharacter)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshBatchedJob)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshMainThreadLoop)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshBySize)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

const char* const FORMS[] = {"JobPerCharacter", "BatchedJob", "MainThreadLoop", "BySize"};

// Collects the per-refresh times so the two forms can be compared side by side.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const std::string name = r.benchmark_name();
      int form = 0;
      while (form < 4 && name.find(FORMS[form]) == std::string::npos) ++form;
      int n = std::stoi(name.substr(name.find('/') + 1));
      g_usPerRefresh[{form, n}] = r.GetAdjustedRealTime();  // the unit is microseconds
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nOne nearest-opponent refresh (both teams), workers: %d\n", Jobs().WorkerCount());
  std::printf("%9s %20s %20s %20s %14s %12s %12s %12s\n", "per team", "job per character us", "one batched job us",
              "main-thread loop us", "by size us", "per-char/loop", "batched/loop", "by size/best");
  for (int n : {10, 100, 300, 1000}) {
    double t[4] = {0, 0, 0, 0};
    bool all = true;
    for (int f = 0; f < 4; ++f) {
      auto it = g_usPerRefresh.find({f, n});
      if (it == g_usPerRefresh.end()) all = false;
      else t[f] = it->second;
    }
    if (!all) continue;
    std::printf("%9d %20.1f %20.1f %20.1f %14.1f %12.1f %12.1f %12.2f\n", n, t[0], t[1], t[2], t[3], t[0] / t[2],
                t[1] / t[2], t[3] / std::min(t[1], t[2]));
  }
  return 0;
}
