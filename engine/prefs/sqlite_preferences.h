#pragma once
// The SQLite preference store with its durability settings exposed (benchmarks compare them).
#include <memory>
#include <string>

class IPreferences;

namespace engine {

struct SqlitePreferencesOptions {
  bool writeAheadLog = true;  // WAL journal; false: rollback journal (delete mode)
  bool fullSync = true;       // sync on every commit, so a saved write survives power loss
};

std::unique_ptr<IPreferences> CreateSqlitePreferences(const std::string& filePath,
                                                      const SqlitePreferencesOptions& options);

}  // namespace engine
