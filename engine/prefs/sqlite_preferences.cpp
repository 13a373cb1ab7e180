/*
 * Keeps preferences in memory and persists them to one SQLite table. Opening checks the file and
 * loads its rows into the map that answers reads; setters and deletes change that map at once and
 * note the change in a pending list, which a save writes as one transaction. An unreadable or
 * damaged file is renamed beside the original and a new one started, while one that cannot be
 * reached now is left alone and the store runs without a database handle. The pending list has no
 * lock, so calls from several threads must be kept apart by the caller.
 */
#include "engine/prefs/sqlite_preferences.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <unordered_map>

#include "engine/prefs/preference_map.h"
#include "engine/prefs/sqlite_failure.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace engine {
namespace {

// Marks the file as ours in the SQLite header ("HDPR"), beside the layout version.
constexpr int32_t APPLICATION_ID = 0x48445052;
// Open accepts this layout number only. A file that carries any other is moved aside and the store
// starts empty, so raising the number needs a conversion for files already written.
constexpr int32_t SCHEMA_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 2000;

// Kind codes of the stored values, in PreferenceValue's alternative order.
constexpr int KIND_INT = 0;
constexpr int KIND_FLOAT = 1;
constexpr int KIND_STRING = 2;

// SQLite keeps this text in sqlite_master and CheckLayout compares it exactly, so even a changed
// space makes files written earlier count as damaged. WITHOUT ROWID stores the rows in the primary
// key's own tree, so no automatic index is listed and the table is the single object CheckLayout
// expects. The value column has no declared type, so numbers and text stay as they were bound.
constexpr const char* CREATE_SCHEMA =
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind BETWEEN 0 AND 2),"
    " value) WITHOUT ROWID";

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// What opening found. Unreadable files are kept aside; unavailable ones are left alone.
enum class OpenVerdict { Ready, Unreadable, Unavailable };
struct OpenOutcome {
  OpenVerdict verdict;
  std::string reason;
};

// Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff gives 11, SQLITE_CORRUPT. Only these three make SaveNow replace the file; after other
// failures, such as a full disk or a lock, it keeps the changes for another try.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Writes one error line, whatever the reasons it quotes hold.
void ReportError(std::string line) {
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  Log::Error(line);
}

std::string LocalStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(WallClock().Now());
  std::tm fields{};
  tzset();
  localtime_r(&now, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &fields);
  return text;
}

class SqlitePreferences final : public IPreferences {
 public:
  // Construction goes on whatever the file holds. Ready leaves the stored values loaded,
  // Unreadable goes through recovery, and Unavailable closes the handle, because a null db_ is how
  // SaveNow knows a store that is memory only.
  SqlitePreferences(std::string path, const SqlitePreferencesOptions& options)
      : path_(std::move(path)), options_(options) {
    OpenOutcome outcome = Open();
    if (outcome.verdict == OpenVerdict::Ready) return;
    if (outcome.verdict == OpenVerdict::Unavailable) {
      Close();
      ReportError("[Preferences] cannot open " + path_ + " (" + outcome.reason +
                 "); preferences are kept in memory only this run");
      return;
    }
    RecoverFromUnreadable(outcome.reason);
  }

  ~SqlitePreferences() override {
    // The last save, at quit, is reported even when an earlier failure already was: what it could
    // not write is lost now.
    SaveNow(true);
    Close();
  }

  int32_t GetInt(const std::string& key, int32_t defaultValue) const override { return values_.Get(key, defaultValue); }
  void SetInt(const std::string& key, int32_t value) override { Put(key, value); }
  float GetFloat(const std::string& key, float defaultValue) const override { return values_.Get(key, defaultValue); }
  void SetFloat(const std::string& key, float value) override { Put(key, value); }
  std::string GetString(const std::string& key, const std::string& defaultValue) const override {
    return values_.Get(key, defaultValue);
  }
  void SetString(const std::string& key, const std::string& value) override { Put(key, value); }
  bool HasKey(const std::string& key) const override { return values_.Has(key); }

