// The desktop analytics transports against a real HTTP server on 127.0.0.1: the event log and its
// reader, the upload with retries, the remote document with its bounds and checks.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/services/http.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "tests/services_platform/fake_server.h"

using namespace std::chrono_literals;

namespace {

// Gives each test its own folder for the event log and a captured copy of everything logged
// meanwhile. Tests create the analytics object, log numbered events, wait in Flush, then judge the
// outcome by the counters, the log file read back, what the fake server received, or the captured
// lines.
class TransportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps the folders apart when several test processes run at once
    // against the same temporary directory.
    dir = std::filesystem::temp_directory_path() /
          ("hideout-transports-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // The sink can be called from the analytics object's own threads while the test thread runs,
    // so the lines are guarded by the mutex.
    Log::SetSink([this](LogLevel, const std::string& line) {
      std::lock_guard lock(m);
      lines.push_back(line);
    });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it has to go before the members it writes to
    // are destroyed.
    Log::SetSink(nullptr);
    std::filesystem::remove_all(dir);
  }
  // Joins the captured lines under the same lock the sink takes, so it can be called while an
  // analytics object is still alive.
  std::string LogText() {
    std::lock_guard lock(m);
    std::string all;
    for (auto& l : lines) all += l + "\n";
    return all;
  }
  std::string Db() const { return (dir / "events.db").string(); }
  // One parameter of each kind: text, 64-bit integer and floating point. The integer "n"
  // identifies the event, and the tests use it to check order, loss and duplicates.
  static AnalyticsRecord Event(int i) {
    return {"level", {{"state", std::string("start")}, {"n", int64_t{i}}, {"time", 1.5}}};
  }

  std::filesystem::path dir;
  std::mutex m;
  std::vector<std::string> lines;
};

TEST_F(TransportsTest, EventsAreWrittenTypedAndInOrderAndReadBackLastFirst) {
  DesktopAnalyticsSettings s;
  s.eventLogPath = Db();
  {
    auto analytics = CreateDesktopAnalytics(s);
    analytics->LogEvent(Event(-1));  // before collection is enabled: not kept
    analytics->SetCollectionEnabled(true);
    for (int i = 0; i < 30; ++i) analytics->LogEvent(Event(i));
    ASSERT_TRUE(analytics->Flush(5s));
    // Flush has to come first: the counter is compared exactly, and events are written by another
    // thread. The 30 also proves that event -1 was discarded, not held back until collection was
    // enabled.
    EXPECT_EQ(analytics->Counters().written, 30);
    analytics->SetCollectionEnabled(false);
    analytics->LogEvent(Event(99));
    ASSERT_TRUE(analytics->Flush(5s));
    EXPECT_EQ(analytics->Counters().written, 30) << "collection off writes nothing";
  }
  {
    // Same log file as above, so a row written here would also break the count of 30 read back
    // further down.
    s.collectionAllowed = false;  // HIDEOUT_ANALYTICS=off: the game's switch cannot turn it on
    auto off = CreateDesktopAnalytics(s);
    off->SetCollectionEnabled(true);
    EXPECT_FALSE(off->CollectionEnabled());
    off->LogEvent(Event(100));
    ASSERT_TRUE(off->Flush(5s));
    EXPECT_EQ(off->Counters().written, 0);
  }
  std::vector<EventLogRow> rows;
  std::string error;
  ASSERT_TRUE(ReadEventLog(Db(), 5, rows, error)) << error;
  ASSERT_EQ(rows.size(), 5u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].name, "level");
    auto params = nlohmann::json::parse(rows[i].parametersJson);
    // A limit of 5 selects the newest five of the events 0 to 29 but returns them oldest first, so
    // row 0 holds 25 and row 4 holds 29.
    EXPECT_EQ(params["n"], 25 + static_cast<int>(i));
    EXPECT_TRUE(params["n"].is_number_integer());
    EXPECT_TRUE(params["time"].is_number_float());
    EXPECT_EQ(params["state"], "start");
    // Checked on the raw text, because nlohmann::json sorts object keys when parsing and would
    // hide the stored order. Position 0 is the opening brace, so the first key starts at 1.
    EXPECT_EQ(rows[i].parametersJson.find("\"state\""), 1u) << "parameters keep their order";
  }
  // A limit of 0 means every row. The vector still holds the five rows from before, so a size of
  // 30 also shows that reading replaces its contents.
  ASSERT_TRUE(ReadEventLog(Db(), 0, rows, error));
  EXPECT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows.front().session, rows.back().session);
  // Only the length of the timestamp is compared, 24 characters with milliseconds and the trailing
  // Z.
  EXPECT_EQ(rows.front().time.size(), std::string("2026-01-01T00:00:00.000Z").size());

  EXPECT_FALSE(ReadEventLog((dir / "none.db").string(), 0, rows, error));
  std::ofstream(dir / "text.db") << "not a database at all, just some text that is long enough";
  EXPECT_FALSE(ReadEventLog((dir / "text.db").string(), 0, rows, error));
}

