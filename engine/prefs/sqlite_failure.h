#pragma once
// How the game's SQLite files read a failure code.
#include <sqlite3.h>

namespace engine {

// Failures of reaching or writing the file now (permissions, locks, the disk, memory, a path that
// is no file): the file is left alone. Any other failure while opening comes from what the file
// holds (a header or schema SQLite refuses, say "unsupported file format"): it is unreadable.
inline bool IsSqliteUnavailable(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_AUTH:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

}  // namespace engine
