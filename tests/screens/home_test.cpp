// The home screen on its template: map buttons and unlocks by completed missions, the selected
// map's mission rows, Play and the play-after-video of a locked map, the new badge, keys, badges
// and the upgrade handlers that never overdraw.
#include <string>
#include <vector>

#include "screens/framework/GUINamesVesmar.h"
#include "screens/home/HomeGUIVesmar.h"
#include "screens/home/HomeMissionControllerVesmar.h"
#include "screens/home/MapButtonControllerVesmar.h"
#include "tests/screens/loop_fixture.h"

namespace {

class HomeScreen : public LoopScreensTest {
 protected:
  // Runs two frames after showing, so checks read a screen that has already been updated. Calling
  // it again after a hide refreshes the same screen, which is why tests keep using the pointer
  // from their first call.
  HomeGUIVesmar* OpenHome() {
    gui->ShowGUI(GUINamesVesmar::Home);
    Step(2);
    return gui->GetGUI<HomeGUIVesmar>(GUINamesVesmar::Home);
  }
  // Matches by map pointer, not by ID, so it finds the exact objects the fixture created. A map
  // without a button gives nullptr, and most callers dereference the result directly.
  MapButtonControllerVesmar* ButtonOf(HomeGUIVesmar* home, const MapDataVesmar* map) {
    for (auto* button : home->mapButtons)
      if (button->MapData() == map) return button;
    return nullptr;
  }
  // Presses a map's button through its own Button.
  void Select(HomeGUIVesmar* home, const MapDataVesmar* map) {
    MapButtonControllerVesmar* button = ButtonOf(home, map);
    // A fatal assertion in a helper returns from the helper alone; the calling test would carry on
    // with the old selection.
    ASSERT_NE(button, nullptr);
    button->button->Press();
  }
  // Null counts as hidden, so EXPECT_TRUE proves that a widget exists and is active, while
  // EXPECT_FALSE also passes for a null field.
  static bool Shown(GameObject* go) { return go && go->ActiveSelf(); }
  static bool Shown(Component* c) { return c && c->gameObject->ActiveSelf(); }
};

TEST_F(HomeScreen, OneButtonPerMapInListOrderWithTheFirstSelected) {
  HomeGUIVesmar* home = OpenHome();
  ASSERT_NE(home, nullptr);
  ASSERT_EQ(home->mapButtons.size(), 3u);
  EXPECT_EQ(home->mapButtons[0]->MapData(), a);
  EXPECT_EQ(home->mapButtons[2]->MapData(), c);
  EXPECT_EQ(home->currentSelectedMap, home->mapButtons[0]);
  EXPECT_TRUE(Shown(home->mapButtons[0]->selectedGroup));
  EXPECT_TRUE(Shown(home->playButton));
  EXPECT_FALSE(Shown(home->rewardPlayButton));
  // A second opening reuses the buttons.
  gui->HideGUI(GUINamesVesmar::Home);
  OpenHome();
  EXPECT_EQ(home->mapButtons.size(), 3u);
}

// Map A has two missions and the screen has three rows, so the third row has nothing to tell.
// Mission 0 stands at 2 of 5 and is open; mission 1 is complete.
TEST_F(HomeScreen, MissionRowsTellTheGoalAndCountAndHideBeyondTheMapsMissions) {
  store->SetupMapMissionNum(a, 0, 2);
  store->MapMissionComplete(a, 1);
  HomeGUIVesmar* home = OpenHome();
  ASSERT_EQ(home->missionController.size(), 3u);
  EXPECT_EQ(home->missionController[0]->missionText->text, "Defeat 5 nextbots in one game (2/5)");
  // Completing a mission does not fill its counter: the row still reads 0/60 and marks completion
  // by colour and icon instead.
  EXPECT_EQ(home->missionController[1]->missionText->text, "Survive 60s total (0/60)");
  EXPECT_EQ(home->missionController[1]->missionText->GetColor(), home->missionController[1]->missionTextColors[1]);
  // Sprite index 1 is the completed look and index 0 the open one; mission 1 was completed and
  // mission 0 was not.
  EXPECT_EQ(home->missionController[1]->missionIcon->sprite, home->missionController[1]->missionSprites[1]);
  EXPECT_EQ(home->missionController[0]->missionIcon->sprite, home->missionController[0]->missionSprites[0]);
  EXPECT_FALSE(Shown(home->missionController[2]));
  // Quest icons on the map button follow the same completion; the third is hidden.
  MapButtonControllerVesmar* button = ButtonOf(home, a);
  EXPECT_EQ(button->questIcons[0]->sprite, button->questSprites[0]);
  EXPECT_EQ(button->questIcons[1]->sprite, button->questSprites[1]);
  EXPECT_FALSE(Shown(button->questIcons[2]));
}

// Checks the text builder without opening a screen. The count type picks the ending, "in one game"
// for Once and "total" for Multi. The value 9, cast to the mission type, must give an empty text.
TEST_F(HomeScreen, MissionTextsByTypeAndCount) {
  struct Case {
    MapMissionTypeVesmar type;
    CountTypeVesmar count;
    const char* text;
  } cases[] = {
      {MapMissionTypeVesmar::Kill, CountTypeVesmar::Multi, "Defeat 4 nextbots total (1/4)"},
      {MapMissionTypeVesmar::Survive, CountTypeVesmar::Once, "Survive 4s in one game (1/4)"},
      {MapMissionTypeVesmar::Jump, CountTypeVesmar::Once, "Jump 4 time in one game (1/4)"},
      {MapMissionTypeVesmar::Jump, CountTypeVesmar::Multi, "Jump 4 time total (1/4)"},
      {MapMissionTypeVesmar::CollectWeapon, CountTypeVesmar::Once, "Collect 4 weapons in one game (1/4)"},
      {MapMissionTypeVesmar::CollectWeapon, CountTypeVesmar::Multi, "Collect 4 weapons total (1/4)"},
      {static_cast<MapMissionTypeVesmar>(9), CountTypeVesmar::Multi, ""},
  };
  for (const Case& k : cases)
    EXPECT_EQ(HomeMissionControllerVesmar::MissionText({k.type, k.count, 4}, 1), k.text);
}

// Map B's price of 2 is read here as a number of completed missions, not as coins. The check
// against it runs when Home opens, so completing a mission does not change the lock by itself.
TEST_F(HomeScreen, ALockedMapShowsItsThresholdAndUnlocksAtTheNextOpeningAfterEnoughMissions) {
  HomeGUIVesmar* home = OpenHome();
  MapButtonControllerVesmar* locked = ButtonOf(home, b);
  EXPECT_TRUE(Shown(locked->lockGroup));
  EXPECT_FALSE(Shown(locked->unlockGroup));
  EXPECT_EQ(locked->unlockPriceText->text, "Completed\n0/2 Quests");
  // The number of open maps is brought up to date on request: A and C are open from the start and
  // B is not, which makes 2.
  store->CalculateNumMapUnlock();
  EXPECT_EQ(store->numMapUnlock, 2);

  // One completed mission of the two needed: the reopened screen shows the new count but keeps the
  // lock.
  store->MapMissionComplete(a, 0);
  gui->HideGUI(GUINamesVesmar::Home);
  OpenHome();
  EXPECT_EQ(locked->unlockPriceText->text, "Completed\n1/2 Quests");
  EXPECT_FALSE(store->IsUnlockMap(b));

  store->MapMissionComplete(a, 1);
  EXPECT_FALSE(store->IsUnlockMap(b)) << "no explicit unlock: the next opening does it";
  gui->HideGUI(GUINamesVesmar::Home);
  OpenHome();
  EXPECT_TRUE(store->IsUnlockMap(b));
  // The opening that unlocked B also raised the count from 2 to 3; the test does not ask for a
  // recount here.
  EXPECT_EQ(store->numMapUnlock, 3);
  EXPECT_TRUE(Shown(locked->unlockGroup));
  EXPECT_FALSE(Shown(locked->lockGroup));
}

TEST_F(HomeScreen, SelectingALockedMapOffersPlayAfterVideoAndHidesTheMissions) {
  HomeGUIVesmar* home = OpenHome();
  Select(home, b);
  EXPECT_EQ(home->SelectedMap(), b);
  EXPECT_FALSE(Shown(home->playButton));
  EXPECT_TRUE(Shown(home->rewardPlayButton));
  // B has a mission of its own, yet its row stays hidden too, because the map is locked.
  for (auto* row : home->missionController) EXPECT_FALSE(Shown(row));
  EXPECT_FALSE(Shown(ButtonOf(home, a)->selectedGroup));
  EXPECT_TRUE(Shown(ButtonOf(home, b)->selectedGroup));
  // The same button again changes nothing.
  Select(home, b);
  EXPECT_EQ(home->SelectedMap(), b);
  EXPECT_TRUE(Shown(ButtonOf(home, b)->selectedGroup));
  // Returning to an open map must undo both changes: the mission rows come back and the plain Play
  // button replaces the video one.
  Select(home, a);
  EXPECT_TRUE(Shown(home->missionController[0]));
  EXPECT_TRUE(Shown(home->playButton));
}

TEST_F(HomeScreen, PlayStartsTheSelectedMapAndCountsItsStart) {
  HomeGUIVesmar* home = OpenHome();
  home->playButton->Press();
  EXPECT_FALSE(IsOpen(GUINamesVesmar::Home));
  EXPECT_EQ(store->GetNumStartPlayMap(a), 1);
}

// The unwatched pass has to come first. The store and the list of requested videos are kept
// between passes, so B's start count goes from 0 to 1 and the list from one entry to two.
TEST_F(HomeScreen, PlayAfterVideoStartsALockedMapOnlyWhenTheVideoWasWatched) {
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched);
    StandInAds(watched);
    HomeGUIVesmar* home = OpenHome();
    Select(home, b);
    home->rewardPlayButton->Press();
    ASSERT_EQ(videos.size(), watched ? 2u : 1u);
    EXPECT_EQ(videos.back(), "try_map");
    EXPECT_EQ(IsOpen(GUINamesVesmar::Home), !watched);
    EXPECT_EQ(store->GetNumStartPlayMap(b), watched ? 1 : 0);
    EXPECT_FALSE(store->IsUnlockMap(b)) << "a try does not unlock";
  }
}

