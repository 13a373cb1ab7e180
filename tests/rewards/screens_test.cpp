// The daily rewards, daily quests, lucky spin and prize boxes as a player meets them: the clock is
// moved over days and seconds, and every screen is driven through its buttons.
#include <algorithm>
#include <cmath>

#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/data/DailyRewardDatasVesmar.h"
#include "progression/data/ShopDataVesmar.h"
#include "progression/data/SpinRewardDataVesmar.h"
#include "progression/store/PlayerPrefsKeysVesmar.h"
#include "runtime/prefs/prefs_extension.h"
#include "runtime/timer/Timer.h"
#include "runtime/ui_anim/ClockWiseAnimation.h"
#include "screens/daily/DailyQuestGUIVesmar.h"
#include "screens/daily/DailyQuestItemVesmar.h"
#include "screens/daily/DailyQuestNotificationVesmar.h"
#include "screens/daily/DailyRewardGUIVesmar.h"
#include "screens/daily/DailyRewardItemVesmar.h"
#include "screens/spin/LuckySpinAnimVesmar.h"
#include "screens/spin/LuckySpinGUIVesmar.h"
#include "screens/spin/PrizeBoxVesmar.h"
#include "screens/spin/PrizeGUIVesmar.h"
#include "tests/rewards/rewards_fixture.h"

using namespace std::chrono_literals;
using namespace rewards_test;

namespace {
const char* kDaily = GUINamesVesmar::DailyReward;
const char* kQuests = GUINamesVesmar::DailyQuest;
const char* kSpin = GUINamesVesmar::LuckySpin;
const char* kPrize = GUINamesVesmar::Prize;

// A path such as "Data/ListSkinData#Coral" gives the single entry Coral of the skin list.
ShopDataVesmar* Item(const char* path) { return DataAssets::Load<ShopDataVesmar>(path); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Daily rewards

TEST_F(RewardsTest, ThreeDaysOfStartsOpenThreeCellsClaimedEarliestFirst) {
  // The clock begins at 9:00 on 10 March. 24 hours later it is the 11th, and 26 more give 11:00 on
  // the 12th, so the store has seen three calendar days.
  Start();
  Restart(24h);
  Restart(26h);
  ASSERT_EQ(store->CurrentDailyRewardDay(), 3);
  auto* screen = Open<DailyRewardGUIVesmar>(kDaily, {GUIParam(nullptr)});
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->dailyItems.size(), 10u);  // one cell per reward of the data
  // Index d stands for day d + 1: with the current day at 3, cells 0 to 2 can be claimed and cells
  // 3 to 9 cannot yet.
  for (size_t d = 0; d < 10; ++d) {
    DailyRewardItemVesmar* cell = screen->dailyItems[d];
    EXPECT_EQ(cell->titleText->GetText(), "Day " + std::to_string(d + 1));
    EXPECT_EQ(cell->bgImage->GetColor(), d < 3 ? cell->claimableBg : cell->unclaimBg) << d;
  }
  ShopDataVesmar* coral = Item("Data/ListSkinData#Coral");  // day 3's reward
  ASSERT_FALSE(store->IsUnLockSkin(coral));

  // All coin checks below count from here: day 1 adds 100, day 2 adds 200 for a total of 300, and
  // day 3 gives the skin and no coins.
  const int32_t before = store->Coin();
  Press(kDaily, "Content/Panel/ClaimButton");
  EXPECT_EQ(store->Coin(), before + 100);
  EXPECT_TRUE(store->IsClaimedRewardAt(0));
  EXPECT_EQ(screen->dailyItems[0]->bgImage->GetColor(), screen->dailyItems[0]->claimedBg);
  EXPECT_TRUE(IsOpen(GUINamesVesmar::Reward));  // offers the same reward again for a video
  // The press goes straight to the calendar's button, so the reward screen still open does not
  // hold it back.
  Press(kDaily, "Content/Panel/ClaimButton");
  EXPECT_EQ(store->Coin(), before + 300);
  Press(kDaily, "Content/Panel/ClaimButton");
  EXPECT_TRUE(store->IsUnLockSkin(coral));
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Skin), "Coral");
  EXPECT_EQ(store->Coin(), before + 300);
  EXPECT_FALSE(screen->claimButton->IsInteractable());
  Press(kDaily, "Content/Panel/ClaimButton");  // nothing left to claim today
  EXPECT_EQ(store->Coin(), before + 300);
  EXPECT_FALSE(store->IsClaimedRewardAt(3));

  Restart(1h);  // the same day: nothing new
  EXPECT_FALSE(store->CanRewardDaily());
  Restart(24h);
  EXPECT_TRUE(store->CanRewardDaily());
  // The screen has to be fetched again: each restart clears the world, and the objects behind the
  // old pointer go with it.
  screen = Open<DailyRewardGUIVesmar>(kDaily, {GUIParam(nullptr)});
  EXPECT_TRUE(screen->claimButton->IsInteractable());
  Press(kDaily, "Content/Panel/ClaimButton");
  EXPECT_EQ(store->Coin(), before + 600);  // day 4: 300 coins
  EXPECT_TRUE(store->IsClaimedRewardAt(3));
}

