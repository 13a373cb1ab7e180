/*
 * Wires every button in homeButtons to GoHome, which leaves the match and works with or without a
 * GUI controller.
 */
#include "screens/placeholder/PlaceholderResultGUI.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/ui.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"

HIDEOUT_COMPONENT(PlaceholderResultGUI) { PlaceholderResultGUI::RegisterFields(type); }

void PlaceholderResultGUI::RegisterFields(ComponentType& type) {
  PlainGUI::RegisterFields(type);
  type.Field("homeButtons", &PlaceholderResultGUI::homeButtons);
}

void PlaceholderResultGUI::SetUp() {
  PlainGUI::SetUp();
  // The list can hold several buttons and empty slots; the latter are skipped.
  for (Button* b : homeButtons)
    if (b) b->onClick.AddListener([this] { GoHome(); });
}

void PlaceholderResultGUI::GoHome() {
  GUIController* gui = GUIController::Ins();
  // Both match screens are hidden before the match quits, and home opens last. Without a GUI
  // controller only this screen closes.
  if (gui) {
    gui->HideGUI(ScreenName());
    gui->HideGUI(GUINamesVesmar::GamePlay);
  } else {
    Close();
  }
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->QuitGame(false);
  if (gui) gui->ShowGUI(GUINamesVesmar::Home);
}