TEST_F(HomeScreen, NoAdvertisingComponentStartsNothingForALockedMap) {
  HomeGUIVesmar* home = OpenHome();
  Select(home, b);
  home->rewardPlayButton->Press();
  EXPECT_TRUE(IsOpen(GUINamesVesmar::Home));
  EXPECT_EQ(store->GetNumStartPlayMap(b), 0);
}

// Of the two maps compared, C is flagged as new and A is not. The badge depends on that flag
// together with the start count, so one start removes it at the next opening.
TEST_F(HomeScreen, TheNewBadgeShowsUntilTheMapIsStartedOnce) {
  HomeGUIVesmar* home = OpenHome();
  EXPECT_TRUE(Shown(ButtonOf(home, c)->newIcon));
  EXPECT_FALSE(Shown(ButtonOf(home, a)->newIcon));
  Select(home, c);
  home->playButton->Press();
  EXPECT_EQ(store->GetNumStartPlayMap(c), 1);
  OpenHome();
  EXPECT_FALSE(Shown(ButtonOf(home, c)->newIcon));
}

TEST_F(HomeScreen, KeySlotsAndBadgesFollowTheStore) {
  HomeGUIVesmar* home = OpenHome();
  // The keys are set while Home is already open, so the slots must follow the store without a
  // reopening. Two keys fill slots 0 and 1 with sprite 1 and leave slot 2 on sprite 0.
  store->SetKey(2);
  ASSERT_EQ(home->keyIcons.size(), 3u);
  EXPECT_EQ(home->keyIcons[0]->sprite, home->keySprites[1]);
  EXPECT_EQ(home->keyIcons[1]->sprite, home->keySprites[1]);
  EXPECT_EQ(home->keyIcons[2]->sprite, home->keySprites[0]);
  // A new player: no calendar day open yet, and a free spin waiting.
  EXPECT_FALSE(Shown(home->dailyRewardNoti));
  EXPECT_TRUE(Shown(home->spinNoti));
  Text* coins = Widget<Text>(GUINamesVesmar::Home, "SafeArea/CoinBar/CoinText");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->text, "200");
  // The bar starts at the fixture's 200 coins and has to change at once, since no frame is stepped
  // between this call and the check.
  store->SetCoin(345);
  EXPECT_EQ(coins->text, "345");
}

