#pragma once
// Loads every screen the first time it is asked for, from the template "GUI/<name>", keeps it for
// the rest of the run as a child of the controller, and opens and closes screens by name. There
// is no screen stack: opening a screen closes no other.
#include <map>
#include <string>

#include "runtime/common/Singleton.h"
#include "screens/framework/BaseGUI.h"
#include "screens/framework/GUINamesVesmar.h"

class CameraLens;

class GUIController : public Singleton<GUIController> {
 public:
  std::map<std::string, BaseGUI*> listGuis;  // every screen loaded so far, by name
  CameraLens* mainCamera = nullptr;          // the scene's main camera, every screen canvas's world camera
  std::string UIPath = "GUI/";               // resources path prefix of the screen templates

  // Logs "[GuiController] Open gui: <name>", sends "OpenUI_<name>", then opens the screen with no
  // parameters. An unknown name logs the error "[GuiController] Not exist GUI: <name>".
  void ShowGUI(const std::string& guiName);
  // Opens the screen with `pars`, then sends "OpenUI_<name>"; no "Open gui" line.
  void ShowGUI(const std::string& guiName, const GUIParams& pars);
  // Closes the screen (loading it if it was never loaded).
  void HideGUI(const std::string& guiName);
  // The loaded screen, or the one loaded now; null when resources/GUI holds no screen of that name.
  BaseGUI* GetGUI(const std::string& guiName);
  // GetGUI as a screen class; null when missing or of another class.
  template <class T> T* GetGUI(const std::string& guiName) { return dynamic_cast<T*>(GetGUI(guiName)); }
  // Closes every loaded screen.
  void HideAllGUI();
  // Takes the scene's current main camera (the lens of the object named "MainCamera") and makes
  // it the world camera of every loaded screen's canvas.
  void OnChangeScene();
  // Keeps the screen from dimming for the whole run, then OnChangeScene().
  void SetUp() override;
  // First frame: closes every screen loaded so far.
  void Start() override;

  static void RegisterFields(ComponentType& type);
};
