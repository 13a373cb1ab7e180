/*
 * Hides the notice through the GUI controller when its close button is pressed, or closes it
 * directly when there is no controller; Start adds the click listener.
 */
#include "screens/spin/NoRewardGUIVesmar.h"

#include "platform/component_registry.h"
#include "platform/ui.h"
#include "screens/framework/GUIController.h"

HIDEOUT_COMPONENT(NoRewardGUIVesmar) { NoRewardGUIVesmar::RegisterFields(type); }

void NoRewardGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("closeButton", &NoRewardGUIVesmar::closeButton);
}

void NoRewardGUIVesmar::Start() {
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      if (GUIController* gui = GUIController::Ins()) gui->HideGUI(GUINamesVesmar::NoReward);
      else Close();
    });
}
