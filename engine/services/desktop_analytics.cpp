// The desktop analytics service: an SQLite event log of its own, an optional HTTP(S) upload of
// batches, and the remote configuration fetched by HTTP(S) GET. The caller's thread only queues;
// a writer thread writes the log in one transaction per batch, an uploader thread posts batches
// with bounded retries and back-off, and each fetch runs on a thread of its own.
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/prefs/sqlite_failure.h"
#include "engine/services/http.h"
#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace {
using ordered_json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// An unset variable and an empty one both come back as "", so callers need a single empty() test.
// The null check matters because a std::string cannot be built from a null pointer.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Splits the time into whole seconds for gmtime_r and a millisecond remainder: 1500 ms after the
// epoch gives 1970-01-01T00:00:01.500Z. tm_year counts from 1900 and tm_mon from 0, hence the two
// additions.
std::string IsoTime(std::chrono::system_clock::time_point t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

// Starting from object() makes a record without parameters "{}" rather than "null". Parameters
// keep the order of the record, and a repeated name keeps its first place but takes the last
// value.
std::string ParametersJson(const AnalyticsRecord& record) {
  ordered_json params = ordered_json::object();
  for (const auto& parameter : record.parameters) {
    const auto& name = parameter.first;  // a plain reference: clang 14 cannot capture a binding
    std::visit([&](const auto& v) { params[name] = v; }, parameter.second);
  }
  return params.dump();
}

// Two draws are joined into one 64-bit seed. The zero-padded format gives 16 hex digits in every
// case, which fits the buffer with its terminator.
std::string NewSessionId() {
  std::random_device device;
  std::mt19937_64 bits((static_cast<uint64_t>(device()) << 32) ^ device());
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(bits()));
  return buf;
}

// Text with a control character other than tab, line feed and carriage return.
bool HasControlCharacters(const std::string& text) {
  // The bytes are read as unsigned: with a signed char, the bytes of non-ASCII UTF-8 text would be
  // negative, fall below 0x20 and count as control characters.
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return true;
  return false;
}

// One event on its way from the caller to the log and the upload. The id stays 0 until the writer
// thread assigns one, and params is already serialized JSON text.
struct Pending {
  int64_t id = 0;
  std::string time, name, params, session;
};

// Written by the fetch and polled by the caller. The status must be stored before done, so that
// whoever sees Done() return true also reads the final status; until then Status() reads Failure.
class RemoteFetch final : public IRemoteFetch {
 public:
  bool Done() const override { return done.load(); }
  RemoteFetchStatus Status() const override { return status.load(); }
  std::atomic<bool> done{false};
  std::atomic<RemoteFetchStatus> status{RemoteFetchStatus::Failure};
};

// Has no lock of its own: WriteLoop creates it as a local and is its sole user. When no log could
// be opened db stays null, and the public methods then answer with a failure or an empty result
// instead of touching SQLite.
class EventLogDb {
 public:
  EventLogDb(const std::string& path, size_t rowLimit) : rowLimit(rowLimit) {
    if (path.empty()) return;
    std::error_code ec;
    const std::filesystem::path p(path);
    // The error code is not looked at here, because a folder that could not be created shows up as
    // the failure of Open just below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    const int rc = Open(path);
    if (rc == SQLITE_OK) return;
    // Only a file SQLite refuses to read is kept aside for a fresh log; a folder, a device, a file
    // that cannot be reached or written now (permissions, a lock, a full disk) is left alone.
    if (engine::IsSqliteUnavailable(rc) || !std::filesystem::is_regular_file(p, ec)) {
      Log::Error("[Analytics] no event log is kept: " + path + " cannot be opened (" + sqlite3_errstr(rc) + ")");
      return;
    }
    // The time in seconds keeps files set aside at different moments under different names, so a
    // later one does not replace an earlier one.
    const std::string aside = path + ".corrupt-" + std::to_string(std::time(nullptr));
    std::filesystem::rename(p, aside, ec);
    Log::Error("[Analytics] the event log " + path + " is not readable; moved aside as " + aside);
    if (Open(path) != SQLITE_OK) Log::Error("[Analytics] no event log is kept: " + path + " cannot be written");
  }
  ~EventLogDb() {
    if (db) sqlite3_close(db);
  }
  bool Ok() const { return db != nullptr; }