// A game that dies right after its events were committed (no close, no checkpoint of the
// write-ahead log) keeps them: the next start reads them and goes on after them.
TEST_F(TransportsTest, CommittedEventsSurviveACrashOfTheGameAndTheNextStartAddsAfterThem) {
  DesktopAnalyticsSettings s;
  s.eventLogPath = Db();
  // Forked before this test creates an analytics object, since a fork copies only the calling
  // thread and a writer thread started earlier would not exist in the child.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto analytics = CreateDesktopAnalytics(s);
    analytics->SetCollectionEnabled(true);
    for (int i = 0; i < 40; ++i) analytics->LogEvent(Event(i));
    // The child reports through its exit code instead of an ASSERT: a failed assertion would
    // return into the test runner and carry on there as a second copy of it. _exit also skips
    // destructors and exit handlers, which is what makes this a crash and not a clean close.
    const bool flushed = analytics->Flush(5s);
    ::_exit(flushed ? 0 : 3);  // dies with the log open and its writer thread running
  }
  int status = 0;
  // Waiting for the child makes sure it is dead before its file is read, and tells a failed flush
  // (code 3) apart from death by a signal.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::vector<EventLogRow> rows;
  std::string error;
  ASSERT_TRUE(ReadEventLog(Db(), 0, rows, error)) << error;
  ASSERT_EQ(rows.size(), 40u);
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(nlohmann::json::parse(rows[i].parametersJson)["n"], static_cast<int>(i));
  {
    auto analytics = CreateDesktopAnalytics(s);
    analytics->SetCollectionEnabled(true);
    for (int i = 40; i < 45; ++i) analytics->LogEvent(Event(i));
    ASSERT_TRUE(analytics->Flush(5s));
  }
  ASSERT_TRUE(ReadEventLog(Db(), 0, rows, error)) << error;
  ASSERT_EQ(rows.size(), 45u);
  for (size_t i = 1; i < rows.size(); ++i) {
    // Ids keep growing across the restart, so rows of the second run sort after those of the
    // crashed one.
    EXPECT_GT(rows[i].id, rows[i - 1].id);
    EXPECT_EQ(nlohmann::json::parse(rows[i].parametersJson)["n"], static_cast<int>(i));
  }
  // Each start has a session of its own, so the first row (child process) and the last (this
  // process) must differ.
  EXPECT_NE(rows.front().session, rows.back().session);
}

TEST_F(TransportsTest, AnUnreadableLogIsMovedAsideAndTheLogKeepsItsNewestRows) {
  std::ofstream(Db()) << "this is not a database, it is a text file long enough for SQLite to look at";
  DesktopAnalyticsSettings s;
  s.eventLogPath = Db();
  s.eventLogRowLimit = 10;
  // The first run meets the text file and has to replace it. The second finds a valid log, so it
  // must not move anything aside, hence exactly one such file below.
  for (int run = 0; run < 2; ++run) {  // the second run opens the log again and prunes it
    auto analytics = CreateDesktopAnalytics(s);
    analytics->SetCollectionEnabled(true);
    // Numbers continue over both runs: the second starts at 1005 and ends at 1005 + 1004 = 2009,
    // the value expected in the newest row.
    for (int i = 0; i < 1005; ++i) analytics->LogEvent(Event(run * 1005 + i));
    ASSERT_TRUE(analytics->Flush(10s));
  }
  int aside = 0;
  for (auto& f : std::filesystem::directory_iterator(dir))
    aside += f.path().filename().string().find("events.db.corrupt-") == 0;
  EXPECT_EQ(aside, 1);
  std::vector<EventLogRow> rows;
  std::string error;
  ASSERT_TRUE(ReadEventLog(Db(), 0, rows, error)) << error;
  // Pruning need not happen on every insert, so up to 5 rows above the limit of 10 are accepted,
  // while fewer than 10 would mean too much was deleted.
  ASSERT_LE(rows.size(), 15u) << "pruned to 10 at most 5 rows ago";
  EXPECT_GE(rows.size(), 10u);
  EXPECT_EQ(nlohmann::json::parse(rows.back().parametersJson)["n"], 2009);
}

