/*
 * Finds files under one resources root and loads them as text or parsed JSON. LoadJson keeps both
 * successes and failures by path, so a file is parsed once and a broken one is logged once until
 * ClearCache. LoadJsonAsync parses on a worker thread outside that cache and hands the result over
 * when it is polled.
 */
#include "platform/resources.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/install_layout.h"
#include "platform/log.h"

#ifndef HIDEOUT_RESOURCES_DIR
#define HIDEOUT_RESOURCES_DIR "resources"
#endif

namespace {
std::string& RootStorage() {
  // The root is chosen on first use: the HIDEOUT_RESOURCES variable, then the installed data
  // folder, then the built-in path. Changing the variable afterwards has no effect.
  static std::string root = [] {
    if (const char* env = std::getenv("HIDEOUT_RESOURCES")) return std::string(env);
    // An installed game reads the content installed beside it; a build reads the source tree's.
    if (!InstalledDataDir().empty()) return InstalledDataDir() + "/resources";
    return std::string(HIDEOUT_RESOURCES_DIR);
  }();
  return root;
}
std::mutex g_cacheMutex;
std::unordered_map<std::string, JsonPtr> g_cache;
std::unordered_map<std::string, bool> g_reported;

// Resource paths stay inside the resources folder.
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::filesystem::path p{std::string(path)};
  // Whole path parts are compared, so "a/../b" is refused while "a..b" is accepted.
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

void Resources::SetRoot(std::string path) {
  RootStorage() = std::move(path);
  // Cache keys are relative paths, so entries from the old root would otherwise answer for the new
  // one.
  ClearCache();
}
const std::string& Resources::Root() { return RootStorage(); }

std::string Resources::Resolve(std::string_view path) {
  if (!SafeRelative(path)) return {};
  namespace fs = std::filesystem;
  fs::path base = fs::path(Root()) / std::string(path);
  std::error_code ec;
  if (fs::is_regular_file(base, ec)) return base.string();
  fs::path withJson = base;
  // += extends the file name where / would add a folder level: "Scenes/scenes" becomes
  // "Scenes/scenes.json". The exact name has been tried first and wins.
  withJson += ".json";
  if (fs::is_regular_file(withJson, ec)) return withJson.string();
  return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  std::string file = Resolve(path);
  if (file.empty()) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace {
JsonPtr ParseJson(const std::string& key, bool logErrors) {
  auto text = Resources::LoadText(key);
  if (!text) {
    if (logErrors) Log::Error("[Resources] missing resource: " + key);
    return nullptr;
  }
  // With exceptions turned off, a syntax error yields a discarded value, which is tested next.
  auto parsed = std::make_shared<Json>(Json::parse(*text, nullptr, false));
  if (parsed->is_discarded()) {
    if (logErrors) Log::Error("[Resources] malformed JSON in " + key);
    return nullptr;
  }
  return parsed;
}
}  // namespace

JsonPtr Resources::LoadJson(std::string_view path) {
  std::string key(path);
  {
    std::lock_guard lock(g_cacheMutex);
    if (auto it = g_cache.find(key); it != g_cache.end()) return it->second;
    // A failed path stays null even if the file appears later, until ClearCache runs.
    if (g_reported.count(key)) return nullptr;
  }
  // Parsing happens without the lock so that other loads are not held up. Two threads may parse
  // the same file at once; the later one replaces the cached entry, and the shared pointer keeps
  // the earlier result alive for its caller.
  JsonPtr result = ParseJson(key, true);
  std::lock_guard lock(g_cacheMutex);
  if (result)
    g_cache[key] = result;
  else
    g_reported[key] = true;  // reported once
  return result;
}

void Resources::ClearCache() {
  std::lock_guard lock(g_cacheMutex);
  g_cache.clear();
  g_reported.clear();
}

namespace {
class AsyncRequest final : public ResourceRequest {
 public:
  explicit AsyncRequest(std::string p) : path(std::move(p)) {
    // The worker gets its own copy of the path. A future from std::async waits in its destructor,
    // so dropping an unfinished request blocks until the parse ends.
    future = std::async(std::launch::async, [key = path] { return ParseJson(key, false); });
  }
  bool IsDone() const override {
    if (!finished && future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      // get() can be called once and leaves the future invalid, so the result is stored for later
      // polls.
      result = future.get();
      finished = true;
      if (!result) Resources::LoadJson(path);  // logs the reason once
    }
    return finished;
  }
  JsonPtr Result() const override { return IsDone() ? result : nullptr; }

 private:
  std::string path;
  mutable std::future<JsonPtr> future;
  mutable JsonPtr result;
  mutable bool finished = false;
};
}  // namespace

std::shared_ptr<ResourceRequest> LoadJsonAsync(std::string_view path) {
  return std::make_shared<AsyncRequest>(std::string(path));
}
