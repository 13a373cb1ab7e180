// How long the store's catalogue load takes with the shipped content: the whole load sequence
// (asynchronous loads, one per frame at best, at the headless 1/60 s step) in frames and
// milliseconds, and building the same records synchronously.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "progression/data/DataAssets.h"
#include "progression/store/DataManagerVesmar.h"

namespace {

// The store's authored fields, as the main scene sets them.
const Json* StoreFields() {
  static JsonPtr scene = Resources::LoadJson("Scenes/" + SceneManager::SceneFile(0));
  if (!scene) return nullptr;
  for (auto& o : scene->at("objects")) {
    auto components = o.find("components");
    if (components == o.end()) continue;
    for (auto& c : *components)
      if (c.value("type", "") == "DataManagerVesmar") return &c;
  }
  return nullptr;
}

DataManagerVesmar* MakeStore() {
  const Json& f = *StoreFields();
  GameObject* go = GetWorld().CreateObject("DataManager");
  go->SetActive(false);
  auto* store = go->AddComponent<DataManagerVesmar>();
  store->defaultCoin = f.value("defaultCoin", 0);
  auto& p = store->authoredPaths;
  p.defaultSkin = f.value("defaultSkin", "");
  p.defaultHat = f.value("defaultHat", "");
  p.defaultWeapon = f.value("defaultWeapon", "");
  p.listBoosterData = f.value("listBoosterData", "");
  p.dailyRewardDatas = f.value("dailyRewardDatas", "");
  p.galleryCharacterData = f.value("galleryCharacterData", "");
  store->shopDatasResourcesName = f.value("shopDatasResourcesName", std::vector<std::string>{});
  store->listGhostModelDataResourcesName = f.value("listGhostModelDataResourcesName", std::vector<std::string>{});
  store->nextBotGhostModelDataResourcesNames = f.value("nextBotGhostModelDataResourcesNames", std::vector<std::string>{});
  go->SetActive(true);
  return store;
}

void Fresh() {
  ResetWorld();
  DataAssets::Clear();
  Resources::ClearCache();
  SetPreferences(nullptr);
}

// Frames stepped at 1/60 s of game time. Unpaced (argument 0) a frame lasts as long as its work,
// as in a headless run; paced (argument 1) each frame lasts at least 1/60 s of real time, as in
// the window at 60 Hz.
void BM_LoadSequence(benchmark::State& state) {
  const bool paced = state.range(0) != 0;
  if (!StoreFields()) {
    state.SkipWithError("no DataManagerVesmar in the main scene");
    return;
  }
  double frames = 0, millis = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fresh();
    state.ResumeTiming();
    DataManagerVesmar* store = MakeStore();
    while (!store->IsDataLoaded) {
      const auto frameStart = std::chrono::steady_clock::now();
      GetWorld().Step(1.0f / 60);
      if (paced) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    }
    frames += store->loadFrames;
    millis += store->loadMilliseconds;
  }
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["sequence_ms"] = millis / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadSequence)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same catalogue built synchronously (parsing, records, pictures and sounds).
void BM_BuildCatalogueSync(benchmark::State& state) {
  if (!StoreFields()) {
    state.SkipWithError("no DataManagerVesmar in the main scene");
    return;
  }
  std::vector<std::string> paths;
  {
    Fresh();
    paths = MakeStore()->CataloguePaths();
  }
  for (auto _ : state) {
    state.PauseTiming();
    Fresh();
    state.ResumeTiming();
    for (auto& p : paths) benchmark::DoNotOptimize(DataAssets::Load(p));
  }
}
BENCHMARK(BM_BuildCatalogueSync)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  Resources::SetRoot(BENCH_RESOURCES);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