TEST_F(RewardsTest, ClosingTheCalendarLeadsHome) {
  Start();
  Open<DailyRewardGUIVesmar>(kDaily, {GUIParam(nullptr)});
  Press(kDaily, "Content/Panel/CloseButton");
  // Half a second of frames lets the change of screens finish before it is read.
  Frames(30);
  EXPECT_FALSE(IsOpen(kDaily));
  EXPECT_TRUE(IsOpen(GUINamesVesmar::Home));
}

// A stored date that cannot be read or lies ahead of the clock never gives an extra day or an
// early free spin: it is replaced by now, with one line.
TEST_F(RewardsTest, BadStoredDatesGiveNothingExtra) {
  struct Case {
    const char* name;
    const char* key;
    // Built from the time at the moment of writing, so a future date lies ahead of that case's own
    // clock.
    std::function<std::string(const DateTime& now)> stored;
  };
  const Case cases[] = {
      {"unreadable login", PlayerPrefsKeys::LAST_TIME_LOGIN, [](const DateTime&) { return std::string("{\"value\": \"x\"}"); }},
      {"login in the future", PlayerPrefsKeys::LAST_TIME_LOGIN,
       [](const DateTime& now) { return JsonDateTime(DateTime{now.ticks + 3 * DateTime::TICKS_PER_DAY, now.kind}).ToJson(); }},
      {"unreadable free spin", PlayerPrefsKeysVesmar::FREE_SPIN_TIME_KEY, [](const DateTime&) { return std::string("not a date"); }},
      {"free spin in the future", PlayerPrefsKeysVesmar::FREE_SPIN_TIME_KEY,
       [](const DateTime& now) { return JsonDateTime(DateTime{now.ticks + DateTime::TICKS_PER_DAY, now.kind}).ToJson(); }},
  };
  for (const Case& c : cases) {
    // Each case begins as SetUp does, with other preferences and the clock back at 9:00, so that
    // days counted in the case before do not carry over.
    SetPreferences(nullptr);
    clock_->Set(LocalTime(2026, 3, 10, 9));
    ResetWorld();
    DataAssets::Clear();
    Start();
    const bool spinKey = std::string(c.key) == PlayerPrefsKeysVesmar::FREE_SPIN_TIME_KEY;
    // The bad value goes in after the first start, so the restart is the run that meets it. The
    // warnings are cleared in between, so only lines logged from then on are counted.
    Preferences().SetString(c.key, c.stored(DateTime::Now()));
    warnings.clear();
    Restart(1h);
    EXPECT_EQ(store->CurrentDailyRewardDay(), 1) << c.name;
    if (spinKey) {
      // The clock stands still between the two reads, so both give the full wait. If the first
      // read did not replace the stored value, the second would log another line and break the
      // count below.
      EXPECT_EQ(store->TimeSpinLeft(), ConstantsVesmar::TIME_DELAY_SPIN) << c.name;
      EXPECT_EQ(store->TimeSpinLeft(), ConstantsVesmar::TIME_DELAY_SPIN) << c.name;  // replaced once
      clock_->Advance(120s);
      EXPECT_LE(store->TimeSpinLeft(), 0) << c.name;
    }
    // Only lines naming the key are counted, so unrelated warnings do not matter. Exactly one
    // means the bad value was reported and not met again later.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [&](const std::string& l) { return l.find(c.key) != std::string::npos; }),
              1)
        << c.name;
    Restart(24h);
    EXPECT_EQ(store->CurrentDailyRewardDay(), 2) << c.name;  // the next real day counts once
  }
}

