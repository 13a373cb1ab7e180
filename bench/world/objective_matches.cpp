// Autopilot matches on the collect and place objectives: for each map and objective, N seeded
// Hider matches with the objective forced, then one summary line (win rate, durations).
//
//   objective_matches [--matches N] [--map POSITION] [--objective collect|place|both]
//
// Run from the repository root (or set HIDEOUT_RESOURCES). Progress lives in memory only.
// Several maps or both objectives in one process play one fresh world after another; a second
// world has been seen to crash part-way and results differ between processes for one seed, so
// prefer one --map and one --objective per run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "app/autopilot/HeadlessMatchRunner.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input_access.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Puts the first objective of `type` at the head of the list, which is the one every match draws.
void ForceObjective(MissionTypeVesmar type) {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!store || !store->listMissionData) return;
  auto& list = store->listMissionData->Datas;
  auto it = std::find_if(list.begin(), list.end(), [type](MissionDataVesmar* m) { return m && m->MissionType == type; });
  if (it != list.end()) std::rotate(list.begin(), it, it + 1);
}

MatchSummary Play(int mapPosition, MissionTypeVesmar type, int matches, uint64_t seed) {
  Random::InitState(seed);
  SetPreferences(CreateMemoryPreferences());
  ResetWorld();
  auto window = CreateHeadlessWindow({});
  Application::SetWindow(window.get());
  MatchSummary summary;
  if (!SceneManager::LoadScene(0)) return summary;
  auto step = [&window, type] {
    window->PollEvents(FrameInput());
    UserInterface::BeginFrame(FrameInput(), window->Size(), window->SafeArea());
    ForceObjective(type);
    GetWorld().Step(kFrame);
    Audio().Update(kFrame);
  };
  HeadlessRunSettings settings;
  settings.mapPosition = mapPosition;
  settings.matches = matches;
  settings.frameSeconds = kFrame;
  HeadlessMatchRunner runner(settings, step);
  std::ostringstream lines;
  runner.Run(lines);
  summary = HeadlessMatchRunner::Summarise(runner.Records());
  GetWorld().Clear();
  Application::SetWindow(nullptr);
  SetPreferences(nullptr);
  return summary;
}
}  // namespace

int main(int argc, char** argv) {
  int matches = 100, onlyMap = -1;
  std::string objective = "both";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--matches")) matches = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--map")) onlyMap = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--objective")) objective = argv[i + 1];
  }
  Log::SetEnabled(std::getenv("HIDEOUT_TRACE_AUTOPILOT") != nullptr);
  SetAudio(CreateSilentAudio());
  std::printf("%-10s %-8s %8s %6s %7s %9s %10s %11s\n", "map", "goal", "matches", "wins", "losses", "stalemate",
              "mean s", "longest s");
  for (int position = 1; position <= 6; ++position) {  // the six normal maps of the list
    if (onlyMap > 0 && position != onlyMap) continue;
    for (auto [name, type] : {std::pair{"collect", MissionTypeVesmar::CollectObject}, std::pair{"place", MissionTypeVesmar::PlaceObject}}) {
      if (objective != "both" && objective != name) continue;
      MatchSummary s = Play(position, type, matches, 1000 + position);
      std::printf("%-10d %-8s %8d %6d %7d %9d %10.1f %11.1f\n", position, name, s.matches, s.wins, s.losses,
                  s.stalemates, s.meanSeconds, s.longestSeconds);
      std::fflush(stdout);
    }
  }
  return 0;
}
