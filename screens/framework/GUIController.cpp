/*
 * Creates screens by name on first request and keeps them in listGuis for reuse. ShowGUI and
 * HideGUI both go through GetGUI, which instantiates the prefab at UIPath plus the name under this
 * object and gives its canvas the main camera. OnChangeScene looks that camera up again and hands
 * it to the screens that still exist.
 */
#include "screens/framework/GUIController.h"

#include <vector>

#include "platform/app.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/ui_rect.h"
#include "platform/virtual_camera.h"
#include "services/LogEventManager.h"

HIDEOUT_COMPONENT(GUIController) {
  GUIController::RegisterFields(type);
}

void GUIController::RegisterFields(ComponentType& type) {
  Singleton<GUIController>::RegisterFields(type);
  type.Field("UIPath", &GUIController::UIPath);
}

namespace {
void SendOpenEvent(const std::string& guiName) { LogEventManager::Send("OpenUI_" + guiName); }
}  // namespace

void GUIController::SetUp() {
  Application::SetKeepScreenOn(true);
  OnChangeScene();
}

void GUIController::Start() { HideAllGUI(); }

void GUIController::OnChangeScene() {
  GameObject* cam = GetWorld().Find("MainCamera");
  mainCamera = cam ? cam->GetComponent<CameraLens>() : nullptr;
  for (auto& [name, gui] : listGuis)
    if (gui && !gui->gameObject->IsDestroyed())
      if (Canvas* canvas = gui->MainCanvas()) canvas->worldCamera = mainCamera;
}

BaseGUI* GUIController::GetGUI(const std::string& guiName) {
  auto it = listGuis.find(guiName);
  // A destroyed screen counts as absent: it is instantiated again and its entry overwritten below.
  if (it != listGuis.end() && it->second && !it->second->gameObject->IsDestroyed()) return it->second;
  Log::Info("[GuiController] Instantiate GUI: " + guiName);
  Prefab prefab{UIPath + guiName};
  // An unresolved path ends here before anything is created; the callers log the null result.
  if (Resources::Resolve(prefab.path).empty()) return nullptr;
  GameObject* go = GetWorld().Instantiate(prefab, transform);
  if (!go) return nullptr;
  BaseGUI* gui = go->GetComponent<BaseGUI>();
  if (!gui) {
    Log::Error("[GuiController] " + prefab.path + ": the root object has no screen component (a BaseGUI)");
    // The object already exists under this transform, so it is removed before reporting failure
    // and is not left behind.
    GetWorld().Destroy(go);
    return nullptr;
  }
  go->name = guiName;
  if (Canvas* canvas = gui->MainCanvas()) canvas->worldCamera = mainCamera;
  listGuis[guiName] = gui;
  return gui;
}

void GUIController::ShowGUI(const std::string& guiName) {
  BaseGUI* gui = GetGUI(guiName);
  if (!gui) {
    Log::Error("[GuiController] Not exist GUI: " + guiName);
    return;
  }
  Log::Info("[GuiController] Open gui: " + guiName);
  SendOpenEvent(guiName);
  gui->Open({}, {});
}

void GUIController::ShowGUI(const std::string& guiName, const GUIParams& pars) {
  BaseGUI* gui = GetGUI(guiName);
  if (!gui) {
    Log::Error("[GuiController] Not exist GUI: " + guiName);
    return;
  }
  gui->Open(pars, {});
  SendOpenEvent(guiName);
}

void GUIController::HideGUI(const std::string& guiName) {
  // GetGUI creates what it does not find, so hiding a screen that was never shown instantiates it
  // and then closes it.
  if (BaseGUI* gui = GetGUI(guiName)) gui->Close({});
  else Log::Error("[GuiController] Not exist GUI: " + guiName);
}

void GUIController::HideAllGUI() {
  // Screens are collected before any is closed: Close is virtual and may lead to GetGUI, which can
  // add to listGuis while a loop over it is running.
  std::vector<BaseGUI*> screens;
  for (auto& [name, gui] : listGuis)
    if (gui && !gui->gameObject->IsDestroyed()) screens.push_back(gui);
  for (BaseGUI* gui : screens) gui->Close({});
}