// ---------------------------------------------------------------------------------------------
// Lucky spin

namespace {
// The slot the coins came from (every coin slot of the authored wheel pays a different amount).
int SlotPaying(const SpinRewardDataVesmar& wheel, int32_t coins) {
  // Works back from the coins paid to the slot that was drawn. An amount that no coin slot pays
  // gives -1, which the caller's ASSERT_GE turns into a failure.
  for (size_t i = 0; i < wheel.ListReward.size(); ++i)
    if (wheel.ListReward[i].Type == RewardTypeNextBot::Coin && wheel.ListReward[i].value == coins) return static_cast<int>(i);
  return -1;
}
// Brings an angle into the range from 0 up to 360, so that two equal directions compare equal.
// fmod keeps the sign of its first argument: for slot 2, 5.9 - 120 = -114.1 stays negative, adding
// 360 gives 245.9, and the second fmod leaves it. For 30 the sum 390 comes back to 30.
float Degrees360(float a) { return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f); }
}  // namespace

// Follows one free spin from the payment through the turn to the next free spin. Two times are at
// work: Frames and Seconds step the world, which turns the wheel, while the wait is measured on
// clock_, which moves only when the test advances it.
TEST_F(RewardsTest, TheFreeSpinPaysAtOnceTurnsTheWheelAndReturnsAfter120Seconds) {
  Start();
  auto* spin = Open<LuckySpinGUIVesmar>(kSpin, {GUIParam(GUINamesVesmar::Home)});
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->spinItems.size(), 6u);
  EXPECT_TRUE(Shown(kSpin, "Content/Panel/FreeSpinButton"));
  EXPECT_FALSE(Shown(kSpin, "Content/Panel/TimerGroup"));

  const int32_t before = store->Coin();
  Press(kSpin, "Content/Panel/FreeSpinButton");
  EXPECT_FALSE(Shown(kSpin, "Content/Panel/FreeSpinButton"));
  EXPECT_TRUE(Shown(kSpin, "Content/Panel/TimerGroup"));
  // The wall clock has not moved since the press, so the full 120 seconds are shown.
  EXPECT_EQ(spin->timer->countDownText->GetText(), "02:00");
  EXPECT_EQ(store->SpinCount(), 1);
  EXPECT_TRUE(Quest("SpinWheel")->IsCompleted());
  // Paid before the wheel stops: a game killed while it turns has been paid.
  const int slot = SlotPaying(*spin->rewardsData, store->Coin() - before);
  ASSERT_GE(slot, 0) << "paid " << store->Coin() - before;
  EXPECT_TRUE(spin->IsSpinning());
  VideosAnswer(true);
  Press(kSpin, "Content/Panel/WatchToSpinButton");  // ignored while the wheel turns
  EXPECT_TRUE(videos.empty());

  // Checks both sides of the stop at about five seconds: 4.9 seconds and the frames of the two
  // presses are still short of it, and 0.2 more go past it.
  Seconds(4.9f);
  EXPECT_TRUE(spin->IsSpinning());
  Seconds(0.2f);
  EXPECT_FALSE(spin->IsSpinning());
  EXPECT_TRUE(IsOpen(GUINamesVesmar::Reward));
  const int32_t paid = store->Coin();
  Seconds(1);
  EXPECT_EQ(store->Coin(), paid);  // the reward screen shows the win, it does not pay it again
  // Slot i sits at 60 i degrees: the wheel stands turned back by that much (and the first
  // spin's extra 5.9 degrees).
  EXPECT_NEAR(Degrees360(spin->spinner->Spinner->LocalEulerAngles().z), Degrees360(5.9f - 60.0f * slot), 0.01f);
  gui->HideGUI(GUINamesVesmar::Reward);

  // The wait is wall-clock time, also while the screen is closed.
  Press(kSpin, "Content/Panel/CloseButton");
  Frames(30);
  EXPECT_FALSE(IsOpen(kSpin));
  clock_->Advance(119s);
  // The spin pointer is used again after this, so closing a screen must keep its object and
  // opening it must bring the same one back.
  Open<LuckySpinGUIVesmar>(kSpin, {GUIParam(GUINamesVesmar::Home)});
  EXPECT_FALSE(Shown(kSpin, "Content/Panel/FreeSpinButton"));
  EXPECT_EQ(spin->timer->countDownText->GetText(), "00:01");
  // The button is hidden with one second left, so this press must not start a spin and the count
  // stays at 1.
  Press(kSpin, "Content/Panel/FreeSpinButton");
  EXPECT_EQ(store->SpinCount(), 1);
  // Both times have to move: the wall clock to reach the stored time, and the frames to run the
  // count-down from 00:01 to its end.
  clock_->Advance(1s);
  Seconds(1.1f);  // the count-down ends and finds the stored time passed
  EXPECT_TRUE(Shown(kSpin, "Content/Panel/FreeSpinButton"));
  EXPECT_FALSE(Shown(kSpin, "Content/Panel/TimerGroup"));
}

