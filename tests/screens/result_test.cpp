// The result screens on their templates: the win screen's collect (plain after 2 s, multiplied by
// the zone under the arrow after a watched video), the lose screen's revive countdown, layouts
// and frozen time, and the reward screen's claim and offer modes.
#include <string>

#include "match/controller/GamePlayControllerVesmar.h"
#include "progression/data/SkinDataVesmar.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/home/HomeMissionControllerVesmar.h"
#include "screens/result/LoseGUIVesmar.h"
#include "screens/result/MultipleCoinAnimationVesmar.h"
#include "screens/result/RewardGUIVesmar.h"
#include "screens/result/WinGUIVesmar.h"
#include "tests/screens/loop_fixture.h"

namespace {

class ResultScreens : public LoopScreensTest {
 protected:
  // The 30 frames are half a second that already counts towards the 2 s wait of the plain collect
  // button.
  WinGUIVesmar* OpenWin() {
    gui->ShowGUI(GUINamesVesmar::Win);
    Step(30);  // past the slide-in
    return gui->GetGUI<WinGUIVesmar>(GUINamesVesmar::Win);
  }
  // Stops the sweep with the arrow at x (the bar's units).
  void ArrowAt(WinGUIVesmar* win, float x) {
    // The sweep has to stop first, or the next frame would move the arrow away from x.
    win->multiplier->StopAnimation();
    Vector3 p = win->multiplier->arrow->LocalPosition();
    win->multiplier->arrow->SetLocalPosition(Vector3(x, p.y, p.z));
  }
  // Steps no frames, so callers see the screen exactly as it opens, before the countdown has
  // moved.
  LoseGUIVesmar* OpenLose(bool canRevive) {
    gui->ShowGUI(GUINamesVesmar::Lose, {GUIParam(canRevive), GUIParam(a)});
    return gui->GetGUI<LoseGUIVesmar>(GUINamesVesmar::Lose);
  }
  // With offer false the reward is granted on opening; with true it waits for a video. The last
  // parameter is the label of the video button.
  void OpenReward(const RewardDataVesmar& reward, bool offer) {
    gui->ShowGUI(GUINamesVesmar::Reward, {GUIParam(reward), GUIParam(offer), GUIParam("x2 Reward")});
    Step(30);
  }
};

// The cases sit close on both sides of each border. From left to right the zones pay 2, 5, 6, 4
// and 2; for example -121.7 still gives 2 and -121.6 gives 5.
TEST_F(ResultScreens, TheMultiplierZonesOfTheBar) {
  struct Case {
    double x;
    float multiply;
  } cases[] = {{-150, 2}, {-121.7, 2}, {-121.6, 5}, {-40, 5}, {-39.9, 6}, {0, 6}, {41.2, 6},
               {41.3, 4}, {121.2, 4}, {121.3, 2}, {150, 2}};
  for (const Case& k : cases) EXPECT_EQ(MultipleCoinAnimationVesmar::MultiplyAt(k.x), k.multiply) << k.x;
}

TEST_F(ResultScreens, ThePlainCollectShowsAfterTwoSecondsAndPaysTheRewardThenHome) {
  WinGUIVesmar* win = OpenWin();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->coinText->text, "Collect 100");
  EXPECT_FALSE(win->collectCoinButton->gameObject->ActiveSelf()) << "not in the first 2 s";
  // 1.55 s on top of the half second in OpenWin makes 2.05 s, just past the wait.
  Seconds(1.55f);  // 2 s since the opening
  EXPECT_TRUE(win->collectCoinButton->gameObject->ActiveSelf());
  // The button appears before it has its full size, so its scale is checked only after this
  // further time.
  Seconds(0.6f);
  EXPECT_NEAR(win->collectCoinButton->transform->LocalScale().x, 1, 0.01);
  win->collectCoinButton->Press();
  win->collectCoinButton->Press();  // a second press pays nothing more
  // The starting 200 plus one reward of 100; a second payment would show as 400.
  EXPECT_EQ(store->Coin(), 300);
  Step(30);
  EXPECT_FALSE(IsOpen(GUINamesVesmar::Win));
  EXPECT_TRUE(IsOpen(GUINamesVesmar::Home));
}

