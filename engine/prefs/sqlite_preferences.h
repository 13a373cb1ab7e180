#pragma once
// The SQLite preference store with its durability settings exposed (benchmarks compare them).
#include <memory>
#include <string>

class IPreferences;

namespace engine {

struct SqlitePreferencesOptions {
  bool writeAheadLog = true;  // WAL journal; false: rollback journal (delete mode)
  // Sync on every commit, so a saved write also survives power loss. Off, a commit is in the log
  // when Save returns (a crash or kill of the game loses nothing, the file is never damaged), and
  // the disk is synced at each checkpoint and on close; the frame that saves does not wait for it.
  bool fullSync = false;
};

std::unique_ptr<IPreferences> CreateSqlitePreferences(const std::string& filePath,
                                                      const SqlitePreferencesOptions& options);

}  // namespace engine