TEST_F(RewardsTest, ASpinForAVideoNeedsTheVideoWatched) {
  Start();
  auto* spin = Open<LuckySpinGUIVesmar>(kSpin, {GUIParam(GUINamesVesmar::Home)});
  const int32_t before = store->Coin();
  VideosAnswer(false);
  Press(kSpin, "Content/Panel/WatchToSpinButton");
  // The fake gateway notes the placement before it answers, so a video that was not watched to its
  // end is listed too.
  EXPECT_EQ(videos, std::vector<std::string>{"spin"});
  EXPECT_EQ(store->SpinCount(), 0);
  EXPECT_EQ(store->Coin(), before);
  VideosAnswer(true);
  Press(kSpin, "Content/Panel/WatchToSpinButton");
  EXPECT_EQ(store->SpinCount(), 1);
  // The slot is drawn at random, so the test asks only for a gain and not for an amount.
  EXPECT_GT(store->Coin(), before);
  EXPECT_TRUE(spin->IsSpinning());
  EXPECT_TRUE(Shown(kSpin, "Content/Panel/FreeSpinButton"));  // the free spin is still there
}

TEST_F(RewardsTest, MilestonesAreClaimedOnceWhenTheSpinCountReachesThem) {
  Start();
  ShopDataVesmar* party = Item("Data/ListHatData#Party");  // the first milestone, at 3 spins
  ShopDataVesmar* candy = Item("Data/ListSkinData#Candy");  // the second, at 6
  Open<LuckySpinGUIVesmar>(kSpin, {GUIParam(GUINamesVesmar::Home)});
  Button* first = ButtonAt(kSpin, "Content/Panel/Milestone1");
  Button* second = ButtonAt(kSpin, "Content/Panel/Milestone2");
  EXPECT_FALSE(first->IsInteractable());
  // No frame is stepped between this call and the checks, so the open screen has to react to the
  // change of the count itself.
  store->SetSpinCount(3);
  EXPECT_TRUE(first->IsInteractable());
  EXPECT_TRUE(Shown(kSpin, "Content/Panel/Milestone1/Glow"));
  EXPECT_FALSE(second->IsInteractable());
  // Three spins are short of the 6 this milestone needs, so its button is disabled and the press
  // must give nothing.
  Press(kSpin, "Content/Panel/Milestone2");
  EXPECT_FALSE(store->IsUnLockSkin(candy));
  const int32_t coins = store->Coin();
  Press(kSpin, "Content/Panel/Milestone1");
  EXPECT_TRUE(store->IsUnLockSkin(party));
  EXPECT_TRUE(IsOpen(GUINamesVesmar::Reward));
  // A second of frames gives a delayed payment from the reward screen time to show up before the
  // coins are compared.
  Seconds(1);
  EXPECT_EQ(store->Coin(), coins);  // the item, not its value in coins as well
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Hat), "Party");
  EXPECT_FALSE(first->IsInteractable());
  EXPECT_FALSE(Shown(kSpin, "Content/Panel/Milestone1/Glow"));

  // 3 + 20 = 23 is held at MAX_SPIN_COUNT, which is still enough for the second milestone at 6.
  store->SetSpinCount(store->SpinCount() + 20);
  EXPECT_EQ(store->SpinCount(), ConstantsVesmar::MAX_SPIN_COUNT);
  EXPECT_FALSE(first->IsInteractable());  // owned: claimed for good
  EXPECT_TRUE(second->IsInteractable());
}

