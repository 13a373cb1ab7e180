/*
 * Loads and unloads scenes by build index, which is a position in the list read from
 * Scenes/scenes. Both the direct and the asynchronous path end in Build, which creates the objects
 * in the world and records the index as loaded. The asynchronous path only parses on a worker; its
 * objects are built on the thread that polls it.
 */
#include <future>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/loader.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/time.h"

namespace {
std::set<int> g_loaded;

// A missing or malformed list counts as empty. Entries that are not text are dropped, so the
// scenes after them move down one index.
std::vector<std::string> SceneList() {
  JsonPtr j = Resources::LoadJson("Scenes/scenes");
  std::vector<std::string> out;
  if (!j || !j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) return out;
  for (auto& s : (*j)["scenes"])
    if (s.is_string()) out.push_back(s.get<std::string>());
  return out;
}

// Builds a parsed scene into the world as `index`; logs and answers false on failure.
bool Build(int index, const JsonPtr& json, const std::string& file) {
  if (!json) return false;  // the resources folder logged why
  World& w = GetWorld();
  int previous = w.ActiveSceneIndex();
  // New objects take the world's active scene index, so it is switched for the build. It is put
  // back before the result is checked, so a failed build leaves it as it was.
  w.SetActiveSceneIndex(index);
  std::string error;
  bool ok = engine::BuildScene(*json, file, error);
  w.SetActiveSceneIndex(previous);
  if (!ok) {
    Log::Error("[SceneManager] " + error);
    return false;
  }
  g_loaded.insert(index);
  return true;
}

class AsyncSceneLoad final : public SceneLoad {
 public:
  AsyncSceneLoad(int index, std::string file)
      : index(index), file(std::move(file)), requestFrame(Time::FrameCount()) {
    // `this->file` is needed because the parameter of the same name has been moved from. With an
    // empty name no request is made, and IsDone reports the bad index.
    if (!this->file.empty()) request = LoadJsonAsync("Scenes/" + this->file);
  }
  // Done at the first poll of a later frame than the request, whatever the worker's speed: the
  // parse runs meanwhile and is waited for then, so a seeded run sees the scene on the same frame.
  bool IsDone() const override {
    if (done) return true;
    if (!request) {
      Log::Error("[SceneManager] no scene with build index " + std::to_string(index));
      done = true;
      return true;
    }
    // A load requested in frame 10 answers false for the rest of that frame and is built at the
    // first poll in frame 11 or later.
    if (Time::FrameCount() <= requestFrame) return false;
    while (!request->IsDone()) std::this_thread::yield();
    ok = Build(index, request->Result(), "Scenes/" + file);
    done = true;
    return true;
  }
  // Asking for success also polls, so this call can itself build the scene.
  bool Succeeded() const override { return IsDone() && ok; }
  int BuildIndex() const override { return index; }

 private:
  int index;
  std::string file;
  long requestFrame;
  std::shared_ptr<ResourceRequest> request;
  mutable bool done = false;
  mutable bool ok = false;
};
}  // namespace

int SceneManager::SceneCount() { return static_cast<int>(SceneList().size()); }

std::string SceneManager::SceneFile(int buildIndex) {
  auto list = SceneList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
  return list[buildIndex];
}

bool SceneManager::LoadScene(int buildIndex) {
  std::string file = SceneFile(buildIndex);
  if (file.empty()) {
    Log::Error("[SceneManager] no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  // This path goes through the JSON cache, so loading the same scene again does not parse its file
  // again.
  return Build(buildIndex, Resources::LoadJson("Scenes/" + file), "Scenes/" + file);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
  return std::make_shared<AsyncSceneLoad>(buildIndex, SceneFile(buildIndex));
}

void SceneManager::UnloadScene(int buildIndex) {
  // The objects are torn down during this call, not at the end of the frame.
  GetWorld().DestroyScene(buildIndex);
  g_loaded.erase(buildIndex);
}

bool SceneManager::IsLoaded(int buildIndex) { return g_loaded.count(buildIndex) > 0; }
