/*
 * Steps one map scene through a fixed number of frames in a real window and saves the last one as
 * a PNG. The world is built by hand instead of booting the main scene: a managers object with the
 * pool and the two catalogue lists comes first, then the scene, then a camera. One step must pass
 * before the pick-ups, the mission objects and the door are set up, and the frame loop then draws
 * what they became. Audio is silent and preferences live in memory, so a run leaves no settings
 * behind.
 */
#include "app/content/MapPreview.h"

#include <cstdio>

#include "match/map/DoorVesmar.h"
#include "match/map/MapVesmar.h"
#include "platform/audio.h"
#include "platform/input_access.h"
#include "platform/preferences.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/window.h"
#include "progression/data/DataAssets.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/common/PoolObjects.h"

namespace {
int Fail(const std::string& why) {
  std::fprintf(stderr, "hideout-content preview: %s\n", why.c_str());
  return 1;
}

// The name must match the build list exactly, extension included. The search starts at 1, so scene
// 0, the main scene, is never found and the caller reports it as not listed.
int SceneIndexOf(const std::string& file) {
  for (int i = 1; i < SceneManager::SceneCount(); ++i)
    if (SceneManager::SceneFile(i) == file) return i;
  return -1;
}
}  // namespace

int RunMapPreview(const MapPreviewOptions& o) {
  const int index = SceneIndexOf(o.scene);
  if (index < 0) return Fail(o.scene + " is not in Scenes/scenes.json");
  WindowSettings ws;
  ws.width = o.width;
  ws.height = o.height;
  auto window = CreateSdlWindow(ws);
  if (!window) return Fail("no window could be opened (run under a display or xvfb-run)");
  auto renderer = CreateGlRenderer();
  if (!renderer) return Fail("no renderer");
  SetAudio(CreateSilentAudio());
  SetPreferences(CreateMemoryPreferences());
  ResetWorld();

  // What the pick-ups need of the main scene: the pool and the store's catalogue.
  GameObject* managers = GetWorld().CreateObject("Managers");
  // Must come before the scene load, so that the pool and the catalogue outlive it.
  GetWorld().DontDestroyOnLoad(managers);
  managers->AddComponent<PoolObjects>();
  DataManagerVesmar* store = managers->AddComponent<DataManagerVesmar>();
  store->SetEnabled(false);
  store->listWeaponData = DataAssets::Load<ListWeaponDataVesmar>("Data/ListWeaponModelData");
  store->listBoosterData = DataAssets::Load<ListBoosterDataVesmar>("Data/ListBoosterData");

  if (!SceneManager::LoadScene(index)) return Fail(o.scene + " does not load");
  MapVesmar* map = nullptr;
  for (GameObject* root : GetWorld().RootObjects(index))
    if ((map = root->GetComponentInChildren<MapVesmar>())) break;
  if (!map) return Fail(o.scene + " has no MapVesmar");

  GameObject* camera = GetWorld().CreateObject("MainCamera");
  // A free camera needs both points; with only one of them the map's own camera point is used.
  if (o.eye && o.look) {
    camera->transform->SetPosition(*o.eye);
    camera->transform->LookAt(*o.look);
  } else if (map->startMapCam) {
    camera->transform->SetPositionAndRotation(map->startMapCam->Position(), map->startMapCam->Rotation());
  }

  GetWorld().Step(1.0f / 60);  // first frame: the map registers, doors close
  map->CreateItem(false);
  map->CreateMissonItem(Prefab{o.mission}, o.missionObjects < 0 ? static_cast<int>(map->missionSpawnPositions.size())
                                                                : o.missionObjects);
  std::vector<DoorVesmar*> doors;
  for (GameObject* root : GetWorld().RootObjects(index)) root->GetComponentsInChildren(doors);
  // The point is given in the door's own space, so it lies on the same side of the door however
  // the map has turned it.
  if (!doors.empty()) doors.front()->Open(doors.front()->transform->TransformPoint(Vector3(-1, 0, 0.8f)));

  ImagePtr shot;
  // Closing the window early ends the loop before the picture is taken; the empty image then
  // counts as a failure below.
  for (int frame = 0; frame < o.frames && !window->QuitRequested(); ++frame) {
    window->PollEvents(FrameInput());
    GetWorld().Step(1.0f / 60);
    renderer->SetScreenSize(window->Size(), window->DrawableSize());
    Camera cam;
    cam.position = camera->transform->Position();
    cam.rotation = camera->transform->Rotation();
    SceneRenderer::Render(*renderer, cam);
    // Read before the swap, because the back buffer's contents are undefined after it.
    if (frame + 1 == o.frames) shot = renderer->ReadPixels();
    window->SwapBuffers();
  }
  ResetWorld();
  SetPreferences(nullptr);
  if (!shot || !SavePng(*shot, o.out)) return Fail("the picture could not be saved to " + o.out);
  std::printf("%s: saved %s\n", o.scene.c_str(), o.out.c_str());
  return 0;
}