// ---------------------------------------------------------------------------------------------
// Daily quests

TEST_F(RewardsTest, QuestsCountPayOnceChainAndRestartForAVideo) {
  Start();
  // The badge is put together by hand, outside the quest screen, so it has to follow the quests
  // without that screen's help.
  GameObject* badge = GetWorld().CreateObject("QuestBadge");
  GameObject* tick = GetWorld().CreateObject("Tick");
  auto* noti = badge->AddComponent<DailyQuestNotificationVesmar>();
  noti->tick = tick;
  noti->notiAnim = badge->AddComponent<ClockWiseAnimation>();
  auto* quests = Open<DailyQuestGUIVesmar>(kQuests);
  ASSERT_NE(quests, nullptr);
  ASSERT_EQ(quests->items.size(), store->DailyQuestDatas()->Datas.size());
  EXPECT_FALSE(tick->ActiveSelf());
  EXPECT_FALSE(Shown(kQuests, "Content/Panel/ResetButton"));

  // The spin quest's go button leads to the wheel, and the wheel back to the quests.
  DailyQuestItemVesmar* spinRow = nullptr;
  // Rows are looked up by the ID of their quest, so the test does not depend on the order of the
  // list.
  for (auto* row : quests->items)
    if (row->Data->ID == "SpinWheel") spinRow = row;
  ASSERT_NE(spinRow, nullptr);
  spinRow->goButton->Press();
  Frames(30);
  EXPECT_TRUE(IsOpen(kSpin));
  EXPECT_FALSE(IsOpen(kQuests));
  Press(kSpin, "Content/Panel/FreeSpinButton");  // a real spin completes the quest
  // This outlasts the five-second turn. The reward screen opens at its end and is hidden before
  // the wheel is closed.
  Seconds(5.5f);
  gui->HideGUI(GUINamesVesmar::Reward);
  Press(kSpin, "Content/Panel/CloseButton");
  Frames(30);
  EXPECT_TRUE(IsOpen(kQuests));
  EXPECT_TRUE(Quest("SpinWheel")->IsCompleted());
  // One quest that is complete and not yet claimed is enough to turn the badge on.
  EXPECT_TRUE(tick->ActiveSelf());
  EXPECT_TRUE(noti->notiAnim->IsPlaying());

  gui->ShowGUI(kPrize);  // opening the prize boxes counts too
  Frames(2);
  gui->HideGUI(kPrize);
  for (int i = 0; i < 3; ++i) Quest("PlayMatches")->AddProgress(1);
  for (int i = 0; i < 12; ++i) Quest("KillSeekers")->AddProgress(1);  // beyond the goal: ignored
  EXPECT_EQ(Quest("KillSeekers")->GetProgress(), 10);
  // AllDone counts the other quests as they complete: SpinWheel, OpenBox, PlayMatches and
  // KillSeekers make 4. KillHiders brings the step still needed, and the reset button appears only
  // then.
  EXPECT_EQ(Quest("AllDone")->GetProgress(), 4);
  EXPECT_FALSE(Shown(kQuests, "Content/Panel/ResetButton"));
  for (int i = 0; i < 5; ++i) Quest("KillHiders")->AddProgress(1);
  EXPECT_TRUE(Quest("AllDone")->IsCompleted());
  EXPECT_TRUE(Shown(kQuests, "Content/Panel/ResetButton"));

  // Each complete row pays its coins once; a premium row never offers a way to play.
  int32_t coins = store->Coin();
  for (auto* row : quests->items) {
    if (row->Data->IsPremium) {
      EXPECT_FALSE(row->goButton->gameObject->ActiveSelf()) << row->Data->ID;
    }
    if (row->Data->ID == "AllDone") {
      // This row has no goButton at all, and the object of that name in its layout is switched
      // off. Code that walks the rows has to test the pointer first, as the check after the reset
      // does.
      EXPECT_EQ(row->goButton, nullptr);
      EXPECT_FALSE(row->transform->Find("GoButton")->gameObject->ActiveSelf());
    }
    // Incomplete rows are left out only here, after their go button has been checked.
    if (!row->Data->IsCompleted()) continue;
    EXPECT_TRUE(row->claimButton->gameObject->ActiveInHierarchy()) << row->Data->ID;
    row->claimButton->Press();
    coins += row->Data->CoinReward;
    EXPECT_EQ(store->Coin(), coins) << row->Data->ID;
    EXPECT_FALSE(row->claimButton->gameObject->ActiveSelf());
    EXPECT_TRUE(row->claimedGroup->ActiveSelf());
    // Claims again in two ways. The press meets a hidden button and is ignored; the direct call
    // gets past the button, so the quest's own claimed state has to stop it.
    row->claimButton->Press();
    row->OnClickClaim();  // a second click that raced the first
    EXPECT_EQ(store->Coin(), coins) << row->Data->ID;
  }
  // The badge goes off only now that no complete quest is left unclaimed.
  EXPECT_FALSE(tick->ActiveSelf());
  EXPECT_FALSE(noti->notiAnim->IsPlaying());

  // The reset needs the video watched to its end.
  VideosAnswer(false);
  Press(kQuests, "Content/Panel/ResetButton");
  EXPECT_EQ(videos, std::vector<std::string>{"reset_daily"});
  EXPECT_TRUE(Quest("AllDone")->IsClaimed());
  VideosAnswer(true);
  Press(kQuests, "Content/Panel/ResetButton");
  EXPECT_FALSE(Shown(kQuests, "Content/Panel/ResetButton"));
  for (auto* row : quests->items) {
    EXPECT_EQ(row->Data->GetProgress(), 0) << row->Data->ID;
    EXPECT_FALSE(row->Data->IsClaimed()) << row->Data->ID;
    // For KillSeekers, whose goal is 10, the text is 0/10.
    EXPECT_EQ(row->progressText->GetText(), "0/" + std::to_string(row->Data->TotalProgress));
    // The quest for completing the others has nowhere to lead: no go button.
    const bool leads = !row->Data->IsPremium && row->Data->ID != "AllDone";
    EXPECT_EQ(row->goButton && row->goButton->gameObject->ActiveSelf(), leads) << row->Data->ID;
  }
  // The day's quests run again and pay again.
  for (int i = 0; i < 3; ++i) Quest("PlayMatches")->AddProgress(1);
  Quest("PlayMatches")->Claim();
  // coins still holds the total from before the reset, so this also shows that the reset took no
  // coins back.
  EXPECT_EQ(store->Coin(), coins + Quest("PlayMatches")->CoinReward);
}

