/*
 * Uses the game's rating prompt as the review: a request only checks that the screen can be found,
 * showing it hooks the prompt's close, and the close clears the state, requests again and marks
 * the app as rated.
 */
#include "services/RateAppExt.h"

#include "platform/component_registry.h"
#include "platform/log.h"
#include "screens/framework/GUIController.h"
#include "screens/settings/RateGUIVesmar.h"
#include "services/StaticClass.h"

HIDEOUT_COMPONENT(RateAppExt) {}

namespace {
RateGUIVesmar* Prompt() {
  GUIController* screens = GUIController::Ins();
  return screens ? screens->GetGUI<RateGUIVesmar>(GUINamesVesmar::Rate) : nullptr;
}
}  // namespace

void RateAppExt::RequestReviewFlow() {
  hasReviewInfo = Prompt() != nullptr;
  isReviewAvailable = hasReviewInfo;
  if (isReviewAvailable) Log::Info("[RateAppExt] Request successfull");
  else Log::Warning("[RateAppExt] Request review fail 1");
}

void RateAppExt::ShowInAppReview() {
  if (isShowingIAR) return;
  if (!hasReviewInfo) RequestReviewFlow();
  if (!isReviewAvailable) return;
  // Looked up again because the request may date from much earlier; no screen now means nothing is
  // shown and isShowingIAR stays false.
  RateGUIVesmar* prompt = Prompt();
  if (!prompt) return;
  isShowingIAR = true;
  prompt->onClosed = [this] { OnReviewClosed(); };
  GUIController::Ins()->ShowGUI(GUINamesVesmar::Rate);
}

void RateAppExt::OnReviewClosed() {
  hasReviewInfo = false;
  isReviewAvailable = false;
  RequestReviewFlow();
  Log::Info("[RateAppExt] Show review success full");
  isShowingIAR = false;
  StaticClass::SetRated();
}
