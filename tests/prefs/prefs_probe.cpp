// A second process for the store tests: writes a preference file and exits, or prints it.
//   prefs_probe save-and-exit FILE  sets values, saves, and leaves without running destructors
//   prefs_probe quit FILE           sets values through the process-wide store, never saves, returns
//   prefs_probe print FILE KEY...   prints "KEY=<int>|<float>|<string>|absent" per key
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/preferences.h"

namespace {

void WriteValues(IPreferences& store, const std::string& tag) {
  store.SetInt("Coin", 1250);
  store.SetFloat("SENSITIVITY", 0.75f);
  store.SetString("SELECTED_SKINHat", "hat_" + tag);
  store.DeleteKey("Key");
}

void Print(IPreferences& store, const std::string& key) {
  const char* name = key.c_str();
  if (!store.HasKey(key)) {
    std::printf("%s=absent\n", name);
  } else if (store.GetInt(key, -7) != -7 || store.GetInt(key, -8) != -8) {
    std::printf("%s=int:%d\n", name, store.GetInt(key, 0));
  } else if (store.GetString(key, "\x01") != "\x01") {
    std::printf("%s=string:%s\n", name, store.GetString(key, "").c_str());
  } else {
    std::printf("%s=float:%g\n", name, static_cast<double>(store.GetFloat(key, 0.0f)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  const std::string file = argv[2];
  if (mode == "save-and-exit") {
    auto store = CreateSqlitePreferences(file);
    WriteValues(*store, "saved");
    if (!store->Save()) return 1;
    std::fflush(stdout);
    _exit(0);
  }
  if (mode == "quit") {
    SetPreferences(CreateSqlitePreferences(file));
    WriteValues(Preferences(), "quit");
    return 0;
  }
  if (mode == "print") {
    auto store = CreateSqlitePreferences(file);
    for (int i = 3; i < argc; ++i) Print(*store, argv[i]);
    return 0;
  }
  return 2;
}