TEST_F(RewardsTest, QuestsStayWithinTheDayAndResetOnTheNext) {
  Start();
  Quest("PlayMatches")->AddProgress(2);
  // Three hours after 9:00 it is noon of the same day, so the progress survives the restart. The
  // next restart lands on the 11th and finds it back at 0.
  Restart(3h);
  EXPECT_EQ(Quest("PlayMatches")->GetProgress(), 2);
  Restart(24h);
  EXPECT_EQ(Quest("PlayMatches")->GetProgress(), 0);
}

// ---------------------------------------------------------------------------------------------
// Prize boxes

TEST_F(RewardsTest, KeysFromMatchesOpenThreeBoxesAndVideosTwoCyclesMore) {
  Start();
  store->SetKey(3);  // three keys picked up in matches
  auto* prize = Open<PrizeGUIVesmar>(kPrize);
  ASSERT_NE(prize, nullptr);
  ASSERT_EQ(prize->boxs.size(), 9u);
  EXPECT_TRUE(Quest("OpenBox")->IsCompleted());
  // Exactly one of the nine boxes is the slot for the best prize.
  EXPECT_EQ(std::count_if(prize->boxs.begin(), prize->boxs.end(), [](PrizeBoxVesmar* b) { return b->isSkinSlot; }), 1);
  EXPECT_EQ(store->Key(), 3);  // each key is spent with its box
  // Counts the key icons active on the screen, so they can be compared with the number in the
  // store.
  auto keysShown = [&] {
    int n = 0;
    for (int i = 1; i <= 3; ++i) n += Shown(kPrize, "Content/Panel/Key" + std::to_string(i));
    return n;
  };
  EXPECT_EQ(keysShown(), 3);

  int64_t expectCoins = store->Coin();
  // Presses a box and adds what it should pay to expectCoins, reading the amount from the box
  // because its prize is not known beforehand. wasOpen and hadKey are taken before the press,
  // which can change both. The argument counts from 0 and the names from 1, so open(3) presses
  // Box4.
  auto open = [&](int box) {
    PrizeBoxVesmar* b = prize->boxs[static_cast<size_t>(box)];
    const bool wasOpen = b->isOpened;
    const bool hadKey = prize->keyCount > 0;
    Press(kPrize, "Content/Panel/Boxes/Box" + std::to_string(box + 1));
    if (wasOpen || !hadKey) return;
    // A box holds either an item or coins. An item must be unlocked and add no coins, which the
    // later comparisons with expectCoins would catch.
    if (b->shopData) EXPECT_TRUE(store->IsUnLockSkin(b->shopData));
    else expectCoins += b->coinQualtity;
    EXPECT_GT(b->shopData ? 1 : b->coinQualtity, 0);
  };
  for (int i = 0; i < 3; ++i) open(i);
  // Adds nothing to expectCoins, so a box that paid a second time would fail the coin check below.
  open(0);  // already open
  EXPECT_EQ(store->Key(), 0);
  EXPECT_EQ(keysShown(), 0);
  EXPECT_EQ(store->Coin(), expectCoins);
  EXPECT_TRUE(Shown(kPrize, "Content/Panel/GlowLight"));
  open(3);  // no key left: the box stays shut
  EXPECT_FALSE(prize->boxs[3]->isOpened);
  EXPECT_EQ(store->Coin(), expectCoins);
  EXPECT_TRUE(Shown(kPrize, "Content/Panel/MoreKeyButton"));
  EXPECT_TRUE(Shown(kPrize, "Content/Panel/DoneButton"));

  VideosAnswer(false);
  Press(kPrize, "Content/Panel/MoreKeyButton");
  EXPECT_EQ(prize->keyCount, 0);
  VideosAnswer(true);
  // Cycle 1 opens boxes 3 to 5 and cycle 2 boxes 6 to 8, which with the first three makes all
  // nine. Box 3 is the one that stayed shut above for want of a key.
  for (int cycle = 1; cycle <= 2; ++cycle) {
    Press(kPrize, "Content/Panel/MoreKeyButton");
    EXPECT_EQ(store->Key(), 3);
    EXPECT_EQ(keysShown(), 3);
    // While keys are left the screen does not offer to finish.
    EXPECT_FALSE(Shown(kPrize, "Content/Panel/DoneButton"));
    for (int i = 0; i < 3; ++i) open(3 * cycle + i);
  }
  EXPECT_EQ(prize->numOpen, 9);
  EXPECT_EQ(store->Coin(), expectCoins);
  EXPECT_FALSE(Shown(kPrize, "Content/Panel/MoreKeyButton"));  // three cycles at most
  EXPECT_TRUE(Shown(kPrize, "Content/Panel/DoneButton"));
  // The glow seen after the earlier boxes is temporary and must be gone two seconds after the last
  // one.
  Seconds(2);
  EXPECT_FALSE(Shown(kPrize, "Content/Panel/GlowLight"));
  Press(kPrize, "Content/Panel/DoneButton");
  Frames(30);
  EXPECT_FALSE(IsOpen(kPrize));
  EXPECT_TRUE(IsOpen(GUINamesVesmar::Home));
}