// A path that is no file SQLite could refuse (a folder) is left where it is, and the run keeps
// no log instead of moving it.
TEST_F(TransportsTest, AFolderAsTheLogIsLeftAloneAndNoLogIsKept) {
  std::filesystem::create_directories(Db());
  std::ofstream(std::filesystem::path(Db()) / "inside.txt") << "kept";
  DesktopAnalyticsSettings s;
  s.eventLogPath = Db();
  {
    auto analytics = CreateDesktopAnalytics(s);
    analytics->SetCollectionEnabled(true);
    analytics->LogEvent(Event(1));
    // The result is ignored on purpose: this test is only about what remains on disk afterwards.
    analytics->Flush(1s);
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(Db()) / "inside.txt"));
  for (auto& f : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(f.path().filename().string().find("events.db.corrupt-"), std::string::npos) << f.path();
}

TEST_F(TransportsTest, UploadsArriveInOrderOnceAfterTheServerAnswered500) {
  FakeServer server(/*failFirstPosts=*/2);
  ASSERT_TRUE(server.Running());
  DesktopAnalyticsSettings s;
  s.eventLogPath = Db();
  s.uploadUrl = server.Url("/events");
  s.uploadToken = "secret-token-123";
  // With 45 events this gives at least three batches (20, 20 and 5). Adding the two refused posts
  // makes the minimum of 5 attempts checked below; batches sent before they are full would raise
  // it.
  s.batchSize = 20;
  s.firstBackoff = 20ms;
  auto analytics = CreateDesktopAnalytics(s);
  analytics->SetCollectionEnabled(true);
  for (int i = 0; i < 45; ++i) analytics->LogEvent(Event(i));
  ASSERT_TRUE(analytics->Flush(15s));
  const AnalyticsCounters c = analytics->Counters();
  EXPECT_EQ(c.uploaded, 45);
  EXPECT_EQ(c.droppedUpload, 0);
  EXPECT_GE(c.uploadAttempts, 3 + 2) << "the first batch took three tries";

  HttpRequest get;
  get.url = server.Url("/received");
  const HttpResponse r = PerformHttp(get);
  ASSERT_TRUE(r.completed);
  auto kept = nlohmann::json::parse(r.body);
  std::vector<int64_t> seen;
  for (auto& post : kept) {
    EXPECT_EQ(post["auth"], "Bearer secret-token-123");
    for (auto& e : post["body"]["events"]) seen.push_back(e["params"]["n"].get<int64_t>());
  }
  std::vector<int64_t> expected(45);
  for (int i = 0; i < 45; ++i) expected[static_cast<size_t>(i)] = i;
  // Comparing the whole sequence catches loss, reordering and duplicates at once, including a
  // batch sent again after its refusal.
  EXPECT_EQ(seen, expected);

  // Destroyed before the searches, so that whatever it logs or writes while shutting down is
  // covered too.
  analytics.reset();
  EXPECT_EQ(LogText().find("secret-token-123"), std::string::npos) << "the token is never logged";
  std::ifstream db(Db(), std::ios::binary);
  std::stringstream bytes;
  bytes << db.rdbuf();
  EXPECT_EQ(bytes.str().find("secret-token-123"), std::string::npos) << "nor in the event log";
}

// Reads what the fake server accepted: the "n" parameter of every event, in arrival order.
std::vector<int64_t> Received(const FakeServer& server) {
  HttpRequest get;
  get.url = server.Url("/received");
  const HttpResponse r = PerformHttp(get);
  std::vector<int64_t> seen;
  // An unreachable server gives an empty list, which fails the caller's comparison instead of
  // throwing from the JSON parser.
  if (!r.completed) return seen;
  for (auto& post : nlohmann::json::parse(r.body))
    for (auto& e : post["body"]["events"]) seen.push_back(e["params"]["n"].get<int64_t>());
  return seen;
}

