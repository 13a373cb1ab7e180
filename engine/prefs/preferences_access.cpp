#include <cstdlib>
#include <filesystem>

#include "platform/log.h"
#include "platform/preferences.h"

namespace {

// Function-local, so it is built after (and torn down before) the log it may write to.
std::unique_ptr<IPreferences>& Installed() {
  static std::unique_ptr<IPreferences> preferences = CreateMemoryPreferences();
  return preferences;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

IPreferences& Preferences() { return *Installed(); }

void SetPreferences(std::unique_ptr<IPreferences> preferences) {
  std::unique_ptr<IPreferences>& installed = Installed();
  installed.reset();  // the old store saves before the new one reads the same file
  installed = preferences ? std::move(preferences) : CreateMemoryPreferences();
}

std::string DefaultPreferencesPath() {
  namespace fs = std::filesystem;
  fs::path path = Environment("HIDEOUT_PREFS");
  if (path.empty()) {
    fs::path dataHome = Environment("XDG_DATA_HOME");
    // Relative values are invalid for XDG variables and are ignored.
    if (dataHome.empty() || dataHome.is_relative()) {
      const std::string home = Environment("HOME");
      dataHome = home.empty() ? fs::path(".local/share") : fs::path(home) / ".local" / "share";
    }
    path = dataHome / "hideout" / "progress.db";
  }
  if (path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) Log::Error("[Preferences] cannot create " + path.parent_path().string() + " (" + ec.message() + ")");
  }
  return path.string();
}
