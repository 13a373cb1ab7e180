/*
 * Finds resource files under one root folder and hands out their text or parsed JSON. A path is
 * resolved, read whole and parsed; synchronous loads and background prefetches put results in a
 * shared cache, while asynchronous requests use a short list of their own, all of it guarded by
 * g_cacheMutex. Failed synchronous loads are remembered too, so asking again neither reads nor
 * logs. Changing the root first waits for the prefetches, then empties everything held.
 */
#include "platform/resources.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/install_layout.h"
#include "platform/log.h"

#ifndef HIDEOUT_RESOURCES_DIR
#define HIDEOUT_RESOURCES_DIR "resources"
#endif

namespace {
// The lambda runs once, on the first call: the environment variable wins, then the installed
// folder, then the compiled-in default. After that the value changes only through SetRoot.
std::string& RootStorage() {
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
uint64_t g_cacheGeneration = 0;  // moves on each ClearCache: a prefetch begun before keeps nothing
// The last few files an asynchronous request parsed: a map played again (the next match on the
// same map, the home scene between matches) is not parsed again. Few, so that memory stays
// bounded; newest last.
constexpr size_t KEPT_PARSES = 2;
std::vector<std::pair<std::string, JsonPtr>> g_kept;

JsonPtr Kept(const std::string& key) {
  std::lock_guard lock(g_cacheMutex);
  for (const auto& [path, json] : g_kept)
    if (path == key) return json;
  return nullptr;
}
void Keep(const std::string& key, const JsonPtr& json) {
  std::lock_guard lock(g_cacheMutex);
  // Dropping the key's old entry before checking the size makes a repeat move to the back instead
  // of taking two places. With A, B held, keeping A again gives B, A; keeping C then drops B and
  // leaves A, C.
  std::erase_if(g_kept, [&](const auto& entry) { return entry.first == key; });
  if (g_kept.size() >= KEPT_PARSES) g_kept.erase(g_kept.begin());
  g_kept.emplace_back(key, json);
}

// Resource paths stay inside the resources folder.
bool SafeRelative(std::string_view path) {
  // Joining a root with an absolute path yields the absolute path alone, hence the test for a
  // leading slash.
  if (path.empty() || path.front() == '/') return false;
  std::filesystem::path p{std::string(path)};
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

void Resources::SetRoot(std::string path) {
  WaitForPrefetches();  // their workers read the root
  RootStorage() = std::move(path);
  ClearCache();
}
const std::string& Resources::Root() { return RootStorage(); }

std::string Resources::Resolve(std::string_view path) {
  if (!SafeRelative(path)) return {};
  namespace fs = std::filesystem;
  fs::path base = fs::path(Root()) / std::string(path);
  std::error_code ec;
  // The exact name wins; otherwise ".json" is appended, so "maps/a" can find "maps/a.json". The
  // error_code overload turns a failed lookup into false instead of an exception.
  if (fs::is_regular_file(base, ec)) return base.string();
  fs::path withJson = base;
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
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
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
    // The lock is released before reading and parsing, so a slow file does not hold up other users
    // of the cache.
    std::lock_guard lock(g_cacheMutex);
    if (auto it = g_cache.find(key); it != g_cache.end()) return it->second;
    if (g_reported.count(key)) return nullptr;
  }
  JsonPtr result = ParseJson(key, true);
  std::lock_guard lock(g_cacheMutex);
  if (!result) {
    g_reported[key] = true;  // reported once
    return nullptr;
  }
  return g_cache.emplace(key, result).first->second;  // a prefetch may have cached it meanwhile
}

namespace {
std::mutex g_prefetchMutex;
std::vector<std::future<void>> g_prefetches;  // destroyed before the cache: waits for the workers
}  // namespace

void Resources::Prefetch(std::vector<std::string> paths) {
  uint64_t generation = 0;
  {
    std::lock_guard lock(g_cacheMutex);
    std::erase_if(paths, [](const std::string& p) { return g_cache.count(p) > 0 || g_reported.count(p) > 0; });
    generation = g_cacheGeneration;
  }
  if (paths.empty()) return;
  std::lock_guard lock(g_prefetchMutex);
  // Finished workers are dropped so the list stays short. A future from std::async blocks in its
  // destructor until its task ends, so only ready ones are removed.
  std::erase_if(g_prefetches, [](const std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  g_prefetches.push_back(std::async(std::launch::async, [paths = std::move(paths), generation] {
    for (const std::string& path : paths) {
      JsonPtr parsed = ParseJson(path, false);
      std::lock_guard lock(g_cacheMutex);
      // Compared under the lock ClearCache holds when it moves the number, so nothing parsed
      // before a clear can enter the cache after it.
      if (generation != g_cacheGeneration) return;
      if (parsed) g_cache.emplace(path, std::move(parsed));
    }
  }));
}

void Resources::WaitForPrefetches() {
  std::vector<std::future<void>> running;
  {
    std::lock_guard lock(g_prefetchMutex);
    // Taking the list out lets the wait run without the mutex; prefetches begun meanwhile are not
    // waited for.
    running.swap(g_prefetches);
  }
  for (auto& f : running) f.wait();
}

void Resources::ClearCache() {
  std::lock_guard lock(g_cacheMutex);
  g_cache.clear();
  g_reported.clear();
  ++g_cacheGeneration;
  g_kept.clear();
}

namespace {
class AsyncRequest final : public ResourceRequest {
 public:
  explicit AsyncRequest(std::string p) : path(std::move(p)) {
    // A kept parse finishes the request at once, without starting a thread.
    if ((result = Kept(path))) {
      Keep(path, result);  // the newest again
      finished = true;
      return;
    }
    future = std::async(std::launch::async, [key = path] { return ParseJson(key, false); });
  }
  bool IsDone() const override {
    // The result is collected on whichever thread asks, not by the worker. get() empties the
    // future, so `finished` must stop a second attempt.
    if (!finished && future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      result = future.get();
      finished = true;
      if (result)
        Keep(path, result);
      else
        Resources::LoadJson(path);  // logs the reason once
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
