// Cost of preference writes on the file store: one write with and without Save(), by journal
// and sync setting, and opening a store of a typical size. The file lives in $TMPDIR (or /tmp).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/sqlite_preferences.h"
#include "platform/preferences.h"

namespace {

struct Mode {
  const char* name;
  engine::SqlitePreferencesOptions options;
};
const Mode MODES[] = {
    {"wal+full", {true, true}},
    {"wal+normal (default)", {true, false}},
    {"delete+full", {false, true}},
};

class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
  }
  ~ScratchFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path() const { return (dir_ / "progress.db").string(); }

 private:
  std::filesystem::path dir_;
};

// A store as a player's progress fills it: a few hundred keys of each type.
void Fill(IPreferences& store, int keys) {
  for (int i = 0; i < keys; ++i) {
    store.SetInt("NUM_PLAY_MAP" + std::to_string(i), i);
    if (i % 3 == 0) store.SetString("SELECTED_SKIN" + std::to_string(i), "item_" + std::to_string(i));
    if (i % 5 == 0) store.SetFloat("SENSITIVITY" + std::to_string(i), i * 0.5f);
  }
  store.Save();
}

void BM_SetIntAndSave(benchmark::State& state) {
  const Mode& mode = MODES[state.range(0)];
  ScratchFile file;
  auto store = engine::CreateSqlitePreferences(file.Path(), mode.options);
  Fill(*store, 300);
  int32_t coin = 0;
  for (auto _ : state) {
    store->SetInt("Coin", ++coin);
    benchmark::DoNotOptimize(store->Save());
  }
  state.SetLabel(mode.name);
}
BENCHMARK(BM_SetIntAndSave)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_SetIntWithoutSave(benchmark::State& state) {
  ScratchFile file;
  auto store = CreateSqlitePreferences(file.Path());
  Fill(*store, 300);
  int32_t coin = 0;
  for (auto _ : state) store->SetInt("Coin", ++coin);
  benchmark::DoNotOptimize(store->GetInt("Coin"));
}
BENCHMARK(BM_SetIntWithoutSave)->Unit(benchmark::kNanosecond);

// Ten changes (a match result: coins, counters, flags) written by one Save.
void BM_TenWritesAndSave(benchmark::State& state) {
  ScratchFile file;
  auto store = CreateSqlitePreferences(file.Path());
  Fill(*store, 300);
  int32_t n = 0;
  for (auto _ : state) {
    ++n;
    for (int k = 0; k < 10; ++k) store->SetInt("QUEST_NUM" + std::to_string(k), n);
    benchmark::DoNotOptimize(store->Save());
  }
}
BENCHMARK(BM_TenWritesAndSave)->Unit(benchmark::kMicrosecond);

// Start-up: open, check and load a store of the given number of keys.
void BM_OpenStore(benchmark::State& state) {
  ScratchFile file;
  Fill(*CreateSqlitePreferences(file.Path()), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto store = CreateSqlitePreferences(file.Path());
    benchmark::DoNotOptimize(store->GetInt("Coin"));
  }
}
BENCHMARK(BM_OpenStore)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
