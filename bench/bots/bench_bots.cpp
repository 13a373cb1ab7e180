// One game frame (bot decisions, crowd update, physics step with the attackers, nearest-opponent
// refresh, the autopilot's input, the sound clocks) in a standard match and with 50, 200 and 500
// bots on the largest map (clumped at the start points, then spread over the map), and how much
// faster than real time a headless standard match runs. Then the crowds again in interleaved
// rounds (50 and 500 bots alternately, this thread's processor time, each round's fights drawn
// from its own seed), for the cost a bot at 500 over the cost a bot at 50 round by round, and
// where a bot's frame goes at 50 and at 500. The rounds' figures depend on what ran before them
// in the process (compare whole runs with the same options).
// Options after the benchmark library's: --rounds=N (default 7), --cpu=N (pin the process to
// that core).
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "characters/bots/BotVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/map/MapVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/audio.h"
#include "platform/frame_costs.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/navigation_components.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/time.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"

namespace {
constexpr float DT = 1.0f / 60.0f;
// Plays on without the pause screen: the figures are of frames of play.
Autopilot g_autopilot([] {
  AutopilotSettings settings;
  settings.pauseAtSeconds = 0;
  return settings;
}());
// A crowd's frame: wall-clock ms and this thread's processor ms (what the shared machine's load
// does not add to), medians of 10-frame blocks.
struct CrowdCost {
  double ms = 0, cpuMs = 0;
};
enum Placement { CLUMPED = 0, SPREAD = 1 };
std::map<std::pair<int, int>, CrowdCost> g_crowd;  // (placement, bots on the largest map) -> cost
std::vector<std::pair<std::string, double>> g_standardMs;  // map -> ms of a standard match frame
double g_realTimeMultiple = 0;

GamePlayControllerVesmar* Controller() { return GamePlayControllerVesmar::Ins(); }
DataManagerVesmar* Store() { return DataManagerVesmar::Ins(); }

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The bench's own parts of a frame while frame costs are on (the world times the rest).
struct OwnParts {
  double autopilotMs = 0, soundMs = 0;
} g_own;

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// As the game's frame: the world, then the sound clocks (one-shot sounds end and their items
// go back to the queue).
void Frame() {
  if (!FrameCosts::Enabled()) {
    g_autopilot.Tick(DT);
    GetWorld().Step(DT);
    Audio().Update(DT);
    return;
  }
  double t = NowMs();
  g_autopilot.Tick(DT);
  g_own.autopilotMs += NowMs() - t;
  GetWorld().Step(DT);
  t = NowMs();
  Audio().Update(DT);
  g_own.soundMs += NowMs() - t;
}

// Tests before each frame and once more after the last, so a condition that already holds costs no
// frame. Callers that only want time to pass give a condition that is never true: with 30 it runs
// exactly 30 frames, half a game second.
bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

bool Boot() {
  static bool booted = false;
  if (booted) return Store() && Controller();
  booted = true;
  Log::SetEnabled(false);
  Random::InitState(1);
  SetPreferences(CreateMemoryPreferences());
  ResetWorld();
  if (!SceneManager::LoadScene(0)) return false;
  if (!FramesUntil([] { return Store() && Store()->IsDataLoaded && Controller(); }, 60 * 120)) return false;
  // A save past its first match: the first one is the tutorial (its own roster, and a page that
  // freezes the game until a touch).
  Store()->SetIsTutorial(false);
  return true;
}

// The records still belong to the store's list. Without a store or a list the result is empty,
// which callers treat as a reason to skip.
std::vector<MapDataVesmar*> NormalMaps() {
  std::vector<MapDataVesmar*> maps;
  if (ListMapDataVesmar* list = Store() ? Store()->GetListMapData() : nullptr)
    for (MapDataVesmar* m : list->Datas)
      if (m && m->PlayMode == GameplayModeNextbot::Normal) maps.push_back(m);
  return maps;
}

// Starts a Hider match on `map`; false when it never starts.
bool StartMatch(MapDataVesmar* map) {
  GamePlayControllerVesmar* c = Controller();
  if (c->IsPlaying()) c->QuitGame(false);
  FramesUntil([] { return false; }, 30);
  g_autopilot.Reset();
  Time::SetTimeScale(1);  // a result screen left the game stopped
  c->LoadLevel(map, false, false);
  if (!FramesUntil([c] { return c->IsPlaying(); }, 60 * 10)) {
    c->StartPlay();  // no role reveal screen to start it
  }
  return c->IsPlaying();
}

// Compares floor area only, width times depth: 40 by 30 (1200) beats 50 by 20 (1000) whatever
// their heights. Starting from -1 lets even a map of zero area be chosen, and a tie keeps the
// earlier map. Null when no scene loads.
MapDataVesmar* LargestMap() {
  MapDataVesmar* best = nullptr;
  float bestArea = -1;
  for (MapDataVesmar* m : NormalMaps()) {
    // A scene the controller has open (the background map) is measured in place, never unloaded.
    bool open = SceneManager::IsLoaded(m->SceneId);
    if (!open && !SceneManager::LoadScene(m->SceneId)) continue;
    Bounds area = SceneDrawnArea(m->SceneId, 0);
    float a = area.Size().x * area.Size().z;
    if (!open) SceneManager::UnloadScene(m->SceneId);
    if (a > bestArea) bestArea = a, best = m;
  }
  return best;
}

// Adds bots of both teams (half each) until `total` are in play: clumped, within 12 m of the
// start points (as a match places them, so every clump fights at once), or spread over random
// mesh points of the whole map. The player turns invisible so the crowd fights itself at full
// size while it is measured.
void FillWithBots(int total, Placement placement) {
  GamePlayControllerVesmar* c = Controller();
  GameCharactersControllerVesmar* roster = c->CharactersController();
  MapVesmar* map = c->CurrentMap();
  if (!roster || !map) return;
  c->player->SetVisible(false);
  std::vector<Vector3> anchors;
  for (Transform* t : map->hiderAvailablePositions) anchors.push_back(t->Position());
  for (Transform* t : map->seekerAvailablePositions) anchors.push_back(t->Position());
  if (anchors.empty()) return;
  const Bounds area = SceneDrawnArea(map->gameObject->SceneIndex(), 0);
  int have = static_cast<int>(roster->ActivingSeekers().size() + roster->ActivingHiders().size()) - 1;
  for (int i = std::max(0, have); i < total; ++i) {
    bool seeker = i % 2 == 0;
    Vector3 around = anchors[static_cast<size_t>(i) % anchors.size()] + Random::InsideUnitSphere() * 12.0f;
    std::optional<Vector3> found = NavMesh::SamplePosition(around, 12);
    if (placement == SPREAD) {
      // Points of the map's box until one lies near the mesh (a miss must not pile bots up).
      const Vector3 lo = area.Min(), hi = area.Max();
      found.reset();
      for (int tries = 0; !found && tries < 100; ++tries)
        found = NavMesh::SamplePosition(
            Vector3(Random::Range(lo.x, hi.x), Random::Range(lo.y, hi.y), Random::Range(lo.z, hi.z)), 6);
    }
    Vector3 at = found.value_or(anchors[0]);
    BotVesmar* bot = roster->CreateCharacter(seeker ? roster->seekerTemplate : roster->hiderTemplate, at,
                                             Vector3(0.0f), 100 + i);
    if (!bot) continue;
    CharacterDataVesmar* data = seeker ? Store()->GetRandomSeekerCharacterData(GameModeNextBot::Normal)
                                       : roster->modelData;
    bot->SetData(data, false, false);
    (seeker ? roster->createdSeekerBots : roster->createdHiderBots).push_back(bot);
    roster->ActiveList(seeker ? TeamNextBot::Seeker : TeamNextBot::Hider).push_back(bot);
    bot->StartPlay();
  }
}

// A standard Hider match on the map at position range(0) of the normal maps.
void StandardMatchFrame(benchmark::State& state) {
  std::vector<MapDataVesmar*> maps = Boot() ? NormalMaps() : std::vector<MapDataVesmar*>{};
  const size_t position = static_cast<size_t>(state.range(0));
  if (position >= maps.size()) {
    state.SkipWithError("no such map");
    return;
  }
  MapDataVesmar* map = maps[position];
  if (!StartMatch(map)) {
    state.SkipWithError("no match could start");
    return;
  }
  state.SetLabel(map->ID);
  FramesUntil([] { return false; }, 120);
  auto start = std::chrono::steady_clock::now();
  int frames = 0, restarts = 0;
  for (auto _ : state) {
    // A match that ended (its result screen stops the game) is played again.
    if (!Controller()->IsPlaying() || Time::TimeScale() == 0) {
      ++restarts;
      state.PauseTiming();
      const auto restart = std::chrono::steady_clock::now();
      StartMatch(map);
      start += std::chrono::steady_clock::now() - restart;
      state.ResumeTiming();
    }
    Frame();
    ++frames;
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  g_standardMs.emplace_back(map->ID, ms / std::max(1, frames));
  state.counters["restarts"] = restarts;
}

// A fresh match on the largest map filled with `bots`, given 30 frames to settle; false when no
// match could start there.
bool StartCrowd(int bots, Placement placement) {
  static MapDataVesmar* largest = nullptr;
  if (Boot() && !largest) largest = LargestMap();
  if (!largest || !StartMatch(largest)) return false;
  FillWithBots(bots, placement);
  FramesUntil([] { return false; }, 30);
  return true;
}

void CrowdFrame(benchmark::State& state) {
  const int bots = static_cast<int>(state.range(0));
  const auto placement = static_cast<Placement>(state.range(1));
  if (!StartCrowd(bots, placement)) {
    state.SkipWithError("no match could start on the largest map");
    return;
  }
  state.SetLabel(placement == SPREAD ? "spread" : "clumped");
  state.counters["bots_at_start"] = static_cast<double>(Controller()->CharactersController()->ActivingSeekers().size() +
                                                        Controller()->CharactersController()->ActivingHiders().size() - 1);
  // The median of blocks of frames: a burst of load on the shared machine spoils a few blocks, not
  // the figure.
  constexpr int BLOCK = 10;
  std::vector<double> blocks, cpuBlocks;
  auto start = std::chrono::steady_clock::now();
  double cpuStart = ThreadCpuMs();
  int frames = 0;
  int stopped = 0;
  for (auto _ : state) {
    Frame();
    stopped += Time::TimeScale() == 0;
    if (++frames % BLOCK == 0) {
      const auto now = std::chrono::steady_clock::now();
      const double cpuNow = ThreadCpuMs();
      blocks.push_back(std::chrono::duration<double, std::milli>(now - start).count() / BLOCK);
      cpuBlocks.push_back((cpuNow - cpuStart) / BLOCK);
      start = now;
      cpuStart = cpuNow;
    }
  }
  g_crowd[{placement, bots}] = {Median(blocks), Median(cpuBlocks)};
  state.counters["stopped_frames"] = stopped;  // frames with the game stopped (must be 0)
  state.counters["bots_at_end"] = static_cast<double>(Controller()->CharactersController()->ActivingSeekers().size() +
                                                      Controller()->CharactersController()->ActivingHiders().size() - 1);
}

// Whole standard matches back to back: game seconds simulated per wall-clock second.
void HeadlessSpeed(benchmark::State& state) {
  std::vector<MapDataVesmar*> maps = Boot() ? NormalMaps() : std::vector<MapDataVesmar*>{};
  if (maps.empty()) {
    state.SkipWithError("no maps");
    return;
  }
  double game = 0, wall = 0;
  for (auto _ : state) {
    if (!StartMatch(maps.front())) {
      state.SkipWithError("no match could start");
      return;
    }
    auto start = std::chrono::steady_clock::now();
    double t0 = Time::GameTime();
    FramesUntil([] { return !Controller()->IsPlaying() || Time::TimeScale() == 0; }, 60 * 120);
    game += Time::GameTime() - t0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  g_realTimeMultiple = wall > 0 ? game / wall : 0;
  state.counters["x_real_time"] = g_realTimeMultiple;
}

// Where a crowd's frame goes: ms a frame by part, medians of 10-frame blocks.
using PartCosts = std::map<std::string, double>;

// One measured crowd outside the benchmark library (StartCrowd, then `frames` frames), all drawn
// from `seed` (the same seed gives the same fight, so rounds differ by the machine, not by where
// the bots happened to stand). Processor ms a frame (median of 10-frame blocks); with `parts`,
// frame costs are on and each part's median is filled in.
double CrowdCpuMs(int bots, Placement placement, int frames, uint64_t seed, PartCosts* parts) {
  if (!Boot()) return 0;  // booting seeds the game itself
  Random::InitState(seed);
  if (!StartCrowd(bots, placement)) return 0;
  constexpr int BLOCK = 10;
  std::vector<double> cpuBlocks;
  std::map<std::string, std::vector<double>> partBlocks;
  if (parts) {
    FrameCosts::SetEnabled(true);
    FrameCosts::Take();
    g_own = {};
  }
  double cpuStart = ThreadCpuMs();
  for (int frame = 1; frame <= frames; ++frame) {
    Frame();
    if (frame % BLOCK) continue;
    const double cpuNow = ThreadCpuMs();
    cpuBlocks.push_back((cpuNow - cpuStart) / BLOCK);
    if (parts) {
      for (const FrameCosts::Part& p : FrameCosts::Take()) partBlocks[p.name].push_back(p.ms / BLOCK);
      partBlocks["bench autopilot"].push_back(g_own.autopilotMs / BLOCK);
      partBlocks["bench sound clocks"].push_back(g_own.soundMs / BLOCK);
      g_own = {};
    }
    cpuStart = ThreadCpuMs();  // the costs' own reading stays out of the blocks
  }
  FrameCosts::SetEnabled(false);
  if (parts) {
    const size_t blocks = cpuBlocks.size();
    for (auto& [name, v] : partBlocks) {
      v.resize(blocks, 0.0);  // a part missing from a block cost nothing in it
      (*parts)[name] = Median(v);
    }
  }
  return Median(cpuBlocks);
}

struct Spread {
  double median = 0, low = 0, high = 0;
};
Spread SpreadOf(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {Median(v), v.front(), v.back()};
}

void InterleavedRounds(int rounds) {
  if (!Boot() || rounds <= 0) return;
  constexpr int FEW = 50, MANY = 500, FRAMES = 300;
  constexpr uint64_t SEED = 1000;
  std::printf("\ninterleaved rounds (processor time of the frame's thread; 50 and 500 bots alternately, "
              "each a fresh match drawn from the round's seed, %d frames):\n", FRAMES);
  for (Placement placement : {CLUMPED, SPREAD}) {
    const char* how = placement == SPREAD ? "spread" : "clumped";
    std::vector<double> ratios, fewMs, manyMs;
    for (int r = 0; r < rounds; ++r) {
      double few = 0, many = 0;
      // The order swaps each round, so a drift of the machine's load favours neither side.
      if (r % 2 == 0) {
        few = CrowdCpuMs(FEW, placement, FRAMES, SEED + r, nullptr);
        many = CrowdCpuMs(MANY, placement, FRAMES, SEED + r, nullptr);
      } else {
        many = CrowdCpuMs(MANY, placement, FRAMES, SEED + r, nullptr);
        few = CrowdCpuMs(FEW, placement, FRAMES, SEED + r, nullptr);
      }
      if (few <= 0 || many <= 0) continue;
      fewMs.push_back(few);
      manyMs.push_back(many);
      ratios.push_back((many / MANY) / (few / FEW));
    }
    const Spread ratio = SpreadOf(ratios), f = SpreadOf(fewMs), m = SpreadOf(manyMs);
    std::printf("  %-7s 50 bots %.3f ms [%.3f-%.3f], 500 bots %.3f ms [%.3f-%.3f]\n", how, f.median, f.low, f.high,
                m.median, m.low, m.high);
    std::printf("  %-7s cost a bot, 500 / 50: median %.3f x over %zu rounds [%.3f-%.3f] (goal: within 1.2)\n", how,
                ratio.median, ratios.size(), ratio.low, ratio.high);
    std::printf("  %-7s by round (seed %d on):", how, static_cast<int>(SEED));
    for (double r : ratios) std::printf(" %.3f", r);
    std::printf("\n");
  }
  // Where a bot's frame goes, by part: us a bot a frame at 50 and at 500 (the parts' own
  // timing adds to each; the whole frame is the processor time of the same frames).
  for (Placement placement : {CLUMPED, SPREAD}) {
    PartCosts few, many;
    const double fewMs = CrowdCpuMs(FEW, placement, FRAMES, SEED, &few);
    const double manyMs = CrowdCpuMs(MANY, placement, FRAMES, SEED, &many);
    std::printf("\nby part, %s (us a bot a frame; timed frames, medians of 10-frame blocks):\n",
                placement == SPREAD ? "spread" : "clumped");
    std::printf("  %-58s %8s %8s %7s %7s\n", "part", "50", "500", "growth", "of 500");
    std::vector<std::pair<std::string, double>> order(many.begin(), many.end());
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.second > b.second; });
    double otherFew = 0, otherMany = 0, sumFew = 0, sumMany = 0;
    for (auto& [name, ms] : order) {
      const double a = few.count(name) ? few[name] : 0.0;
      sumFew += a;
      sumMany += ms;
      if (ms < manyMs * 0.01) {
        otherFew += a, otherMany += ms;
        continue;
      }
      std::printf("  %-58.58s %8.3f %8.3f %7.2f %6.1f%%\n", name.c_str(), a * 1000 / FEW, ms * 1000 / MANY,
                  a > 0 ? (ms / MANY) / (a / FEW) : 0.0, ms / manyMs * 100);
    }
    std::printf("  %-58s %8.3f %8.3f %7.2f %6.1f%%\n", "(parts under 1 % of the 500 frame)", otherFew * 1000 / FEW,
                otherMany * 1000 / MANY, otherFew > 0 ? (otherMany / MANY) / (otherFew / FEW) : 0.0,
                otherMany / manyMs * 100);
    std::printf("  %-58s %8.3f %8.3f %7.2f\n", "sum of the parts", sumFew * 1000 / FEW, sumMany * 1000 / MANY,
                sumFew > 0 ? (sumMany / MANY) / (sumFew / FEW) : 0.0);
    std::printf("  %-58s %8.3f %8.3f %7.2f\n", "whole frame (processor)", fewMs * 1000 / FEW, manyMs * 1000 / MANY,
                fewMs > 0 ? (manyMs / MANY) / (fewMs / FEW) : 0.0);
  }
}

// Takes this bench's own options out of argv (the benchmark library has taken its own).
int TakeIntOption(int& argc, char** argv, const char* name, int fallback) {
  const size_t len = std::strlen(name);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], name, len) == 0 && argv[i][len] == '=') {
      const int value = std::atoi(argv[i] + len + 1);
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      return value;
    }
  return fallback;
}

}  // namespace

