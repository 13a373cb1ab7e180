#pragma once
// Scenes by build index (resources/Scenes/scenes.json lists the files; 0 is the main scene).
// Loading adds a scene to the open ones; unloading destroys its objects except those kept
// across loads.
#include <memory>
#include <string>

class SceneLoad {
 public:
  virtual ~SceneLoad() = default;
  virtual bool IsDone() const = 0;
  virtual bool Succeeded() const = 0;  // valid once done
  virtual int BuildIndex() const = 0;
};

class SceneManager {
 public:
  // Number of scenes in the build list.
  static int SceneCount();
  static std::string SceneFile(int buildIndex);  // "" when out of range
  // Loads synchronously; false (with one error line naming the file and JSON path) on failure.
  static bool LoadScene(int buildIndex);
  // Parses on a worker thread, builds the objects on the main thread in a later frame.
  static std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
  static void UnloadScene(int buildIndex);
  static bool IsLoaded(int buildIndex);
};
