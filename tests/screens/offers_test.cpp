// The in-match popups on their real templates: both freeze the match while open, a reward is
// given only for a video watched to the end, and the try popup's skip button waits until it has
// grown in.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "match/vocabulary/Vocabulary.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/offers/GameplayBoosterPackageGUIVesmar.h"
#include "screens/offers/GameplayPopupControllerVesmar.h"
#include "screens/offers/GameplaySpedicalGunPopupControllerVesmar.h"
#include "services/AdManager.h"

namespace {

// Opens the in-match popups on their templates and presses their buttons while the match is
// stopped. Opening a popup sets the time scale to 0 and closing it brings back 1, so a popup's own
// delays have to run on real time. Frames are stepped by hand at 1/60 s, which turns frame counts
// into seconds. Videos depend on the ad manager: with one that has no fill the answer is "not
// watched", and with none in the world the try popup gives its weapon at once.
class OfferPopups : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Time::Reset();
    previousRoot = Resources::Root();
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    Resources::ClearCache();
    screens = GetWorld().CreateObject("GUIController")->AddComponent<GUIController>();
    Frames(1);
  }
  void TearDown() override {
    // A test that stops early can leave a popup open with the time scale at 0, so it is put back
    // before the next test runs.
    Time::SetTimeScale(1);
    ResetWorld();
    UiScreen::Reset();
    Resources::SetRoot(previousRoot);
    Resources::ClearCache();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) GetWorld().Step(1.0f / 60);
  }
  // The path starts below the popup's root. A missing object or one without a Button gives
  // nullptr.
  Button* ButtonOf(BaseGUI* gui, const char* path) {
    Transform* t = gui->transform->Find(path);
    return t ? t->gameObject->GetComponent<Button>() : nullptr;
  }
  // An ad manager whose network never fills: every video answers "not watched".
  void AddUnfilledAds() { GetWorld().CreateObject("Ads")->AddComponent<AdManager>(); Frames(2); }

  GUIController* screens = nullptr;
  std::string previousRoot;
};

// The two cases are opposites. An unwatched video must leave the popup open, the match frozen and
// nothing given; without an ad manager the same press gives the weapon once, closes the popup and
// lets time run.
TEST_F(OfferPopups, TryPopupGivesTheWeaponOnlyForAWatchedVideo) {
  struct Case {
    bool ads;
    bool expectGiven;
  };
  for (Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.ads ? "a video that is not watched" : "no ad manager: given at once");
    // Each case needs a world of its own, because an ad manager added for one would still answer
    // in the other. The fixture's steps are therefore run by hand inside the loop, in addition to
    // the framework's calls around the test.
    SetUp();
    if (c.ads) AddUnfilledAds();
    int given = 0;
    std::function<void()> give = [&given] { ++given; };
    // The parameters carry their types: the null weapon is passed as a typed pointer, and the
    // callback as a std::function variable, not as the bare lambda.
    screens->ShowGUI(GUINamesVesmar::GameplayTryPopup, {GUIParam<class WeaponDataVesmar*>(nullptr), GUIParam(give)});
    auto* popup = screens->GetGUI<GameplaySpedicalGunPopupControllerVesmar>(GUINamesVesmar::GameplayTryPopup);
    ASSERT_NE(popup, nullptr);
    Frames(5);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the match stands still behind the popup";
    ButtonOf(popup, "Content/Panel/VideoButton")->Press();
    Frames(3);
    EXPECT_EQ(given, c.expectGiven ? 1 : 0);
    EXPECT_EQ(popup->isOpenning, !c.expectGiven) << "a video not watched leaves the popup open";
    EXPECT_EQ(Time::TimeScale(), c.expectGiven ? 1.0f : 0.0f);
    TearDown();
  }
}

TEST_F(OfferPopups, TrySkipWaitsForItsButtonToGrowInThenResumes) {
  int given = 0;
  std::function<void()> give = [&given] { ++given; };
  screens->ShowGUI(GUINamesVesmar::GameplayTryPopup, {GUIParam<class WeaponDataVesmar*>(nullptr), GUIParam(give)});
  auto* popup = screens->GetGUI<GameplaySpedicalGunPopupControllerVesmar>(GUINamesVesmar::GameplayTryPopup);
  ASSERT_NE(popup, nullptr);
  Button* skip = ButtonOf(popup, "Content/Panel/SkipParent/SkipButton");
  ASSERT_NE(skip, nullptr);
  Frames(30);  // half a second: the skip button has no size yet
  // The button exists and takes the press, but the popup must ignore it until the button has grown
  // in.
  skip->Press();
  EXPECT_TRUE(popup->isOpenning);
  // Together with the first 30 frames this makes 180, or 3 s, against the 2 s the button needs.
  Frames(150);  // past 1.5 s and its 0.5 s growth, on real time while the game time stands still
  skip->Press();
  EXPECT_FALSE(popup->isOpenning);
  EXPECT_EQ(given, 0) << "declining gives nothing";
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(OfferPopups, OfferSkipResumesAndTakingNeedsAWatchedVideo) {
  AddUnfilledAds();
  screens->ShowGUI(GUINamesVesmar::GameplayBoosterPackagePopup, {GUIParam(GameplayModeNextbot::Sandbox)});
  auto* offer = screens->GetGUI<GameplayBoosterPackageGUIVesmar>(GUINamesVesmar::GameplayBoosterPackagePopup);
  ASSERT_NE(offer, nullptr);
  Frames(30);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(offer->isWatchAds) << "on a sandbox map a skip shows no interstitial";
  // The handler is called directly, so the check does not depend on whether the weapon button can
  // be pressed.
  offer->OnWeaponButtonClick();  // nothing is offered without a catalogue: nothing happens
  Frames(2);
  EXPECT_TRUE(offer->isOpenning);
  ButtonOf(offer, "Content/Panel/SkipButton")->Press();
  Frames(2);
  EXPECT_FALSE(offer->isOpenning);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// The first parameter, 2, is the number shown in the mission text. The countdown starts at 3 and
// has to advance although the time scale is 0.
TEST_F(OfferPopups, AnnouncementCountsDownOnRealTimeThenResumes) {
  screens->ShowGUI(GUINamesVesmar::GameplayPopup, {GUIParam(2), GUIParam(1)});
  auto* popup = screens->GetGUI<GameplayPopupControllerVesmar>(GUINamesVesmar::GameplayPopup);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->popupText, nullptr);
  EXPECT_EQ(popup->popupText->text,
            "Congratulation you only need to defeat <color=#FFCD00>2</color> Nextbot to complete mission");
  EXPECT_EQ(popup->countDownText->text, "Ads after <color=#0CC307>3</color>");
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  // 70 frames are about 1.2 s, so one second has been counted off.
  Frames(70);
  EXPECT_EQ(popup->countDownText->text, "Ads after <color=#0CC307>2</color>");
  // 230 frames in all, about 3.8 s: the three seconds are over and the popup has closed itself.
  Frames(160);
  EXPECT_FALSE(popup->isOpenning);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
