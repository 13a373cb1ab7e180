// The save file: any bytes on disk open as a store (a foreign or damaged file is kept aside and
// the store starts empty), which then reads, writes and saves.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  namespace fs = std::filesystem;
  static const fs::path dir = fs::temp_directory_path() / ("hideout-fuzz-prefs-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "progress.db";
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  {
    auto store = CreateSqlitePreferences(file.string());
    (void)store->GetInt("Coin");
    (void)store->GetString("ADS_SETTING");
    (void)store->GetFloat("MusicVolume", 1);
    store->SetInt("Coin", store->GetInt("Coin") + 1);
    store->SetString("Name", "fuzz");
    if (!store->Save()) __builtin_trap();
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
