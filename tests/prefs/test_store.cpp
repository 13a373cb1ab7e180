/*
 * Tests the preference stores through their public interface, checking what a caller reads back
 * and what ends up on disk. Contract tests run the same steps against the memory store and the
 * SQLite store, while file tests close and reopen a path, or start a separate probe process, to
 * prove that values really left memory. Helpers build foreign, damaged or edited database files,
 * and the tests then expect an exact number of error lines along with a store that still works.
 * Each store writes its pending changes when destroyed, so the inner blocks and reset() calls that
 * end a store's life are part of what is tested.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "platform/clock.h"
#include "engine/prefs/sqlite_preferences.h"
#include "platform/preferences.h"
#include "tests/prefs/test_support.h"

// POSIX leaves this declaration to the program; RunProbe passes it on so that the probe inherits
// the test's environment.
extern char** environ;

namespace {

using prefs_test::ErrorCapture;
using prefs_test::ScopedEnv;
using prefs_test::ScopedTimeZone;
using prefs_test::TempDir;

// Binary mode keeps the bytes exact for comparing and patching database files. A file that cannot
// be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed before the function returns and the next
// reader sees all the bytes. Earlier content is dropped, and writing "" leaves a file of zero
// length.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs the probe with arguments (no shell) and answers its standard output; empty on failure.
std::string RunProbe(const std::vector<std::string>& args, int* exitCode) {
  int out[2];
  if (pipe(out) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard output becomes the pipe's write end, and the read end, which only the
  // parent uses, is closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> all = {PREFS_PROBE};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers refer to the strings inside `all`, so `all` must not change or go away before
  // posix_spawn has returned. The list has to end in a null pointer.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, PREFS_PROBE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end before reading; while it stays open, read() would never
  // report the end of the output and the loop below would hang.
  close(out[1]);
  std::string text;
  char buffer[256];
  // Reads until the child's end of the pipe closes, and only then waits for the child. Waiting
  // first could deadlock, because a child with more output than the pipe holds blocks until
  // someone reads it. The loop is skipped if the spawn failed.
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(out[0]);
  // The wait also reaps the child. A normal exit gives the probe's own code, while a failed spawn
  // or a death by signal gives -1, so a test expecting 0 fails in both cases.
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  *exitCode = spawned != 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return text;
}

// ---------------------------------------------------------------------------------------------
// Behaviour both stores share.

struct StoreKind {
  const char* name;
  bool onFile;
};

// The parameter picks the store, so each test body runs once per kind. GoogleTest builds a new
// fixture for each test, which gives each its own folder. A store held in a test body is destroyed
// before dir_ removes that folder.
class StoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  std::unique_ptr<IPreferences> Open() {
    return GetParam().onFile ? CreateSqlitePreferences(dir_.File("prefs.db")) : CreateMemoryPreferences();
  }
  TempDir dir_;
};

TEST_P(StoreContract, AKeyHoldsTheTypeLastSetAndOtherTypesReadTheDefault) {
  auto store = Open();
  EXPECT_FALSE(store->HasKey("Coin"));
  EXPECT_EQ(store->GetInt("Coin", 300), 300);

  store->SetString("Coin", "lots");
  EXPECT_EQ(store->GetString("Coin"), "lots");
  // A value of another type is not converted: the caller's default comes back, as if the key were
  // absent. Each default here differs from the stored value, so the two outcomes cannot be
  // confused.
  EXPECT_EQ(store->GetInt("Coin", 5), 5);
  EXPECT_EQ(store->GetFloat("Coin", 2.5f), 2.5f);

  store->SetInt("Coin", 40);  // replaces the string
  EXPECT_EQ(store->GetInt("Coin", 5), 40);
  EXPECT_EQ(store->GetString("Coin", "none"), "none");
  // The stored integer 40 must not be read as 40.0f; only the type set last answers.
  EXPECT_EQ(store->GetFloat("Coin", 2.5f), 2.5f);

  store->SetFloat("Coin", 0.5f);
  EXPECT_EQ(store->GetFloat("Coin", 2.5f), 0.5f);
  EXPECT_EQ(store->GetInt("Coin", 5), 5);
  EXPECT_TRUE(store->HasKey("Coin"));
}

TEST_P(StoreContract, DeleteKeyAndDeleteAllRemoveValues) {
  auto store = Open();
  store->SetInt("a", 1);
  store->SetString("b", "2");
  store->DeleteKey("a");
  // Deleting a key that does not exist must do no harm, neither to "b" nor to the store.
  store->DeleteKey("never-set");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", -1), -1);
  EXPECT_TRUE(store->HasKey("b"));
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
  // The store has to stay usable after DeleteAll, and Save must answer true for the memory store
  // as well.
  store->SetInt("c", 3);
  EXPECT_EQ(store->GetInt("c"), 3);
  EXPECT_TRUE(store->Save());
}

// The lambda ends each test's name with the store's name, as in
// "Stores/StoreContract.<test>/Sqlite", so a failure shows which store broke the contract.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(StoreKind{"Memory", false}, StoreKind{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The file store.

class FileStore : public ::testing::Test {
 protected:
  TempDir dir_;
  // Built from dir_, so dir_ must stay declared above it: members are initialised in order of
  // declaration.
  std::string path_ = dir_.File("progress.db");
};

TEST_F(FileStore, ValuesAndTypesSurviveReopeningWhateverTheKeys) {
  // The explicit length 3 keeps the embedded NUL; built from the literal alone, the string would
  // end after "a". A store that handled keys as C strings would then lose the "b".
  const std::string nul("a\0b", 3);
  const std::vector<std::string> keys = {"'; DROP TABLE prefs; --", "", "IS_UNLOCK_SKINHat\"x\"", "ключ", nul};
  {
    auto store = CreateSqlitePreferences(path_);
    // The keys get 0, 11, 22, 33 and 44, so two keys that were mixed up or cut short would show as
    // a wrong number.
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int32_t>(i) * 11);
    store->SetInt("min", std::numeric_limits<int32_t>::min());
    store->SetInt("max", std::numeric_limits<int32_t>::max());
    store->SetFloat("tiny", 1e-38f);
    store->SetFloat("negzero", -0.0f);
    store->SetFloat("inf", std::numeric_limits<float>::infinity());
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("text", "x'); DELETE FROM prefs; --" + nul + std::string(5000, 'z'));
    store->SetString("empty", "");
    ASSERT_TRUE(store->Save());
  }
  auto store = CreateSqlitePreferences(path_);
  // The default is -1 because the first key holds 0; a default of 0 would hide its loss.
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int32_t>(i) * 11) << i;
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store->GetFloat("tiny"), 1e-38f);
  // -0.0f equals 0.0f, so only the sign bit shows that the sign survived. The positive default
  // makes a missing key fail too. NaN, further down, needs isnan because it compares unequal even
  // to itself.
  EXPECT_TRUE(std::signbit(store->GetFloat("negzero", 1.0f)));
  EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  EXPECT_EQ(store->GetString("text"), "x'); DELETE FROM prefs; --" + nul + std::string(5000, 'z'));
  // An empty string is a stored value, distinct from an absent key, so the default must not be
  // returned for it.
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetString("min", "not a string"), "not a string");
}

TEST_F(FileStore, DeletionsReplacementsAndUnsavedChangesReachTheFile) {
  {
    auto store = CreateSqlitePreferences(path_);
    store->SetInt("gone", 1);
    store->SetInt("kept", 2);
    store->SetString("retyped", "old");
    ASSERT_TRUE(store->Save());
    // One save now carries a full deletion followed by new values, and their order matters: "gone"
    // must vanish from the file, while "kept" and "retyped" must come back with the values set
    // after the deletion.
    store->DeleteAll();
    store->SetInt("kept", 3);
    store->SetInt("retyped", 4);
    ASSERT_TRUE(store->Save());
    // This deletion and the value below have no Save after them, so both depend on the write made
    // when the block ends.
    store->DeleteKey("kept");
    store->SetInt("unsaved", 5);  // written when the store is destroyed
  }
  auto store = CreateSqlitePreferences(path_);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_FALSE(store->HasKey("kept"));
  EXPECT_EQ(store->GetInt("retyped"), 4);
  // The old string must not linger beside the integer 4 that replaced it under the same key.
  EXPECT_EQ(store->GetString("retyped", "-"), "-");
  EXPECT_EQ(store->GetInt("unsaved"), 5);
}

TEST_F(FileStore, AnotherProcessSeesWhatOneSavedBeforeExiting) {
  int code = 0;
  RunProbe({"save-and-exit", path_}, &code);
  // Stops here if the probe failed, since the values read below would then say nothing about the
  // store.
  ASSERT_EQ(code, 0);
  auto store = CreateSqlitePreferences(path_);
  EXPECT_EQ(store->GetInt("Coin"), 1250);
  EXPECT_EQ(store->GetFloat("SENSITIVITY"), 0.75f);
  EXPECT_EQ(store->GetString("SELECTED_SKINHat"), "hat_saved");
}

TEST_F(FileStore, ValuesSetWithoutSaveAreDurableOnceTheAppQuits) {
  int code = 0;
  RunProbe({"quit", path_}, &code);
  ASSERT_EQ(code, 0);
  auto store = CreateSqlitePreferences(path_);
  EXPECT_EQ(store->GetInt("Coin"), 1250);
  EXPECT_EQ(store->GetString("SELECTED_SKINHat"), "hat_quit");
}

TEST_F(FileStore, AnotherProcessReadsWhatThisOneSaved) {
  auto store = CreateSqlitePreferences(path_);
  store->SetInt("Key", 3);
  store->SetFloat("SENSITIVITY", 1.5f);
  store->SetString("CURRENT_REWARD_SKIN_ID", "skin 7");
  ASSERT_TRUE(store->Save());
  int code = 0;
  // The store above is still open while the probe reads the same file, so the saved values must be
  // visible to a second process without this one closing first. "Coin" was never set, hence
  // "absent" in the expected output.
  const std::string out = RunProbe({"print", path_, "Key", "SENSITIVITY", "CURRENT_REWARD_SKIN_ID", "Coin"}, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, "Key=int:3\nSENSITIVITY=float:1.5\nCURRENT_REWARD_SKIN_ID=string:skin 7\nCoin=absent\n");
}

// ---------------------------------------------------------------------------------------------
// Unreadable files are kept aside and the store starts fresh.

void MakeForeignDatabase(const std::string& path, const char* sql) {
  // sqlite3_open creates a missing file but also opens an existing one, so this serves both for
  // building a database from nothing and for altering a store already saved. `sql` may hold
  // several statements separated by semicolons. A failed ASSERT leaves only this helper, not the
  // calling test.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

void MakeDamagedStore(const std::string& path) {
  {
    auto store = CreateSqlitePreferences(path);
    // 400 values of 200 bytes make at least 80,000 bytes, far beyond the 8192 checked below, so
    // there are plenty of pages after the first to spoil.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    ASSERT_TRUE(store->Save());
  }
  std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 8192u);
  // The first 4096 bytes, which include SQLite's header, stay intact. The file therefore still
  // passes as a database, and the damage shows only when later pages are examined.
  for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);  // every page after the first
  WriteFile(path, bytes);
}

// A store of ours with a change made behind its back (one statement, SQLite's own writer).
void MakeStoreThenRun(const std::string& path, const char* sql) {
  {
    // The store must be closed before the statement runs, so that its values are in the file and
    // no connection of its own is still at work there.
    auto store = CreateSqlitePreferences(path);
    store->SetInt("Coin", 5);
    ASSERT_TRUE(store->Save());
  }
  MakeForeignDatabase(path, sql);
}

// A store of ours with `bytes` written over its header at `offset`.
void MakeStoreWithHeader(const std::string& path, size_t offset, const std::string& bytes) {
  {
    auto store = CreateSqlitePreferences(path);
    store->SetInt("Coin", 5);
    ASSERT_TRUE(store->Save());
  }
  std::string file = ReadFile(path);
  // Replaces as many bytes as it inserts, so the file keeps its size and everything else its
  // place. With offset 44 and four bytes, only bytes 44 to 47 change.
  file.replace(offset, bytes.size(), bytes);
  WriteFile(path, file);
}

// `make` creates the file at the given path, and `reason` is text that the resulting error line
// must contain.
struct UnreadableCase {
  const char* name;
  std::function<void(const std::string&)> make;
  const char* reason;
};

class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFile, IsKeptAsideWithOneErrorAndTheStoreStartsEmpty) {
  TempDir dir;
  const std::string path = dir.File("progress.db");
  GetParam().make(path);
  // Taken before the store touches the file, so that the copy kept aside can be compared byte for
  // byte.
  const std::string original = ReadFile(path);
  ScopedTimeZone utc("UTC0");
  // Time and zone are pinned because the name of the kept file contains the time. The clock is
  // built in place because its destructor restores the normal clock: moving a temporary in would
  // run that destructor at once and undo the pinning.
  std::optional<prefs_test::ScopedWallClock> clock(std::in_place, std::chrono::system_clock::from_time_t(1718454645));  // 2024-06-15 12:30:45Z
  const std::string aside = path + ".corrupt-20240615-123045";

  ErrorCapture errors;
  {
    auto store = CreateSqlitePreferences(path);
    // An ASSERT rather than an EXPECT, because the lines below index the first entry.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("[Preferences]"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find(path), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find(GetParam().reason), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find(aside), std::string::npos) << errors.lines[0];
    EXPECT_EQ(ReadFile(aside), original);
    // "key1" comes from the damaged store and "Coin" from the edited ones; neither may leak from
    // the rejected file into the new store.
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_FALSE(store->HasKey("Coin"));
    store->SetInt("Coin", 9);
    EXPECT_TRUE(store->Save());
  }
  clock.reset();
  // The replacement must be an ordinary store: opening it again adds no error line and leaves the
  // kept copy as it was.
  auto reopened = CreateSqlitePreferences(path);
  EXPECT_EQ(reopened->GetInt("Coin"), 9);
  EXPECT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(ReadFile(aside), original);
}

// Each case must be refused for its own reason, not merely refused. The schema format case gives
// its string a length of 4 because the bytes begin with NUL and would otherwise make an empty
// string; the header field is big-endian, so 0, 0, 0, 5 reads as 5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableFile,
    ::testing::Values(
        UnreadableCase{"Garbage", [](const std::string& p) { WriteFile(p, std::string(3000, '\x7f') + "not sqlite"); },
                       "not a database"},
        UnreadableCase{"ShortText", [](const std::string& p) { WriteFile(p, "{\"Coin\": 5}\n"); }, "not a database"},
        UnreadableCase{"OtherSchema",
                       [](const std::string& p) {
                         MakeForeignDatabase(p, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1)");
                       },
                       "not a preference file"},
        UnreadableCase{"NewerLayout",
                       [](const std::string& p) {
                         // Has a prefs table and the same application_id as the
                         // OurMarksWithoutTheTable case, so the error must come from user_version
                         // 7 and name it.
                         MakeForeignDatabase(p,
                                             "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INT, value);"
                                             "PRAGMA application_id = 1212436562; PRAGMA user_version = 7");
                       },
                       "layout version 7"},
        UnreadableCase{"DamagedPages", MakeDamagedStore, "damaged"},
        UnreadableCase{"SchemaFormatFromTheFuture",  // the header's schema format number 5
                       [](const std::string& p) { MakeStoreWithHeader(p, 44, std::string("\0\0\0\5", 4)); },
                       "unsupported file format"},
        UnreadableCase{"WriteFormatFromTheFuture",  // SQLite opens it read-only: no save would pass
                       [](const std::string& p) { MakeStoreWithHeader(p, 18, "\x5d"); },
                       "header allows reading only"},
        UnreadableCase{"OurMarksWithoutTheTable",
                       [](const std::string& p) {
                         // The identifying numbers alone must not be enough: without the prefs
                         // table, the file is refused.
                         MakeForeignDatabase(p,
                                             "CREATE TABLE other(x); PRAGMA application_id = 1212436562;"
                                             "PRAGMA user_version = 1");
                       },
                       "not the preference table layout"},
        UnreadableCase{"ATriggerThatRefusesWrites",
                       [](const std::string& p) {
                         // The table and its row are intact here, but the trigger would abort each
                         // insert. The file must be refused on opening, before a later save could
                         // run into it.
                         MakeStoreThenRun(p, "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END");
                       },
                       "not the preference table layout"},
        UnreadableCase{"AnotherTableBeside",
                       [](const std::string& p) { MakeStoreThenRun(p, "CREATE TABLE extra(x)"); },
                       "not the preference table layout"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileStore, AnEmptyFileIsANewStoreWithoutComplaint) {
  // SQLite treats a file of zero length as a new database, so nothing is lost and no copy needs
  // keeping; the loop at the end checks that none was made.
  WriteFile(path_, "");
  ErrorCapture errors;
  auto store = CreateSqlitePreferences(path_);
  store->SetInt("Coin", 1);
  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(errors.lines.empty());
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
    EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
}

TEST_F(FileStore, AFileThatCannotBeOpenedLeavesAWorkingMemoryStore) {
  // SQLite does not create missing folders, so the open fails. The store then works from memory,
  // and Save answers false because nothing reaches a disk, without adding a second error line.
  const std::string path = dir_.File("missing-folder/progress.db");
  ErrorCapture errors;
  auto store = CreateSqlitePreferences(path);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("[Preferences] cannot open " + path), std::string::npos) << errors.lines[0];
  store->SetInt("Coin", 4);
  EXPECT_EQ(store->GetInt("Coin"), 4);
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(errors.lines.size(), 1u);
}

// A read-only shared-memory file left by a run on a read-only save is made writable again once
// the save is, so saving works (root passes permission checks, hence the test on the mode bits).
TEST_F(FileStore, AStaleReadOnlySharedMemoryFileIsMadeWritable) {
  namespace fs = std::filesystem;
  const std::string path = dir_.File("progress.db");
  {
    auto store = CreateSqlitePreferences(path);
    store->SetInt("Coin", 7);
    ASSERT_TRUE(store->Save());
  }
  // The file has to be written before the next line takes away its write permission. The store
  // above is closed by then, so this plays the part of a leftover.
  std::ofstream(path + "-shm", std::ios::binary) << std::string(32768, '\0');
  fs::permissions(path + "-shm", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ErrorCapture errors;
  auto store = CreateSqlitePreferences(path);
  // Checked while the store is open, because SQLite normally deletes this file when the last
  // connection closes.
  EXPECT_NE(fs::status(path + "-shm").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(store->GetInt("Coin"), 7);
  store->SetInt("Coin", 8);
  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

// Values that do not fit their kind, written behind the store's back, read as the caller's default
// with one line naming them; the values that fit are read as stored, and setting a refused key
// replaces it in the file.
TEST_F(FileStore, StoredValuesThatDoNotFitTheirKindReadAsDefaultsWithOneLine) {
  {
    auto store = CreateSqlitePreferences(path_);
    store->SetInt("Seed", 1);
    ASSERT_TRUE(store->Save());
  }
  // Six rows do not fit: 99999999999 and -2147483649 lie outside 32 bits (the latter by one),
  // 'abc' and 5.5 are not integers, 1e300 exceeds a float, and 'loud' is no number. The others do
  // fit: the two 32-bit limits, 3 as the float 3.0, 1e38, and 12 under kind 2, which reads as the
  // string "12".
  MakeForeignDatabase(path_,
                      "INSERT OR REPLACE INTO prefs VALUES"
                      "('Coin', 0, 99999999999), ('Low', 0, -2147483649), ('Text', 0, 'abc'), ('Real', 0, 5.5),"
                      "('Huge', 1, 1e300), ('Word', 1, 'loud'),"
                      "('Min', 0, -2147483648), ('Max', 0, 2147483647), ('Volume', 1, 3), ('Far', 1, 1e38),"
                      "('Name', 2, 12)");
  ErrorCapture errors;
  auto store = CreateSqlitePreferences(path_);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("6 stored value(s) in " + path_), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find("Coin (99999999999)"), std::string::npos) << errors.lines[0];
  for (const char* key : {"Coin", "Low", "Text", "Real"}) {
    // A refused value counts as absent, not just as unreadable.
    EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetInt(key, 7), 7) << key;
  }
  for (const char* key : {"Huge", "Word"}) EXPECT_EQ(store->GetFloat(key, 0.5f), 0.5f) << key;
  EXPECT_EQ(store->GetInt("Min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("Max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store->GetFloat("Volume", 0), 3.0f);
  EXPECT_EQ(store->GetFloat("Far", 0), 1e38f);
  EXPECT_EQ(store->GetString("Name"), "12");
  EXPECT_EQ(store->GetInt("Seed"), 1);
  store->SetInt("Coin", 40);
  ASSERT_TRUE(store->Save());
  // Closes the store so that the next one reads the file. "Coin" now fits, but the other refused
  // rows were left alone, which is why a second line appears.
  store.reset();
  EXPECT_EQ(CreateSqlitePreferences(path_)->GetInt("Coin"), 40);
  EXPECT_EQ(errors.lines.size(), 2u);  // the other five are still in the file and named again
}

// Damage that opening could not see (the pages are spoiled while the store is open) is found by
// the next save: the file is kept aside and every value held goes to a new file, with one line.
TEST_F(FileStore, ASaveThatFindsTheFileDamagedWritesEverythingToANewFile) {
  namespace fs = std::filesystem;
  const std::string path = dir_.File("progress.db");
  ErrorCapture errors;
  // Without a write-ahead log, saved pages go straight into the main file, so the bytes spoiled
  // below are the ones the store will read.
  auto store = engine::CreateSqlitePreferences(path, {.writeAheadLog = false, .fullSync = true});
  for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
  ASSERT_TRUE(store->Save());
  std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 8192u);
  for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
  // SQLite compares this counter with the one it remembers to decide whether its cached pages
  // still hold. Left unchanged, the save could work from the cache and miss the damage. Byte 27 is
  // the lowest of the counter's four.
  bytes[27] = static_cast<char>(bytes[27] + 1);  // the change counter: the store's cache is stale
  {
    // Opening for both reading and writing overwrites without truncating, and the block closes the
    // stream so that the bytes are in the file before Save runs.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);  // in place: the store keeps its handle
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  store->SetInt("Coin", 9);
  store->SetString("key7", "changed");
  EXPECT_TRUE(store->Save());
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("cannot save to " + path), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find(".corrupt-"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find("saved the preferences to a new file"), std::string::npos) << errors.lines[0];
  store->SetInt("Coin", 10);  // the new file takes later saves as usual
  EXPECT_TRUE(store->Save());
  store.reset();
  EXPECT_EQ(errors.lines.size(), 1u);
  auto reopened = CreateSqlitePreferences(path);
  EXPECT_EQ(reopened->GetInt("Coin"), 10);
  EXPECT_EQ(reopened->GetString("key7"), "changed");
  // "key399" was not touched after the first save, so finding it proves that the new file received
  // all held values and not just the pending changes.
  EXPECT_EQ(reopened->GetString("key399"), std::string(200, 'v'));
  EXPECT_EQ(errors.lines.size(), 1u);
}

// A save that fails names SQLite's cause (here another connection's lock), not the rollback's
// message; the failure at quit is reported too, though an earlier one already was.
TEST_F(FileStore, SaveFailuresNameTheirCauseAndTheLastOneAtQuitIsReported) {
  const std::string path = dir_.File("progress.db");
  ErrorCapture errors;
  auto store = CreateSqlitePreferences(path);
  store->SetInt("Coin", 1);
  ASSERT_TRUE(store->Save());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Keeps the write lock on a second connection until the ROLLBACK below, so each save in between
  // fails.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("Coin", 2);
  EXPECT_FALSE(store->Save());
  store->SetInt("Coin", 3);
  EXPECT_FALSE(store->Save());  // the same failure again: not repeated
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("(database is locked)"), std::string::npos) << errors.lines[0];
  // Destroying the store tries to save once more. This failure gets its own line although the
  // earlier repeat did not, because it is the last chance to report that the changes are lost.
  store.reset();  // quits while the file is still locked
  ASSERT_EQ(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[1].find("at quit (database is locked)"), std::string::npos) << errors.lines[1];
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The values 2 and 3 were never committed, so the file must still hold 1.
  EXPECT_EQ(CreateSqlitePreferences(path)->GetInt("Coin"), 1);  // what was saved before the lock
}

// ---------------------------------------------------------------------------------------------
// The process-wide store and its default location.

TEST(ProcessStore, IsInMemoryUntilReplacedAndTheReplacedStoreSaves) {
  TempDir dir;
  const std::string path = dir.File("p.db");
  // Null installs a fresh memory store, so the test does not depend on what ran before it. The
  // same call further down also keeps later tests away from the file in the folder about to be
  // removed.
  SetPreferences(nullptr);
  Preferences().SetInt("x", 1);
  EXPECT_EQ(Preferences().GetInt("x"), 1);
  SetPreferences(CreateSqlitePreferences(path));
  // Values are not carried over when the store is replaced.
  EXPECT_FALSE(Preferences().HasKey("x"));
  Preferences().SetInt("y", 2);
  SetPreferences(nullptr);  // destroys the file store, which saves
  EXPECT_FALSE(Preferences().HasKey("y"));
  EXPECT_EQ(CreateSqlitePreferences(path)->GetInt("y"), 2);
}

TEST(DefaultPreferencesPath, FollowsTheEnvironmentAndCreatesTheFolder) {
  TempDir dir;
  const std::string root = dir.Path().string();
  struct Case {
    // An absent value clears the variable, which is different from setting it to "".
    std::optional<std::string> prefs, dataHome, home;
    std::string expected;
  };
  // The rows go down the order of precedence: HIDEOUT_PREFS names the file itself, then
  // XDG_DATA_HOME, then HOME with .local/share. The last row shows that an empty HIDEOUT_PREFS
  // counts as unset and that a relative XDG_DATA_HOME is skipped, so the path again falls back to
  // HOME.
  const Case cases[] = {
      {root + "/own/game.db", root + "/xdg", root + "/home", root + "/own/game.db"},
      {std::nullopt, root + "/xdg", root + "/home", root + "/xdg/hideout/progress.db"},
      {std::nullopt, std::nullopt, root + "/home", root + "/home/.local/share/hideout/progress.db"},
      {"", "relative/ignored", root + "/home", root + "/home/.local/share/hideout/progress.db"},
  };
  for (const Case& c : cases) {
    // These last for one pass of the loop, so each row starts from the real environment and not
    // from the row before.
    ScopedEnv prefs("HIDEOUT_PREFS", c.prefs), dataHome("XDG_DATA_HOME", c.dataHome), home("HOME", c.home);
    EXPECT_EQ(DefaultPreferencesPath(), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(c.expected).parent_path())) << c.expected;
  }
}

}  // namespace