// The last column tells whether the opened screen replaces Home or lies over it.
TEST_F(HomeScreen, EveryHubButtonOpensItsScreen) {
  struct Case {
    const char* button;
    const char* opens;
    bool homeStays;
  } cases[] = {
      {"SpinButton", GUINamesVesmar::LuckySpin, false},  {"SettingButton", GUINamesVesmar::Setting, true},
      {"ShopButton", GUINamesVesmar::Shop, false},       {"DailyRewardButton", GUINamesVesmar::DailyReward, false},
      {"DailyQuestButton", GUINamesVesmar::DailyQuest, true}, {"RateButton", GUINamesVesmar::Rate, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.button);
    // Three of these screens close Home, so it is opened again for each pass.
    OpenHome();
    ASSERT_TRUE(Press(GUINamesVesmar::Home, std::string("SafeArea/") + k.button));
    // Half a second lets the change of screens finish before the open flags are read.
    Step(30);
    EXPECT_TRUE(IsOpen(k.opens));
    EXPECT_EQ(IsOpen(GUINamesVesmar::Home), k.homeStays);
    gui->HideGUI(k.opens);
    Step(30);
  }
}

// A coin upgrade costs 100 x (level + 1). It must leave both coins and level alone when the player
// is short, even by one coin as with 299 of 300, or when the level is already at its maximum.
TEST_F(HomeScreen, UpgradesNeverOverdrawNorPassTheirMaximum) {
  HomeGUIVesmar* home = OpenHome();
  struct Case {
    int coins, level, coinsAfter, levelAfter;
  } cases[] = {
      {200, 0, 100, 1},   // 100 x (0 + 1)
      {299, 2, 299, 2},   // 300 needed: nothing taken
      {5000, ConstantsVesmar::MAX_ATTACK_SPEED_LEVEL, 5000, ConstantsVesmar::MAX_ATTACK_SPEED_LEVEL},
  };
  for (const Case& k : cases) {
    store->SetCoin(k.coins);
    store->SetAttackSpeedLevel(k.level);
    home->OnUpgradeAttackSpeedCoinButtonClick();
    EXPECT_EQ(store->Coin(), k.coinsAfter);
    EXPECT_EQ(store->AttackSpeedLevel(), k.levelAfter);
  }
  StandInAds(true);
  // Starting one below the maximum, the first watched video reaches it and the second must change
  // nothing.
  store->SetMoveSpeedLevel(ConstantsVesmar::MAX_MOVE_SPEED_LEVEL - 1);
  home->OnUpgradeMoveSpeedVideoButtonClick();
  home->OnUpgradeMoveSpeedVideoButtonClick();
  EXPECT_EQ(store->MoveSpeedLevel(), ConstantsVesmar::MAX_MOVE_SPEED_LEVEL);
  StandInAds(false);
  store->SetMoveSpeedLevel(3);
  home->OnUpgradeMoveSpeedVideoButtonClick();
  EXPECT_EQ(store->MoveSpeedLevel(), 3) << "an unwatched video raises nothing";
}

}  // namespace
