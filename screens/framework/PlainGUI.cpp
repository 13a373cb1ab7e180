/*
 * Wires a screen's buttons to GUIController once, in SetUp, so that a click closes this screen or
 * opens another by name. The two link lists pair up by position: linkButtons[i] opens
 * linkScreens[i].
 */
#include "screens/framework/PlainGUI.h"

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "screens/framework/GUIController.h"

HIDEOUT_COMPONENT(PlainGUI) { PlainGUI::RegisterFields(type); }

void PlainGUI::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("closeButton", &PlainGUI::closeButton);
  type.Field("linkButtons", &PlainGUI::linkButtons);
  type.Field("linkScreens", &PlainGUI::linkScreens);
  type.Field("closeOnLink", &PlainGUI::closeOnLink);
}

void PlainGUI::SetUp() {
  BaseGUI::SetUp();
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      if (GUIController* gui = GUIController::Ins()) gui->HideGUI(ScreenName());
      else Close();
    });
  if (linkButtons.size() != linkScreens.size())
    Log::Error("[GuiController] " + ScreenName() + ": linkButtons and linkScreens differ in length; extra buttons do nothing");
  for (size_t i = 0; i < linkButtons.size() && i < linkScreens.size(); ++i) {
    if (!linkButtons[i]) continue;
    // The handler keeps its own copy of the name, so a later change to linkScreens does not reach
    // it; closeOnLink, by contrast, is read at each click.
    std::string target = linkScreens[i];
    linkButtons[i]->onClick.AddListener([this, target] {
      GUIController* gui = GUIController::Ins();
      if (!gui) return;
      if (closeOnLink) gui->HideGUI(ScreenName());
      gui->ShowGUI(target);
    });
  }
}