TEST_F(RewardsTest, WithoutKeysNoBoxOpens) {
  Start();
  auto* prize = Open<PrizeGUIVesmar>(kPrize);
  const int32_t coins = store->Coin();
  // A new game has no keys, so none of these nine presses may open a box, pay coins or take the
  // key count below 0.
  for (int i = 1; i <= 9; ++i) Press(kPrize, "Content/Panel/Boxes/Box" + std::to_string(i));
  EXPECT_EQ(prize->numOpen, 0);
  EXPECT_EQ(store->Coin(), coins);
  EXPECT_EQ(store->Key(), 0);
  EXPECT_TRUE(Shown(kPrize, "Content/Panel/MoreKeyButton"));
  EXPECT_TRUE(Shown(kPrize, "Content/Panel/DoneButton"));
}

TEST_F(RewardsTest, TheBestPrizeIsALockedItemOr2000CoinsWhenFewerThanThreeAreLocked) {
  Start();
  // Keeps the order of the shop list, which the position check below relies on.
  auto lockedOf = [&](InventoryTypeVesmar type) {
    std::vector<ShopDataVesmar*> locked;
    for (auto* item : store->GetListShopData(type)->datas)
      if (!store->IsUnLockSkin(item)) locked.push_back(item);
    return locked;
  };
  // One opening could pass by chance, so the check is repeated over 20. No box is opened in
  // between, so the set of locked items stays the same.
  for (int open = 0; open < 20; ++open) {
    auto* prize = Open<PrizeGUIVesmar>(kPrize);
    auto best = std::find_if(prize->boxs.begin(), prize->boxs.end(), [](PrizeBoxVesmar* b) { return b->isSkinSlot; });
    ASSERT_NE(best, prize->boxs.end());
    ShopDataVesmar* item = (*best)->shopData;
    ASSERT_NE(item, nullptr);
    const auto locked = lockedOf(item->Type);
    const auto at = std::find(locked.begin(), locked.end(), item);
    ASSERT_NE(at, locked.end());
    // The position counts from 0, so 2 is the third locked item. With only two locked there is no
    // such item, which is the case set up after the loop.
    EXPECT_GE(at - locked.begin(), 2);  // never one of the first two locked items
    EXPECT_TRUE(Shown(kPrize, "Content/Panel/BestPrize/BestPrizeIcon"));
    gui->HideGUI(kPrize);
    Frames(30);
  }
  for (auto type : {InventoryTypeVesmar::Skin, InventoryTypeVesmar::Hat}) {
    // Leaves just the first two locked items of each type. The list is gathered before anything is
    // unlocked, so its positions stay fixed during the loop. The flags are written straight to the
    // preferences, so the key has to be built as the store builds it: prefix, type name, then ID.
    auto locked = lockedOf(type);
    for (size_t i = 2; i < locked.size(); ++i) PlayerPrefsExtension::SetBool("IS_UNLOCK_SKIN" + DataManagerVesmar::TypeName(type) + locked[i]->ID, true);
  }
  // One key is enough for the single box pressed at the end.
  store->SetKey(1);
  auto* prize = Open<PrizeGUIVesmar>(kPrize);
  auto best = std::find_if(prize->boxs.begin(), prize->boxs.end(), [](PrizeBoxVesmar* b) { return b->isSkinSlot; });
  EXPECT_EQ((*best)->shopData, nullptr);
  EXPECT_EQ((*best)->coinQualtity, 2000);
  EXPECT_TRUE(Shown(kPrize, "Content/Panel/BestPrize/CoinBestPrize"));
  EXPECT_FALSE(Shown(kPrize, "Content/Panel/BestPrize/BestPrizeIcon"));
  const int32_t coins = store->Coin();
  (*best)->mainButton->Press();
  EXPECT_EQ(store->Coin(), coins + 2000);
}
