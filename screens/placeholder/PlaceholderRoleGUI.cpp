#include "screens/placeholder/PlaceholderRoleGUI.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/component_registry.h"
#include "platform/ui.h"
#include "screens/framework/GUIController.h"

HIDEOUT_COMPONENT(PlaceholderRoleGUI) { PlaceholderRoleGUI::RegisterFields(type); }

void PlaceholderRoleGUI::RegisterFields(ComponentType& type) {
  PlainGUI::RegisterFields(type);
  type.Field("roleNameText", &PlaceholderRoleGUI::roleNameText);
  type.Field("descriptionText", &PlaceholderRoleGUI::descriptionText);
  type.Field("timeShow", &PlaceholderRoleGUI::timeShow);
}

void PlaceholderRoleGUI::Open(const GUIParams& initParams, std::function<void()> finish) {
  // A second opening while it shows (a role chosen again) refills it but ends with the first.
  const bool alreadyShowing = isOpenning;
  PlainGUI::Open(initParams, std::move(finish));
  const bool hider = GetGUIParam<TeamNextBot>(initParams, 0, TeamNextBot::Hider) == TeamNextBot::Hider;
  if (roleNameText) {
    roleNameText->SetText(hider ? "YOU ARE A HIDER" : "YOU ARE A SEEKER");
    roleNameText->SetColor(hider ? Color(0.36f, 0.8f, 1.0f, 1) : Color(1.0f, 0.42f, 0.36f, 1));
  }
  if (descriptionText)
    descriptionText->SetText(hider ? "Run, hide and fight back. Survive the seekers!" : "Hunt every hider down!");
  if (!alreadyShowing) StartSequence(CloseLater());
}

Sequence PlaceholderRoleGUI::CloseLater() {
  co_await WaitForSecondsRealtime(timeShow);
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(ScreenName());
  else Close();
}

void PlaceholderRoleGUI::Close(std::function<void()> finish) {
  // Only the end of a reveal starts play, not a close of a screen that was not showing.
  const bool wasShowing = isOpenning;
  PlainGUI::Close(std::move(finish));
  if (!wasShowing) return;
  StopAllSequences();
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->StartPlay();
}