TEST_F(TransportsTest, EventsNotUploadedWhenTheGameQuitGoFirstAtTheNextStartAndOnlyOnce) {
  DesktopAnalyticsSettings s;
  s.eventLogPath = Db();
  // One call stands for one run of the game: the object is destroyed when the lambda returns. The
  // settings are captured by reference, so changes to the URL or backoff between calls apply to
  // the next run.
  auto run = [&](std::initializer_list<int> ns, bool cutOff) {
    auto analytics = CreateDesktopAnalytics(s);
    analytics->SetCollectionEnabled(true);
    for (int n : ns) analytics->LogEvent(Event(n));
    if (cutOff) {  // quit while the upload waits to try again
      // Waits at most 500 x 10 ms = 5 s for the first attempt. The caller's 10 s backoff then
      // keeps a second attempt from starting before the object is destroyed.
      for (int i = 0; i < 500 && analytics->Counters().uploadAttempts == 0; ++i) std::this_thread::sleep_for(10ms);
      EXPECT_EQ(analytics->Counters().uploaded, 0);
    } else {
      EXPECT_TRUE(analytics->Flush(10s));
    }
  };
  run({0, 1, 2}, false);  // no endpoint yet: this history is never sent
  {
    FakeServer failing(/*failFirstPosts=*/1000);
    s.uploadUrl = failing.Url("/events");
    s.firstBackoff = 10s;
    run({3, 4, 5}, true);
  }
  FakeServer server;
  ASSERT_TRUE(server.Running());
  s.uploadUrl = server.Url("/events");
  s.firstBackoff = 20ms;
  run({6, 7}, false);
  // A run without new events would send 3 to 7 again if their upload had not been remembered, and
  // the comparison below would show them twice.
  run({}, false);
  EXPECT_EQ(Received(server), (std::vector<int64_t>{3, 4, 5, 6, 7}));
}

TEST_F(TransportsTest, RetriesAreBoundedAndAFullQueueDropsTheOldest) {
  // Far more refusals than this test can use up, so no upload ever succeeds.
  FakeServer server(/*failFirstPosts=*/1000);
  ASSERT_TRUE(server.Running());
  DesktopAnalyticsSettings s;
  s.eventLogPath = Db();
  s.uploadUrl = server.Url("/events");
  s.batchSize = 100;
  s.uploadQueueLimit = 10;
  s.uploadAttempts = 3;
  s.firstBackoff = 10ms;
  auto analytics = CreateDesktopAnalytics(s);
  analytics->SetCollectionEnabled(true);
  for (int i = 0; i < 25; ++i) analytics->LogEvent(Event(i));
  // Flush succeeds although nothing was uploaded: events given up on count as finished, so a dead
  // endpoint does not block it.
  ASSERT_TRUE(analytics->Flush(10s));
  const AnalyticsCounters c = analytics->Counters();
  EXPECT_EQ(c.written, 25) << "the event log keeps every event";
  EXPECT_EQ(c.uploaded, 0);
  // How the 25 split up depends on timing. If all were queued before the first batch left, 15
  // would overflow the limit of 10 and the other 10 would run out of retries; only the sum is
  // fixed.
  EXPECT_EQ(c.droppedUpload, 25) << "queue overflow and used-up retries are both counted";
  EXPECT_EQ(c.uploadAttempts % 3, 0) << "each batch is tried three times, no more";
  EXPECT_NE(LogText().find("events are not uploaded"), std::string::npos);
}

// One row of the table below: where the answer comes from, how the fetch must end, and which value
// is served afterwards.
struct FetchCase {
  const char* what;
  const char* path;      // on the fake server; empty: the served document below
  const char* document;  // served at /config/doc.json
  // Judges the fetch as a whole. A document with a single unusable value still succeeds, and only
  // that value falls back to its default.
  bool success;
  const char* expectKeep;  // "interval" after activation
};

