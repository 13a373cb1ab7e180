/*
 * Sets the frame rate when the scene starts, then passes the opening of the home screen to the
 * loading overlay as the completion of its first load. Without an overlay it logs an error and
 * opens the home screen at once, so the app does not stall.
 */
#include "match/controller/AppManagerVesmar.h"

#include "platform/app.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/loading/LoadingGUIVesmar.h"

void AppManagerVesmar::Start() {
  Application::SetTargetFrameRate(targetFrameRate);
  LoadingGUIVesmar* loading = LoadingGUIVesmar::Ins();
  if (!loading) {
    Log::Error("[AppManager] no loading overlay in the main scene; opening the home screen directly");
    if (GUIController* gui = GUIController::Ins()) gui->ShowGUI(GUINamesVesmar::Home);
    return;
  }
  loading->FirstLoad([] {
    if (GUIController* gui = GUIController::Ins()) gui->ShowGUI(GUINamesVesmar::Home);
  });
}

HIDEOUT_COMPONENT(AppManagerVesmar) {
  type.Field("targetFrameRate", &AppManagerVesmar::targetFrameRate);
}
