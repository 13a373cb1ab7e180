#pragma once
// Scratch folders, pinned environment and captured log lines for the preference tests.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/log.h"

namespace prefs_test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sets (or, with nullopt, clears) an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(old_); }

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) setenv(name_.c_str(), value->c_str(), 1);
    else unsetenv(name_.c_str());
    tzset();
  }
  std::string name_;
  std::optional<std::string> old_;
};

struct ScopedTimeZone : ScopedEnv {
  explicit ScopedTimeZone(const std::string& zone) : ScopedEnv("TZ", zone) {}
};

// Installs a manual wall clock for the lifetime of the object.
class ScopedWallClock {
 public:
  explicit ScopedWallClock(std::chrono::system_clock::time_point now) {
    auto clock = std::make_unique<ManualWallClock>(now);
    manual_ = clock.get();
    SetWallClock(std::move(clock));
  }
  ~ScopedWallClock() { SetWallClock(nullptr); }
  ManualWallClock& operator*() { return *manual_; }

 private:
  ManualWallClock* manual_;
};

// Collects error lines while alive.
class ErrorCapture {
 public:
  ErrorCapture() {
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) lines.push_back(line);
    });
  }
  ~ErrorCapture() { Log::SetSink(nullptr); }
  std::vector<std::string> lines;
};

}  // namespace prefs_test