// Every case starts with a default of 90 for "interval", so an expected 90 means the remote value
// was refused and 12.5 means it was taken over.
TEST_F(TransportsTest, ARemoteDocumentIsFetchedWithinItsBoundsAndCheckedBeforeActivation) {
  FakeServer server;
  ASSERT_TRUE(server.Running());
  const FetchCase cases[] = {
      {"a good document", "", R"({"interval": 12.5, "flag": false, "name": "x\r\ny"})", true, "12.5"},
      {"a slow server", "/slow", "", false, "90"},
      {"a 404", "/missing", "", false, "90"},
      {"a redirect loop", "/loop", "", false, "90"},
      {"a 10 MB answer", "/big", "", false, "90"},
      {"invalid JSON", "", R"({"interval": 12.5,)", false, "90"},
      {"not an object", "", R"([1, 2])", false, "90"},
      {"a value of a wrong type", "", R"({"interval": [1], "flag": true})", true, "90"},
      {"control characters", "", "{\"interval\": \"1\\u0001\", \"flag\": true}", true, "90"},
  };
  for (const FetchCase& c : cases) {
    DesktopAnalyticsSettings s;
    // An empty path publishes the case's document and fetches that; otherwise the path selects one
    // of the server's misbehaving answers.
    s.remoteConfigUrl = *c.path ? server.Url(c.path) : server.Serve("doc.json", c.document);
    auto analytics = CreateDesktopAnalytics(s);
    analytics->SetRemoteDefaults({{"interval", "90"}, {"flag", "true"}});
    const auto start = std::chrono::steady_clock::now();
    // Fetching runs in the background, so it is polled. The loop waits up to 10 s, twice the
    // allowed 5 s, so a late fetch is reported with its duration and only a stuck one as not done.
    auto fetch = analytics->FetchRemote();
    while (!fetch->Done() && std::chrono::steady_clock::now() - start < 10s) std::this_thread::sleep_for(5ms);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(fetch->Done()) << c.what;
    EXPECT_LE(took, 5s) << c.what;
    EXPECT_EQ(fetch->Status() == RemoteFetchStatus::Success, c.success) << c.what;
    if (fetch->Status() == RemoteFetchStatus::Success) analytics->ActivateRemote();
    EXPECT_EQ(analytics->RemoteString("interval"), c.expectKeep) << c.what;
  }
  const std::string log = LogText();
  // The captured log covers all cases together, so each phrase only has to have been logged by one
  // of them, such as "status 404" by the missing page.
  for (const char* said : {"status 404", "not a text, number or boolean", "control characters", "no JSON object"})
    EXPECT_NE(log.find(said), std::string::npos) << said;
}

TEST_F(TransportsTest, WithoutAUrlAFetchEndsOfflineAtOnceAndDefaultsServe) {
  DesktopAnalyticsSettings s;
  auto analytics = CreateDesktopAnalytics(s);
  analytics->SetRemoteDefaults({{"interval", "90"}});
  auto fetch = analytics->FetchRemote();
  // Checked without any waiting: with no URL the fetch must already be finished when it is
  // returned.
  ASSERT_TRUE(fetch->Done());
  EXPECT_EQ(fetch->Status(), RemoteFetchStatus::Offline);
  // Nothing was fetched, so activation reports false and leaves the defaults in place.
  EXPECT_FALSE(analytics->ActivateRemote());
  EXPECT_EQ(analytics->RemoteString("interval"), "90");

  // Other schemes are treated as if no URL were set. A file URL in particular must not turn the
  // remote document into a way of reading local files.
  s.remoteConfigUrl = "file:///etc/passwd";
  s.uploadUrl = "ftp://example.invalid/";
  auto refused = CreateDesktopAnalytics(s);
  EXPECT_EQ(refused->FetchRemote()->Status(), RemoteFetchStatus::Offline) << "only http(s) is fetched";
  EXPECT_NE(LogText().find("not an http(s) URL"), std::string::npos);
}

TEST(Http, RedactedUrlsKeepOnlySchemeAndHost) {
  // User name, password, path and query all go, as each can carry a secret; a port stays with the
  // host.
  EXPECT_EQ(RedactedUrl("https://user:pw@example.org:8443/path?key=secret"), "https://example.org:8443");
  EXPECT_EQ(RedactedUrl("http://127.0.0.1:9/x"), "http://127.0.0.1:9");
  // Text that cannot be split into scheme and host is replaced entirely, not echoed.
  EXPECT_EQ(RedactedUrl("nonsense"), "(not a URL)");
}

}  // namespace