  // The deletion is noted even when values_ lacks the key, because the file may still hold a row
  // for it that Load refused.
  void DeleteKey(const std::string& key) override {
    values_.Erase(key);
    pending_.insert_or_assign(key, std::nullopt);
  }

  // Earlier changes are dropped since the whole table will be emptied. Later ones collect in
  // pending_ again and are written after the delete, so DeleteAll followed by SetInt("a", 1)
  // leaves just that row.
  void DeleteAll() override {
    values_.Clear();
    pending_.clear();
    deleteAllPending_ = true;
  }

  bool Save() override { return SaveNow(false); }

 private:
  // Answers whether the pending changes were committed; with a database open and nothing pending
  // it is true at once. After a failure the changes stay pending for the next save, unless the
  // code means damage, where RecoverAtSave takes over.
  bool SaveNow(bool atQuit) {
    if (!db_) return false;  // memory only: reported when opening
    if (pending_.empty() && !deleteAllPending_) return true;
    if (!WritePending()) {
      const std::string reason = lastError_;  // the failing step's, not the rollback's
      const int code = lastCode_;
      // WritePending can return with its transaction open, and that must end before the next
      // BEGIN. Execute notes its own failure, for instance when BEGIN itself failed and nothing is
      // open, so the first reason and code are put back afterwards.
      Execute("ROLLBACK");
      lastError_ = reason;
      lastCode_ = code;
      if (IsDamage(code)) return RecoverAtSave(reason);
      // A failure at quit is always reported: what it could not write is lost now.
      if (atQuit)
        ReportError("[Preferences] cannot save to " + path_ + " at quit (" + reason +
                    "); the changes since the last save are lost");
      else if (!saveFailureReported_)
        ReportError("[Preferences] cannot save to " + path_ + " (" + reason +
                    "); changes are kept and written at the next save");
      saveFailureReported_ = true;
      return false;
    }
    // Cleared only after COMMIT succeeded; clearing earlier would lose the changes of a failed
    // save.
    pending_.clear();
    deleteAllPending_ = false;
    saveFailureReported_ = false;
    return true;
  }

  // The order matters: pending_ takes a copy and values_ then takes the moved original. The other
  // way round, pending_ would record a moved-from string. Setting a key twice before a save leaves
  // one entry with the latest value.
  void Put(const std::string& key, PreferenceValue value) {
    pending_.insert_or_assign(key, value);
    values_.Set(key, std::move(value));
  }