TEST_F(ResultScreens, TheMultipliedCollectPaysTheZoneUnderTheArrowOnlyForAWatchedVideo) {
  struct Case {
    float x;
    bool watched;
    int paid;
  } cases[] = {{0, true, 600}, {140, true, 200}, {-80, true, 500}, {0, false, 0}};
  // The reward is 100, so the arrow at 0 pays 6 x 100 = 600, at 140 it pays 200 and at -80 it pays
  // 500.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.x);
    StandInAds(k.watched);
    // Emptying the purse makes the balance equal to what this pass paid.
    store->SetCoin(0);
    WinGUIVesmar* win = OpenWin();
    ArrowAt(win, k.x);
    // The amount on the button is refreshed by a frame, so one must pass after the arrow was
    // placed.
    Step(1);
    EXPECT_EQ(win->multipleCoinText->text, std::to_string(static_cast<int>(MultipleCoinAnimationVesmar::MultiplyAt(k.x) * 100)));
    win->collectMultipleCoinButton->Press();
    EXPECT_EQ(videos.back(), "winx2coin");
    EXPECT_EQ(store->Coin(), k.paid);
    EXPECT_EQ(IsOpen(GUINamesVesmar::Win), !k.watched) << "an unwatched video leaves the screen open";
    // A watched pass ends on Home and an unwatched one on Win; hiding both gives the next pass the
    // same start.
    gui->HideGUI(GUINamesVesmar::Win);
    gui->HideGUI(GUINamesVesmar::Home);
    Step(30);
  }
}