// The crowds run last: the hundreds of pooled bots they leave behind slow every later frame.
BENCHMARK(StandardMatchFrame)->DenseRange(0, 5)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessSpeed)->Iterations(3)->Unit(benchmark::kMillisecond);
// Clumped first, as the figure has always been taken.
BENCHMARK(CrowdFrame)
    ->Args({50, CLUMPED})->Args({200, CLUMPED})->Args({500, CLUMPED})
    ->Args({50, SPREAD})->Args({200, SPREAD})->Args({500, SPREAD})
    ->ArgNames({"bots", "spread"})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const int rounds = TakeIntOption(argc, argv, "--rounds", 7);
  if (const int cpu = TakeIntOption(argc, argv, "--cpu", -1); cpu >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof(set), &set) != 0) std::fprintf(stderr, "could not pin to core %d\n", cpu);
  }
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nframe cost (ms, one 1/60 s game frame; goals: standard <= 0.25 ms, 500 bots <= 8 ms):\n");
  for (auto& [map, ms] : g_standardMs)
    std::printf("  standard match, %-9s %8.3f ms  (%.1f%% of a 60 Hz frame)\n", map.c_str(), ms, ms / 16.667 * 100);
  for (int placement : {CLUMPED, SPREAD}) {
    const char* how = placement == SPREAD ? "spread over the map" : "clumped at the starts";
    for (auto& [key, cost] : g_crowd) {
      if (key.first != placement) continue;
      const int bots = key.second;
      std::printf("  %3d bots, largest map   %8.3f ms  (%s; median of 10-frame blocks; %.1f%% of a 60 Hz frame, %.1f us a bot; processor %.3f ms)\n",
                  bots, cost.ms, how, cost.ms / 16.667 * 100, cost.ms * 1000 / bots, cost.cpuMs);
    }
    auto few = g_crowd.find({placement, 50}), many = g_crowd.find({placement, 500});
    if (few == g_crowd.end() || many == g_crowd.end() || few->second.ms <= 0 || few->second.cpuMs <= 0) continue;
    std::printf("  cost a bot, 500 / 50     %8.2f x  (%s; goal: within 1.2; processor time %.2f x)\n",
                (many->second.ms / 500) / (few->second.ms / 50), how,
                (many->second.cpuMs / 500) / (few->second.cpuMs / 50));
  }
  std::printf("headless standard match: %.1f x real time\n", g_realTimeMultiple);
  InterleavedRounds(rounds);
  return 0;
}