  bool Execute(const char* sql) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    NoteFailure();
    return false;
  }

  void NoteFailure() {
    lastError_ = sqlite3_errmsg(db_.get());
    lastCode_ = sqlite3_extended_errcode(db_.get());
  }

  Statement Prepare(const char* sql, int* rc) {
    sqlite3_stmt* raw = nullptr;
    *rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    return Statement(raw);
  }

  // Runs a statement that answers one integer.
  int QueryInt(const char* sql, int64_t* result) {
    int rc = SQLITE_OK;
    Statement statement = Prepare(sql, &rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    *result = sqlite3_column_int64(statement.get(), 0);
    return SQLITE_OK;
  }

  OpenOutcome Failure(int rc) {
    std::string reason = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
    return {IsSqliteUnavailable(rc) ? OpenVerdict::Unavailable : OpenVerdict::Unreadable, reason};
  }

  // A shared-memory file left read-only (by a run on a read-only save) while the save itself is
  // writable again would keep every later save failing: it is made writable like the save.
  void RepairSharedMemoryFile() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path shm = path_ + "-shm";
    const fs::perms save = fs::status(path_, ec).permissions();
    if (ec || (save & fs::perms::owner_write) == fs::perms::none) return;
    const fs::perms current = fs::status(shm, ec).permissions();
    if (ec || (current & fs::perms::owner_write) != fs::perms::none) return;
    // Adds owner write, and group write only if the save has it, keeping the other bits: with the
    // save at 0644 and this file at 0444, 0444 | 0200 gives 0644.
    fs::permissions(shm, current | (save & (fs::perms::owner_write | fs::perms::group_write)), ec);
    if (ec) ReportError("[Preferences] " + shm.string() + " is read-only and cannot be made writable (" + ec.message() +
                        "); saving may fail until it is removed");
  }

  // Opens or creates the file, checks it, loads it and prepares the statements. The journal
  // settings come last, so a file refused by a check has not had its journal mode changed. After a
  // verdict other than Ready the caller must call Close.
  OpenOutcome Open() {
    RepairSharedMemoryFile();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) return Failure(rc);
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), BUSY_TIMEOUT_MS);

    int64_t applicationId = 0, version = 0, objects = 0;
    if ((rc = QueryInt("PRAGMA application_id", &applicationId)) != SQLITE_OK) return Failure(rc);
    if ((rc = QueryInt("PRAGMA user_version", &version)) != SQLITE_OK) return Failure(rc);
    if ((rc = QueryInt("SELECT count(*) FROM sqlite_master", &objects)) != SQLITE_OK) return Failure(rc);
    // SQLite reads a file whose header names a newer write format as read-only: every save would
    // fail though the file itself may be written.
    if (sqlite3_db_readonly(db_.get(), "main") == 1 && ::access(path_.c_str(), W_OK) == 0)
      return {OpenVerdict::Unreadable, "damaged: its header allows reading only"};

    if (applicationId == 0 && version == 0 && objects == 0) {
      if ((rc = CreateSchema()) != SQLITE_OK)
        return {IsSqliteUnavailable(rc) ? OpenVerdict::Unavailable : OpenVerdict::Unreadable, lastError_};
    } else if (applicationId != APPLICATION_ID) {
      return {OpenVerdict::Unreadable, "not a preference file"};
    } else if (version != SCHEMA_VERSION) {
      return {OpenVerdict::Unreadable, "unknown preference layout version " + std::to_string(version)};
    } else {
      OpenOutcome checked = CheckIntegrity();
      if (checked.verdict != OpenVerdict::Ready) return checked;
      checked = CheckLayout();
      if (checked.verdict != OpenVerdict::Ready) return checked;
      if ((rc = Load()) != SQLITE_OK) return Failure(rc);
    }
    return Configure();
  }

  // One transaction creates the table and sets both header numbers, so a run that dies in between
  // leaves an empty database instead of a table without its marks, which Open would refuse. When
  // BEGIN fails there is nothing to roll back, hence the early return.
  int CreateSchema() {
    int rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    const std::string sql = std::string(CREATE_SCHEMA) + "; PRAGMA application_id = " +
                            std::to_string(APPLICATION_ID) + "; PRAGMA user_version = " +
                            std::to_string(SCHEMA_VERSION) + "; COMMIT";
    rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      const std::string reason = sqlite3_errmsg(db_.get());  // before the rollback replaces it
      Execute("ROLLBACK");
      lastError_ = reason;
    }
    return rc;
  }

  OpenOutcome CheckIntegrity() {
    int rc = SQLITE_OK;
    Statement statement = Prepare("PRAGMA quick_check(1)", &rc);
    if (rc != SQLITE_OK) return Failure(rc);
    rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return Failure(rc);
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    std::string text = verdict ? verdict : "";
    if (text != "ok") return {OpenVerdict::Unreadable, "damaged: " + text};
    return {OpenVerdict::Ready, ""};
  }

  // A file marked as ours holds the one table this store creates and nothing else (no other
  // table, index, view or trigger that could refuse or redirect the writes).
  OpenOutcome CheckLayout() {
    int rc = SQLITE_OK;
    Statement statement = Prepare("SELECT type, name, sql FROM sqlite_master", &rc);
    if (rc != SQLITE_OK) return Failure(rc);
    int objects = 0;
    bool ours = false;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      ++objects;
      auto column = [&](int i) {
        const unsigned char* text = sqlite3_column_text(statement.get(), i);
        return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
      };
      ours = ours || (column(0) == "table" && column(1) == "prefs" && column(2) == CREATE_SCHEMA);
    }
    if (rc != SQLITE_DONE) return Failure(rc);
    // Both tests are needed: ours shows that the right table is there, the count that nothing
    // stands beside it. The table plus one trigger give objects = 2 and are refused.
    if (objects != 1 || !ours) return {OpenVerdict::Unreadable, "damaged: not the preference table layout"};
    return {OpenVerdict::Ready, ""};
  }

  // Reads every row. A value that does not fit its kind (a whole number beyond 32 bits, a number
  // beyond float range, text kept as a number) reads as absent, so as the caller's default, with
  // one line for the file; it is replaced when the game next sets the key.
  int Load() {
    int rc = SQLITE_OK;
    Statement statement = Prepare("SELECT key, kind, value FROM prefs", &rc);
    if (rc != SQLITE_OK) return rc;
    std::string refused;
    int refusedCount = 0;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      sqlite3_stmt* row = statement.get();
      std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(row, 0)), sqlite3_column_bytes(row, 0));
      // The type is read before the column calls below, since asking for a value in another form
      // may convert it and leave its reported type undefined.
      const int type = sqlite3_column_type(row, 2);
      std::optional<PreferenceValue> value;
      switch (sqlite3_column_int(row, 1)) {
        case KIND_INT: {
          const int64_t stored = sqlite3_column_int64(row, 2);
          // The range is tested in 64 bits before narrowing: 2147483648 is one past the int32_t
          // maximum and is refused instead of wrapping.
          if (type == SQLITE_INTEGER && stored >= std::numeric_limits<int32_t>::min() &&
              stored <= std::numeric_limits<int32_t>::max())
            value = static_cast<int32_t>(stored);
          break;
        }
        case KIND_FLOAT: {
          // A finite double beyond float range, such as 1e39, is refused because its cast to float
          // has no defined result; an infinity passes and stays infinite.
          const double stored = sqlite3_column_double(row, 2);
          if (type == SQLITE_NULL)
            value = std::numeric_limits<float>::quiet_NaN();  // SQLite keeps NaN as NULL
          else if ((type == SQLITE_FLOAT || type == SQLITE_INTEGER) &&
                   !(std::isfinite(stored) && std::fabs(stored) > std::numeric_limits<float>::max()))
            value = static_cast<float>(stored);
          break;
        }
        // The table's CHECK limits kind to 0 to 2, so this is KIND_STRING. The length comes from
        // the byte count, which keeps text with embedded zero bytes whole; SQLite gives a null
        // pointer for empty content.
        default: {
          const void* text = sqlite3_column_blob(row, 2);
          const int size = sqlite3_column_bytes(row, 2);
          value = text ? std::string(static_cast<const char*>(text), size) : std::string();
        }
      }
      if (value) {
        values_.Set(key, std::move(*value));
      } else if (++refusedCount <= 5) {
        const unsigned char* text = sqlite3_column_text(row, 2);
        std::string shown = text ? reinterpret_cast<const char*>(text) : "";
        if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
        refused += (refused.empty() ? "" : ", ") + key + " (" + shown + ")";
      }
    }
    if (refusedCount > 0)
      ReportError("[Preferences] " + std::to_string(refusedCount) + " stored value(s) in " + path_ +
                  " do not fit their kind and read as defaults: " + refused + (refusedCount > 5 ? ", ..." : ""));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  OpenOutcome Configure() {
    const std::string sql = std::string("PRAGMA journal_mode = ") + (options_.writeAheadLog ? "WAL" : "DELETE") +
                            "; PRAGMA synchronous = " + (options_.fullSync ? "FULL" : "NORMAL");
    int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(rc);
    upsert_ = Prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES (?1, ?2, ?3)", &rc);
    if (rc != SQLITE_OK) return Failure(rc);
    erase_ = Prepare("DELETE FROM prefs WHERE key = ?1", &rc);
    if (rc != SQLITE_OK) return Failure(rc);
    eraseAll_ = Prepare("DELETE FROM prefs", &rc);
    if (rc != SQLITE_OK) return Failure(rc);
    return {OpenVerdict::Ready, ""};
  }

  // Statements go before the connection: sqlite3_close_v2 with a live statement would only
  // postpone the close and keep the file open. Calling this twice is harmless.
  void Close() {
    upsert_.reset();
    erase_.reset();
    eraseAll_.reset();
    db_.reset();
  }

  // Moves the file (and its journal) to a dated name beside it; answers that name, or empty with
  // the cause in `error`.
  std::string MoveAside(std::string* error) {
    namespace fs = std::filesystem;
    std::string aside = path_ + ".corrupt-" + LocalStamp();
    std::error_code ec;
    // Two files set aside in the same second would share a name, and rename would replace the
    // first. The second gets "-2", the next "-3", until a name is free.
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path_ + ".corrupt-" + LocalStamp() + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
      *error = ec.message();
      return "";
    }
    // SQLite finds a journal by the database's name, so it has to follow the kept file for that
    // file to stay complete, and must not remain beside the new one. The -shm file is only an
    // index rebuilt from the log, so it is removed.
    for (const char* suffix : {"-wal", "-journal"}) {
      std::error_code ignored;
      if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, aside + suffix, ignored);
    }
    std::error_code ignored;
    fs::remove(path_ + "-shm", ignored);
    return aside;
  }

  // A save that finds the file damaged (past what opening checks) keeps it aside and writes every
  // value held to a new file, with one line; false, the store then in memory only, when it cannot.
  bool RecoverAtSave(const std::string& reason) {
    Close();
    std::string error;
    const std::string aside = MoveAside(&error);
    OpenOutcome fresh{OpenVerdict::Unavailable, error};
    if (!aside.empty()) fresh = Open();
    if (fresh.verdict == OpenVerdict::Ready) {
      // The pending changes give way to a full copy of values_, because the new file has no rows
      // for them to build on. Deleted keys need no entry, being absent from both.
      pending_.clear();
      for (const auto& [key, value] : values_.All()) pending_.emplace(key, value);
      deleteAllPending_ = false;
      if (WritePending()) {
        pending_.clear();
        saveFailureReported_ = false;
        ReportError("[Preferences] cannot save to " + path_ + " (" + reason + "); kept it as " + aside +
                    " and saved the preferences to a new file");
        return true;
      }
      fresh.reason = lastError_;
    }
    Close();
    ReportError("[Preferences] cannot save to " + path_ + " (" + reason + ")" +
                (aside.empty() ? "" : "; kept it as " + aside) + " and cannot start a new file (" + fresh.reason +
                "); preferences are kept in memory only this run");
    saveFailureReported_ = true;
    return false;
  }

  // Keeps the unreadable file (and its journal) under a dated name and starts a fresh store.
  void RecoverFromUnreadable(const std::string& reason) {
    Close();
    // Load may have stored some rows before it failed, and the store is reported as starting with
    // empty preferences.
    values_.Clear();
    std::string error;
    const std::string aside = MoveAside(&error);
    if (aside.empty()) {
      ReportError("[Preferences] cannot read " + path_ + " (" + reason + ") nor move it aside (" + error +
                 "); preferences are kept in memory only this run");
      return;
    }

    OpenOutcome fresh = Open();
    if (fresh.verdict != OpenVerdict::Ready) {
      Close();
      values_.Clear();
      ReportError("[Preferences] cannot read " + path_ + " (" + reason + "); kept it as " + aside +
                 " but cannot start a new file (" + fresh.reason + "); preferences are kept in memory only this run");
      return;
    }
    ReportError("[Preferences] cannot read " + path_ + " (" + reason + "); kept it as " + aside +
               " and started with empty preferences");
  }

  // Parameters 1 to 3 are key, kind and value. SQLITE_STATIC makes SQLite use the strings in
  // place, so both must stay alive and unchanged until StepOnce clears the bindings. A NaN bound
  // as a double is stored as NULL, which Load turns back into NaN.
  bool Bind(sqlite3_stmt* statement, const std::string& key, const PreferenceValue& value) {
    if (sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) != SQLITE_OK)
      return false;
    const int kind = static_cast<int>(value.index());
    if (sqlite3_bind_int(statement, 2, kind) != SQLITE_OK) return false;
    if (const int32_t* i = std::get_if<int32_t>(&value)) return sqlite3_bind_int(statement, 3, *i) == SQLITE_OK;
    if (const float* f = std::get_if<float>(&value)) return sqlite3_bind_double(statement, 3, *f) == SQLITE_OK;
    const std::string& text = std::get<std::string>(value);
    return sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
  }

  bool StepOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    // Noted before the reset and the clearing of bindings, so the message is still the step's own.
    // Without the reset the statement could not be bound again for the next key.
    if (rc != SQLITE_DONE) NoteFailure();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
  }

  // Emptying the table comes first, then the changes made since. Each key has one entry in
  // pending_, so their order does not matter. On a false return the transaction may still be open
  // and the caller has to end it, by ROLLBACK as SaveNow does or by closing.
  bool WritePending() {
    if (!Execute("BEGIN IMMEDIATE")) return false;
    if (deleteAllPending_ && !StepOnce(eraseAll_.get())) return false;
    for (const auto& [key, value] : pending_) {
      if (value) {
        if (!Bind(upsert_.get(), key, *value)) {
          NoteFailure();
          return false;
        }
        if (!StepOnce(upsert_.get())) return false;
      } else {
        if (sqlite3_bind_text(erase_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) != SQLITE_OK) {
          NoteFailure();
          return false;
        }
        if (!StepOnce(erase_.get())) return false;
      }
    }
    return Execute("COMMIT");
  }

  // Bind writes the variant's index as the kind code, and files already written depend on it.
  // Reordering PreferenceValue fails to compile here instead of misreading stored rows.
  static_assert(std::is_same_v<std::variant_alternative_t<KIND_INT, PreferenceValue>, int32_t>);
  static_assert(std::is_same_v<std::variant_alternative_t<KIND_FLOAT, PreferenceValue>, float>);
  static_assert(std::is_same_v<std::variant_alternative_t<KIND_STRING, PreferenceValue>, std::string>);

  std::string path_;
  SqlitePreferencesOptions options_;
  Database db_;
  Statement upsert_, erase_, eraseAll_;
  PreferenceMap values_;
  // Changes since the last save: a value to write, or nullopt for a deleted key.
  std::unordered_map<std::string, std::optional<PreferenceValue>> pending_;
  bool deleteAllPending_ = false;
  bool saveFailureReported_ = false;
  std::string lastError_;  // SQLite's message for the last failed step, read before any rollback
  int lastCode_ = SQLITE_OK;
};

}  // namespace

// The result is never null: when the file cannot be used, the store still works in memory for the
// run.
std::unique_ptr<IPreferences> CreateSqlitePreferences(const std::string& filePath,
                                                      const SqlitePreferencesOptions& options) {
  return std::make_unique<SqlitePreferences>(filePath, options);
}

}  // namespace engine

std::unique_ptr<IPreferences> CreateSqlitePreferences(const std::string& filePath) {
  return engine::CreateSqlitePreferences(filePath, engine::SqlitePreferencesOptions{});
}
