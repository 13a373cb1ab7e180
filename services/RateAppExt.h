#pragma once
// The in-app review. The desktop store has no review sheet of its own, so the review is asked
// through the game's own rating prompt ("RateGUI"); it is available whenever that screen is.
#include "runtime/common/Singleton.h"

class RateAppExt : public AutoInstantiateSingleton<RateAppExt> {
 public:
  static constexpr const char* kTypeName = "RateAppExt";

  bool isReviewAvailable = false;
  bool isShowingIAR = false;
  bool hasReviewInfo = false;  // the review information of the last successful request

  // Asks whether the review can be shown now; logs "Request successfull" or "Request review fail".
  void RequestReviewFlow();
  void FirstLoadReview() { RequestReviewFlow(); }
  // Shows the review (the rating prompt); ignored while one shows. When it closes, "IsRate" = 1
  // and the next review is requested.
  void ShowInAppReview();

 private:
  void OnReviewClosed();
};