  // Writes the batch in one transaction and gives each row its id; false when it failed.
  bool Write(std::vector<Pending>& batch, const std::string& session) {
    if (!db) return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_prepare_v2(db, "INSERT INTO events(time, session, name, params) VALUES(?,?,?,?)", -1,
                                 &insert, nullptr) == SQLITE_OK;
    for (auto& p : batch) {
      if (!ok) break;
      // SQLITE_TRANSIENT makes SQLite take its own copy of the text, and -1 makes it read up to
      // the terminating zero.
      sqlite3_bind_text(insert, 1, p.time.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, session.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, p.name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, p.params.c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(insert) == SQLITE_DONE;
      // Ids are filled in before the outcome of the transaction is known, so they count only when
      // Write returns true. WriteLoop overwrites them after a failure.
      p.id = sqlite3_last_insert_rowid(db);
      // A stepped statement must be reset before new values can be bound for the next event.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // After a failed row the COMMIT is skipped and the ROLLBACK below undoes the rows before it,
    // so a batch is logged whole or not at all.
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Pruning waits until at least 1000 rows were added. Batches of 400 bring the count to 400,
    // 800 and 1200, so the third one prunes and the count starts again at 0. Between prunings the
    // log may therefore exceed its row limit.
    if (ok && (writtenSincePrune += batch.size()) >= 1000) Prune();
    if (!ok) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      if (!reported) Log::Error(std::string("[Analytics] the event log could not be written: ") + sqlite3_errmsg(db));
      reported = true;
    }
    return ok;
  }

  // The id of the last event the upload has dealt with (sent or given up); none before the first
  // run with an upload endpoint.
  std::optional<int64_t> UploadMark() {
    // An absent mark is kept apart from a mark of 0: WriteLoop takes absence as the first run with
    // an upload endpoint and starts from the end of the log.
    std::optional<int64_t> mark;
    sqlite3_stmt* q = nullptr;
    if (db && sqlite3_prepare_v2(db, "SELECT last_id FROM upload_mark WHERE one = 1", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
      mark = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    return mark;
  }
  void SetUploadMark(int64_t id) {
    if (!db) return;
    // The table's CHECK allows no key but 1, so each call replaces the same single row.
    const std::string sql = "INSERT OR REPLACE INTO upload_mark(one, last_id) VALUES(1, " + std::to_string(id) + ")";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  int64_t MaxId() {
    // MAX over an empty table is NULL, which COALESCE turns into 0. A mark taken from an empty log
    // is thus 0, and the first event, with id 1, lies after it.
    int64_t id = 0;
    sqlite3_stmt* q = nullptr;
    if (db && sqlite3_prepare_v2(db, "SELECT COALESCE(MAX(id), 0) FROM events", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
      id = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    return id;
  }
  // The newest `limit` rows after `id`, oldest first; `skipped` counts the older ones left out.
  std::vector<Pending> RowsAfter(int64_t id, size_t limit, int64_t& skipped) {
    // The query walks down from the newest row so that LIMIT cuts off the oldest, and the result
    // is then reversed. With ids 1 to 10, `id` 4 and `limit` 3 it reads 10, 9, 8, returns 8, 9, 10
    // and sets `skipped` to 3 for rows 5, 6 and 7.
    std::vector<Pending> rows;
    skipped = 0;
    sqlite3_stmt* q = nullptr;
    if (!db || sqlite3_prepare_v2(db,
                                  "SELECT id, time, name, params, session FROM events WHERE id > ? ORDER BY id DESC LIMIT ?",
                                  -1, &q, nullptr) != SQLITE_OK) {
      sqlite3_finalize(q);
      return rows;
    }
    sqlite3_bind_int64(q, 1, id);
    sqlite3_bind_int64(q, 2, static_cast<sqlite3_int64>(limit));
    auto text = [&](int c) {
      const unsigned char* t = sqlite3_column_text(q, c);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    while (sqlite3_step(q) == SQLITE_ROW) rows.push_back({sqlite3_column_int64(q, 0), text(1), text(2), text(3), text(4)});
    sqlite3_finalize(q);
    std::reverse(rows.begin(), rows.end());
    // Fewer rows than the limit means none were left out, so the count is needed only when the
    // limit was reached. The empty test protects front() when the limit is 0.
    if (rows.size() == limit && !rows.empty()) {
      sqlite3_stmt* c = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM events WHERE id > ? AND id < ?", -1, &c, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(c, 1, id);
        sqlite3_bind_int64(c, 2, rows.front().id);
        if (sqlite3_step(c) == SQLITE_ROW) skipped = sqlite3_column_int64(c, 0);
      }
      sqlite3_finalize(c);
    }
    return rows;
  }

 private:
  // SQLITE_OK, or the code of the failure.
  int Open(const std::string& path) {
    // SQLite may not read the file until the first statement runs, so a file that is no database
    // can pass this call and fail at the statements below. That is why both steps report through
    // the same rc.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
      // Waits up to two seconds for a lock held by another connection before a statement fails as
      // busy.
      sqlite3_busy_timeout(db, 2000);
      // A commit reaches the log file without waiting for the disk: events then survive a crash of
      // the game, and a crash of the machine loses at most the last commits, never the log itself
      // (the write-ahead log is synced at each checkpoint).
      if ((rc = sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL;"
                       "PRAGMA synchronous=NORMAL;"
                       "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL,"
                       " session TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL);"
                       "CREATE TABLE IF NOT EXISTS upload_mark(one INTEGER PRIMARY KEY CHECK(one = 1),"
                       " last_id INTEGER NOT NULL);",
                       nullptr, nullptr, nullptr)) == SQLITE_OK) {
        Prune();
        return SQLITE_OK;
      }
    }
    // SQLite can hand out a handle even when opening fails, so it is closed on both failure paths.
    // Setting db to null is what makes Ok() false and lets the constructor call Open again.
    sqlite3_close(db);
    db = nullptr;
    return rc;
  }
  // Keeps the newest `rowLimit` rows: the log of a long-kept install stays small.
  void Prune() {
    writtenSincePrune = 0;
    // Works on ids, not on a row count: with a newest id of 5000 and a limit of 1000 it deletes
    // ids up to 4000 and keeps 4001 to 5000. In an empty table the comparison is with NULL and
    // nothing is deleted.
    const std::string sql = "DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - " + std::to_string(rowLimit);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3* db = nullptr;
  const size_t rowLimit;
  size_t writtenSincePrune = 0;
  // Limits the write error to one log line for the life of this object, however many batches fail.
  bool reported = false;
};

// An event passes from LogEvent through writeQueue to WriteLoop, then through uploadQueue to
// UploadLoop, whose progress returns to the writer in uploadedThrough. The mutex m guards the
// queues, flags and counters, and rm guards the remote values. Neither is held during a log write
// or a transfer.
class DesktopAnalytics final : public IAnalytics {
 public:
  // A URL that is not http(s) is cleared, so that an empty string is the one sign of a disabled
  // feature from here on. This must happen before the threads start, since they read settings
  // without a lock. Collection starts off: events are dropped until SetCollectionEnabled(true).
  explicit DesktopAnalytics(DesktopAnalyticsSettings s) : settings(std::move(s)), session(NewSessionId()) {
    if (!settings.uploadUrl.empty() && !IsHttpUrl(settings.uploadUrl)) {
      Log::Error("[Analytics] the upload endpoint is not an http(s) URL; events are not uploaded");
      settings.uploadUrl.clear();
    }
    if (!settings.remoteConfigUrl.empty() && !IsHttpUrl(settings.remoteConfigUrl)) {
      Log::Error("[RemoteConfig] the remote configuration URL is not an http(s) URL; it is not fetched");
      settings.remoteConfigUrl.clear();
    }
    // The threads start in the constructor's body, when the members they use, declared further
    // down, are already initialized.
    writer = std::thread([this] { WriteLoop(); });
    if (!settings.uploadUrl.empty()) {
      Log::Info("[Analytics] uploading events to " + RedactedUrl(settings.uploadUrl));
      uploader = std::thread([this] { UploadLoop(); });
    }
  }
  // The uploader stops first, so that the writer, last, stores how far the upload got.
  ~DesktopAnalytics() override {
    // Raised before any join, because it cancels the transfers of both the uploader and the
    // fetcher; otherwise the joins could last as long as their timeouts.
    stopFlag = true;
    {
      std::lock_guard lock(m);
      uploadStop = true;
    }
    cv.notify_all();
    if (uploader.joinable()) uploader.join();
    {
      // The flag changes under the mutex, so a thread that has just tested its condition and is
      // about to wait cannot miss the notification.
      std::lock_guard lock(m);
      stop = true;
    }
    cv.notify_all();
    if (writer.joinable()) writer.join();
    if (fetcher.joinable()) fetcher.join();
  }

  void CheckDependencies(std::function<void(bool)> done) override {
    if (done) done(true);
  }
  void SetCollectionEnabled(bool enabled) override {
    std::lock_guard lock(m);
    collecting = enabled && settings.collectionAllowed;
    // Events waiting for upload are discarded, but writeQueue is left alone: events accepted
    // before the switch still reach the log.
    if (!collecting) uploadQueue.clear();
    cv.notify_all();
  }
  bool CollectionEnabled() const override {
    std::lock_guard lock(m);
    return collecting;
  }
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetSessionTimeoutSeconds(int64_t) override {}

  void LogEvent(const AnalyticsRecord& record) override {
    // The time is taken and the parameters serialized before the lock, which keeps the time under
    // m short for the other threads.
    Pending p{0, IsoTime(WallClock().Now()), record.name, ParametersJson(record), session};
    {
      std::lock_guard lock(m);
      if (!collecting) return;
      // A full queue gives up its oldest event, so the caller never waits for the disk and the
      // newest events are the ones kept.
      if (writeQueue.size() >= settings.writeQueueLimit) {
        writeQueue.pop_front();
        ++counters.droppedWrite;
      }
      writeQueue.push_back(std::move(p));
    }
    cv.notify_all();
  }

  void SetRemoteDefaults(const std::map<std::string, std::string>& d) override {
    std::lock_guard lock(rm);
    defaults = d;
  }

  std::shared_ptr<const IRemoteFetch> FetchRemote() override {
    // A fetch still running is shared with the new caller instead of starting a second one.
    // `current` and `fetcher` have no lock, so calls must not overlap.
    if (current && !current->Done()) return current;
    // The earlier fetch is done, but its thread must still be joined: assigning to a joinable
    // std::thread terminates the program.
    if (fetcher.joinable()) fetcher.join();
    auto fetch = std::make_shared<RemoteFetch>();
    current = fetch;
    if (settings.remoteConfigUrl.empty()) {
      fetch->status = RemoteFetchStatus::Offline;
      fetch->done = true;
      return fetch;
    }
    fetcher = std::thread([this, fetch] {
      fetch->status = Fetch();
      fetch->done = true;
    });
    return fetch;
  }

  bool ActivateRemote() override {
    std::lock_guard lock(rm);
    if (!fetched) return false;
    // Compared before the move below empties `fetched`. Each fetched set is activated once, so a
    // second call returns false until another fetch succeeds; false also comes back when the new
    // values equal the old.
    const bool changed = *fetched != active;
    active = std::move(*fetched);
    fetched.reset();
    return changed;
  }

  std::string RemoteString(const std::string& key) const override {
    // An activated value wins over a default, and a key found in neither gives an empty string.
    std::lock_guard lock(rm);
    if (auto it = active.find(key); it != active.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return {};
  }

  AnalyticsCounters Counters() const override {
    std::lock_guard lock(m);
    return counters;
  }

  bool Flush(std::chrono::milliseconds wait) override {
    const auto until = Clock::now() + wait;
    std::unique_lock lock(m);
    return idle.wait_until(lock, until, [this] {
      // The two flags cover batches already taken up by a thread, which the queues alone would not
      // show. Without an endpoint or with collection off, only the log counts. True does not mean
      // delivered: a batch given up after its last attempt also leaves the queue.
      return writeQueue.empty() && !writing && (settings.uploadUrl.empty() || !collecting || (uploadQueue.empty() && !uploading));
    });
  }

 private:
  void WriteLoop() {
    EventLogDb db(settings.eventLogPath, settings.eventLogRowLimit);
    const bool uploads = !settings.uploadUrl.empty();
    int64_t persistedMark = 0;
    if (uploads && db.Ok()) {
      // Events of earlier runs that were never dealt with go first; history written before any
      // upload endpoint was set is not sent.
      const std::optional<int64_t> mark = db.UploadMark();
      // Without a stored mark, a log holding ids 1 to 40 gets mark 40, so only events from 41 on
      // are uploaded.
      persistedMark = mark ? *mark : db.MaxId();
      if (!mark) db.SetUploadMark(persistedMark);
      uploadedThrough = persistedMark;
      int64_t skipped = 0;
      std::vector<Pending> earlier = db.RowsAfter(persistedMark, settings.uploadQueueLimit, skipped);
      std::lock_guard lock(m);
      counters.droppedUpload += skipped;
      for (auto& p : earlier) uploadQueue.push_back(std::move(p));
    }
    // Carries the uploader's progress into the log, so that the database stays with one thread. It
    // writes only when the mark has grown, and is called without m because it may wait for the
    // disk.
    auto keepMark = [&] {
      const int64_t done = uploadedThrough.load();
      if (uploads && done > persistedMark) {
        db.SetUploadMark(done);
        persistedMark = done;
      }
    };
    int64_t nextId = 1;  // ids when no log is kept
    std::unique_lock lock(m);
    while (true) {
      // The timeout is needed because progress of the uploader does not satisfy this condition: it
      // lets the mark be stored within about 200 ms even when no new events arrive.
      cv.wait_for(lock, std::chrono::milliseconds(200), [this] { return stop || !writeQueue.empty(); });
      if (writeQueue.empty()) {
        lock.unlock();
        keepMark();
        lock.lock();
        // Stop is obeyed only once the queue is empty and the mark has been stored, so events
        // queued before destruction are still written.
        if (stop) return;
        continue;
      }
      std::vector<Pending> batch(std::make_move_iterator(writeQueue.begin()), std::make_move_iterator(writeQueue.end()));
      writeQueue.clear();
      // Set before the lock is released; otherwise Flush could see an empty queue and report
      // success while the batch is still being written.
      writing = true;
      lock.unlock();
      const bool written = db.Write(batch, session);
      if (!written)
        for (auto& p : batch) p.id = nextId++;
      else
        nextId = batch.back().id + 1;
      keepMark();
      lock.lock();
      writing = false;
      if (written) counters.written += static_cast<int64_t>(batch.size());
      // Events go to the upload even when the log write failed. Collection is tested again because
      // it may have been switched off during the write.
      if (uploads && collecting) {
        for (auto& p : batch) {
          if (uploadQueue.size() >= settings.uploadQueueLimit) {
            uploadQueue.pop_front();
            ++counters.droppedUpload;
          }
          uploadQueue.push_back(std::move(p));
        }
      }
      cv.notify_all();
      idle.notify_all();
    }
  }

  // The stored parameters are parsed again so that they nest as an object instead of a quoted
  // string. Each event names its own session, since a batch can hold events of earlier runs next
  // to those of this one.
  std::string BatchBody(const std::vector<Pending>& batch) const {
    ordered_json events = ordered_json::array();
    for (const auto& p : batch)
      events.push_back({{"id", p.id}, {"time", p.time}, {"session", p.session}, {"name", p.name},
                        {"params", ordered_json::parse(p.params, nullptr, false)}});
    return ordered_json{{"session", session}, {"events", events}}.dump();
  }

  // Drops the queue's front up to and including the event `lastId`; answers how many went.
  size_t PopThrough(int64_t lastId) {
    // Goes by id, not by batch size, because the writer may have dropped events from the front
    // during the transfer. If a batch was 1 to 5 and the writer dropped 1 and 2, this removes 3, 4
    // and 5 and returns 3. The caller must hold m.
    size_t n = 0;
    while (!uploadQueue.empty() && uploadQueue.front().id <= lastId) {
      uploadQueue.pop_front();
      ++n;
    }
    return n;
  }

  void UploadLoop() {
    std::vector<std::string> headers = {"Content-Type: application/json"};
    if (!settings.uploadToken.empty()) headers.push_back("Authorization: Bearer " + settings.uploadToken);
    std::unique_lock lock(m);
    while (!uploadStop) {
      cv.wait(lock, [this] { return uploadStop || (collecting && !uploadQueue.empty()); });
      if (uploadStop) return;
      const size_t n = std::min(settings.batchSize, uploadQueue.size());
      // The batch is a copy: its events stay in the queue until the outcome is known, which also
      // keeps Flush waiting for them.
      std::vector<Pending> batch(uploadQueue.begin(), uploadQueue.begin() + static_cast<std::ptrdiff_t>(n));
      const int64_t lastId = batch.back().id;
      uploading = true;
      lock.unlock();
      HttpRequest request;
      request.url = settings.uploadUrl;
      request.post = true;
      request.body = BatchBody(batch);
      request.headers = headers;
      request.connectTimeout = std::min(settings.uploadTimeout, std::chrono::milliseconds(3000));
      request.totalTimeout = settings.uploadTimeout;
      request.maxResponseBytes = 64 * 1024;
      request.cancel = &stopFlag;
      bool delivered = false;
      std::string why;
      auto backoff = settings.firstBackoff;
      for (int attempt = 1; attempt <= settings.uploadAttempts && !delivered; ++attempt) {
        {
          std::lock_guard count(m);
          ++counters.uploadAttempts;
          // Checked before each attempt, so that a stop or a withdrawn permission to collect
          // during the back-off prevents another transfer.
          if (uploadStop || !collecting) break;
        }
        HttpResponse r = PerformHttp(request);
        delivered = r.completed && r.status >= 200 && r.status < 300;
        if (delivered) break;
        why = r.completed ? "status " + std::to_string(r.status) : r.error;
        if (attempt == settings.uploadAttempts) break;
        std::unique_lock wait(m);
        // Other notifications on cv do not shorten the wait, because only uploadStop ends it
        // early. The delay doubles up to its maximum: a first back-off of 1 s and a maximum of 5 s
        // give waits of 1, 2, 4 and 5 s.
        if (cv.wait_for(wait, backoff, [this] { return uploadStop; })) break;
        backoff = std::min(backoff * 2, settings.maxBackoff);
      }
      lock.lock();
      uploading = false;
      if (uploadStop && !delivered) return;  // cut off: tried again at the next start
      const size_t gone = PopThrough(lastId);
      // An undelivered batch whose events are all gone from the queue, for instance because
      // collection was switched off, leaves the mark where it is. The max keeps the mark from
      // moving backwards.
      if (delivered || gone > 0) uploadedThrough = std::max(uploadedThrough.load(), lastId);
      if (delivered) {
        // Counts the events removed now, not the batch size: those the writer dropped during the
        // transfer are already in droppedUpload.
        counters.uploaded += static_cast<int64_t>(gone);
      } else if (gone > 0) {
        counters.droppedUpload += static_cast<int64_t>(gone);
        Log::Warning("[Analytics] upload to " + RedactedUrl(settings.uploadUrl) + " failed (" + why + "); " +
                     std::to_string(gone) + " events are not uploaded (they stay in the event log)");
      }
      idle.notify_all();
    }
  }

  // Runs on the fetch thread and leaves its result in `fetched`; the values in force change only
  // when ActivateRemote is called. A failure at any stage leaves an earlier result untouched.
  RemoteFetchStatus Fetch() {
    const std::string where = RedactedUrl(settings.remoteConfigUrl);
    HttpRequest request;
    request.url = settings.remoteConfigUrl;
    request.headers = {"Accept: application/json"};
    request.connectTimeout = settings.remoteConnectTimeout;
    request.totalTimeout = settings.remoteTotalTimeout;
    request.maxResponseBytes = settings.remoteSizeLimit;
    request.cancel = &stopFlag;
    HttpResponse r = PerformHttp(request);
    if (!r.completed) {
      Log::Warning("[RemoteConfig] fetch from " + where + " failed: " + r.error + "; the values in force stay");
      return RemoteFetchStatus::Failure;
    }
    if (r.status != 200) {
      Log::Warning("[RemoteConfig] " + where + " answered status " + std::to_string(r.status) +
                   "; the values in force stay");
      return RemoteFetchStatus::Failure;
    }
    // Parsing without exceptions yields a discarded value for malformed text, which the object
    // test below rejects together with arrays and plain values.
    nlohmann::json doc = nlohmann::json::parse(r.body, nullptr, false);
    if (!doc.is_object()) {
      Log::Warning("[RemoteConfig] " + where + " answered no JSON object; the values in force stay");
      return RemoteFetchStatus::Failure;
    }
    std::map<std::string, std::string> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string& key = it.key();
      const nlohmann::json& v = it.value();
      std::string text, problem;
      // HasControlCharacters lets tab, line feed and carriage return through, which suits texts
      // but not keys, so keys are searched for those three separately.
      if (key.empty() || key.size() > 256 || HasControlCharacters(key) || key.find_first_of("\r\n\t") != std::string::npos)
        problem = "a key that is empty, longer than 256 bytes or holds control characters";
      else if (v.is_boolean())
        text = v.get<bool>() ? "true" : "false";
      else if (v.is_number_integer() || v.is_number_unsigned())
        text = v.dump();
      else if (v.is_number_float())
        text = v.dump();
      else if (v.is_string()) {
        text = v.get<std::string>();
        if (text.size() > settings.remoteValueLimit) problem = "a text longer than " + std::to_string(settings.remoteValueLimit) + " bytes";
        else if (HasControlCharacters(text)) problem = "control characters";
      } else {
        problem = "a value that is not a text, number or boolean";
      }
      if (!problem.empty()) {
        // The refused key is shortened to 64 bytes and its control characters replaced, so that it
        // cannot break up the log line.
        std::string shown = key.substr(0, 64);
        for (char& c : shown)
          if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        Log::Warning("[RemoteConfig] " + shown + ": refused (" + problem + "); its value in force stays");
        // One refused entry does not spoil the document: the remaining keys are still taken.
        continue;
      }
      values[key] = std::move(text);
    }
    std::lock_guard lock(rm);
    // Keys the document leaves out keep the values activated before.
    std::map<std::string, std::string> next = active;
    // With active values a=1 and b=2, a document holding only b=3 gives a=1 and b=3. The base is
    // the active set, so an earlier fetch that was never activated is replaced, not merged.
    for (auto& [k, v] : values) next[k] = v;
    fetched = std::move(next);
    return RemoteFetchStatus::Success;
  }

  DesktopAnalyticsSettings settings;
  const std::string session;

  mutable std::mutex m;
  // The writer and the uploader wait on the same cv for different conditions, so it is signalled
  // with notify_all; waking just one could pick the wrong thread. idle serves Flush.
  std::condition_variable cv, idle;
  std::deque<Pending> writeQueue, uploadQueue;
  bool stop = false, uploadStop = false;
  bool collecting = false;
  bool writing = false, uploading = false;
  AnalyticsCounters counters;
  std::thread writer, uploader;

  // Remote values: the thread of the fetch writes `fetched`, the caller reads the rest.
  mutable std::mutex rm;
  std::map<std::string, std::string> defaults, active;
  std::optional<std::map<std::string, std::string>> fetched;
  std::shared_ptr<RemoteFetch> current;
  std::thread fetcher;

  std::atomic<int64_t> uploadedThrough{0};  // set by the uploader, stored by the writer
  std::atomic<bool> stopFlag{false};  // cancels transfers in flight: destruction waits for no server
};
}  // namespace

std::string DefaultEventLogPath() {
  namespace fs = std::filesystem;
  const std::string explicitPath = Environment("HIDEOUT_EVENTS");
  if (!explicitPath.empty()) return explicitPath;
  fs::path state = Environment("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is treated as unset. With HOME=/home/u the result is
  // /home/u/.local/state/hideout/events.db; without HOME it is relative to the working directory.
  if (state.empty() || state.is_relative()) {
    const std::string home = Environment("HOME");
    state = home.empty() ? fs::path(".local/state") : fs::path(home) / ".local" / "state";
  }
  return (state / "hideout" / "events.db").string();
}

DesktopAnalyticsSettings DesktopAnalyticsSettingsFromEnvironment(const std::string& eventLogPath) {
  DesktopAnalyticsSettings s;
  s.eventLogPath = eventLogPath.empty() ? DefaultEventLogPath() : eventLogPath;
  s.uploadUrl = Environment("HIDEOUT_ANALYTICS_URL");
  s.uploadToken = Environment("HIDEOUT_ANALYTICS_TOKEN");
  s.remoteConfigUrl = Environment("HIDEOUT_REMOTE_CONFIG_URL");
  const std::string switchText = Environment("HIDEOUT_ANALYTICS");
  // The match is exact, so "OFF" does not switch collection off, and an unset variable allows it.
  // Being allowed does not start collection: SetCollectionEnabled(true) is still needed.
  s.collectionAllowed = !(switchText == "off" || switchText == "0" || switchText == "false");
  return s;
}

std::unique_ptr<IAnalytics> CreateDesktopAnalytics(const DesktopAnalyticsSettings& settings) {
  return std::make_unique<DesktopAnalytics>(settings);
}

// Uses a read-only connection of its own, independent of the service. When reading fails part way
// it returns false, with the rows read so far left in `rows`.
bool ReadEventLog(const std::string& path, size_t last, std::vector<EventLogRow>& rows, std::string& error) {
  rows.clear();
  if (!std::filesystem::exists(path)) {
    error = "no event log at " + path;
    return false;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // The message belongs to the handle, so it must be read before the close, which is needed even
    // after a failed open.
    error = "cannot open " + path + ": " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 2000);
  // A `last` of 0 reads everything. Otherwise the inner query picks the newest rows and the outer
  // one puts them back in ascending order: 2 of ids 1 to 5 gives 4, 5.
  const std::string sql =
      last == 0 ? "SELECT id, time, session, name, params FROM events ORDER BY id"
                : "SELECT * FROM (SELECT id, time, session, name, params FROM events ORDER BY id DESC LIMIT ?) ORDER BY id";
  sqlite3_stmt* query = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) != SQLITE_OK) {
    error = path + " is not an event log: " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return false;
  }
  if (last) sqlite3_bind_int64(query, 1, static_cast<sqlite3_int64>(last));
  auto text = [&](int column) {
    const unsigned char* t = sqlite3_column_text(query, column);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  int rc;
  while ((rc = sqlite3_step(query)) == SQLITE_ROW)
    rows.push_back({sqlite3_column_int64(query, 0), text(1), text(2), text(3), text(4)});
  // The loop ends on any code but a row, so only SQLITE_DONE tells a complete read from an error.
  const bool ok = rc == SQLITE_DONE;
  if (!ok) error = path + ": " + sqlite3_errmsg(db);
  sqlite3_finalize(query);
  sqlite3_close(db);
  return ok;
}