TEST_F(ResultScreens, TheArrowSweepsBetweenItsMarks) {
  WinGUIVesmar* win = OpenWin();
  // The limits start at opposite extremes, so the first sample replaces both.
  float lo = 1e9f, hi = -1e9f;
  // 150 frames give the arrow 2.5 s to reach both marks. Positions are sampled once a frame and
  // can miss the exact turning point, hence the tolerance of 3 units.
  for (int i = 0; i < 150; ++i) {
    Step(1);
    float x = win->multiplier->arrow->LocalPosition().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_NEAR(lo, win->multiplier->startPos->LocalPosition().x, 3);
  EXPECT_NEAR(hi, win->multiplier->endPos->LocalPosition().x, 3);
}

TEST_F(ResultScreens, TheReviveOfferCountsDownThenGivesWayToHome) {
  LoseGUIVesmar* lose = OpenLose(true);
  ASSERT_NE(lose, nullptr);
  EXPECT_EQ(Time::TimeScale(), 0) << "the match is frozen behind the screen";
  EXPECT_EQ(lose->reviveButtonParent->LocalScale().x, 1);
  EXPECT_EQ(lose->homeButtonParent->LocalScale().x, 0);
  EXPECT_EQ(lose->countDownTime->text, std::to_string(static_cast<int>(lose->timeWaitRevive)));
  // The mission rows show the map's missions.
  EXPECT_TRUE(lose->missionController[1]->gameObject->ActiveSelf());
  EXPECT_FALSE(lose->missionController[2]->gameObject->ActiveSelf());
  // Half of the wait leaves half of the bar, and the offer still stands.
  Seconds(lose->timeWaitRevive / 2);
  EXPECT_NEAR(lose->progressImage->fillAmount, 0.5, 0.05);
  EXPECT_FALSE(lose->isGiveUp);
  // The second half ends the offer; the extra 0.7 s lets the revive group shrink to 0 and the home
  // group grow to 1.
  Seconds(lose->timeWaitRevive / 2 + 0.7f);
  EXPECT_TRUE(lose->isGiveUp);
  EXPECT_NEAR(lose->reviveButtonParent->LocalScale().x, 0, 0.01);
  EXPECT_NEAR(lose->homeButtonParent->LocalScale().x, 1, 0.01);
  lose->reviveButton->Press();  // ignored once given up
  EXPECT_TRUE(IsOpen(GUINamesVesmar::Lose));
  lose->homeButton->Press();
  Step(30);
  EXPECT_FALSE(IsOpen(GUINamesVesmar::Lose));
  EXPECT_TRUE(IsOpen(GUINamesVesmar::Home));
  EXPECT_EQ(Time::TimeScale(), 1);
}

// When no revive is offered there is no countdown: the screen opens already given up, with the
// home group at full size and no frame stepped.
TEST_F(ResultScreens, AfterARevivedMatchTheLoseScreenShowsHomeAtOnce) {
  LoseGUIVesmar* lose = OpenLose(false);
  EXPECT_TRUE(lose->isGiveUp);
  EXPECT_EQ(lose->homeButtonParent->LocalScale().x, 1);
  EXPECT_EQ(lose->reviveButtonParent->LocalScale().x, 0);
  EXPECT_FALSE(lose->respawnButton->gameObject->ActiveSelf()) << "respawn is for sandbox matches";
}

TEST_F(ResultScreens, ReviveRunsOnlyForAWatchedVideo) {
  GameObject* go = GetWorld().CreateObject("GamePlayController");
  auto* controller = go->AddComponent<GamePlayControllerVesmar>();
  controller->SetEnabled(false);  // no start-up map load
  // Unwatched comes first, so the controller's revive count is still 0 when checked and reaches 1
  // in the second pass.
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched);
    StandInAds(watched);
    LoseGUIVesmar* lose = OpenLose(true);
    lose->reviveButton->Press();
    EXPECT_EQ(videos.back(), "revive");
    EXPECT_EQ(controller->reviveTime, watched ? 1 : 0);
    EXPECT_EQ(IsOpen(GUINamesVesmar::Lose), !watched);
  }
  EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(ResultScreens, TheRewardScreenGrantsNowOrOffersAgainForAVideo) {
  SkinDataVesmar skin;
  skin.ID = "Comet";
  skin.Type = InventoryTypeVesmar::Skin;
  RewardDataVesmar coins{RewardTypeNextBot::Coin, nullptr, 50};
  RewardDataVesmar item{RewardTypeNextBot::ShopItem, &skin, 300};
  // The lambda is called on the spot, so this is one lookup, made before the first opening. The
  // same text widget is then read through the later openings.
  auto* text = [&] { return Widget<Text>(GUINamesVesmar::Reward, "Content/Panel/RewardText"); }();

  OpenReward(coins, false);  // grant-now
  EXPECT_EQ(store->Coin(), 250);
  EXPECT_EQ(text->text, "+50");
  EXPECT_TRUE(Press(GUINamesVesmar::Reward, "Content/Panel/ClaimButton"));
  Step(30);
  EXPECT_FALSE(IsOpen(GUINamesVesmar::Reward));

  OpenReward(item, false);  // an item not owned: unlocked, no coins
  EXPECT_TRUE(store->IsUnLockSkin(&skin));
  EXPECT_EQ(text->text, "Comet");
  EXPECT_EQ(store->Coin(), 250);
  gui->HideGUI(GUINamesVesmar::Reward);
  Step(30);
  // The earlier opening unlocked the skin, so the same reward now pays its value: 250 + 300 = 550.
  OpenReward(item, false);  // owned already: worth its value in coins
  EXPECT_EQ(text->text, "+300");
  EXPECT_EQ(store->Coin(), 550);
  gui->HideGUI(GUINamesVesmar::Reward);
  Step(30);

  StandInAds(true);
  OpenReward(coins, true);  // offer: nothing now
  EXPECT_EQ(store->Coin(), 550);
  EXPECT_FALSE(Widget<Button>(GUINamesVesmar::Reward, "Content/Panel/ClaimButton")->gameObject->ActiveSelf());
  EXPECT_EQ(Widget<Text>(GUINamesVesmar::Reward, "Content/Panel/GetItButton/Label")->text, "x2 Reward");
  EXPECT_TRUE(Press(GUINamesVesmar::Reward, "Content/Panel/LoseItParent/LoseItButton"));  // refuse
  EXPECT_EQ(store->Coin(), 550);
  Step(30);
  // The refused offer used nothing up: a new one can be taken, and the watched video adds 50 to
  // 550. The "x2 Reward" label is text alone and does not double the amount.
  OpenReward(coins, true);
  EXPECT_TRUE(Press(GUINamesVesmar::Reward, "Content/Panel/GetItButton"));
  EXPECT_EQ(videos.back(), "get_reward");
  EXPECT_EQ(store->Coin(), 600);
}

}  // namespace
