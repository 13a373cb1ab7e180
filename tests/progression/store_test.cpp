// The progress store: first run, persistence, the settled counters, the calendar, spins and the
// shop operations, all on the preference store.
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

#include "progression/store/PlayerPrefsKeysVesmar.h"
#include "runtime/prefs/prefs_extension.h"
#include "tests/progression/progression_fixture.h"

using namespace progression_test;
using namespace std::chrono_literals;

namespace {

// Checks the progress store through its own calls and through the raw preference keys behind them.
// MakeStore activates the component, and LoadAll steps frames until the catalogue is in; items,
// maps and quests can be reached after that. Restart drops the world and the catalogue but keeps
// the preference store, so whatever is read afterwards was either stored or authored. Item
// pointers belong to the loaded catalogue and are fetched again after a restart.
class StoreTest : public ProgressionTest {};

// Indexes the list directly, so the store must have loaded and i must be 0 to 4, for S0 to S4 in
// the fixture's catalogue.
ShopDataVesmar* Skin(DataManagerVesmar* s, int i) { return s->GetListShopData(InventoryTypeVesmar::Skin)->datas[i]; }
// The same for hats, where the catalogue has only H0 and H1.
ShopDataVesmar* Hat(DataManagerVesmar* s, int i) { return s->GetListShopData(InventoryTypeVesmar::Hat)->datas[i]; }

TEST_F(StoreTest, FirstRunOwnsAndWearsTheDefaultsAndItSurvivesARestart) {
  const std::string file = (dir / "progress.db").string();
  // A store on disk instead of the one in memory, because this test closes it and opens the same
  // file again.
  SetPreferences(CreateSqlitePreferences(file));
  auto* events = MakeAnalytics();
  auto* store = MakeStore(150);
  EXPECT_EQ(store->Coin(), 150);  // absent key reads defaultCoin
  LoadAll(store);

  // The casts give the three fields one pointer type, so that a single loop can go over them.
  for (auto* item : {static_cast<ShopDataVesmar*>(store->defaultSkin), static_cast<ShopDataVesmar*>(store->defaultHat),
                     static_cast<ShopDataVesmar*>(store->defaultWeapon)}) {
    EXPECT_TRUE(store->IsUnLockSkin(item)) << item->ID;
    EXPECT_EQ(store->SelectedEquipmentID(item->Type), item->ID);
    EXPECT_EQ(Held(events, "unlock_skin", item->ID), 1) << item->ID;
    EXPECT_EQ(Held(events, "equip_skin", item->ID), 1) << item->ID;
  }
  // curSkin is one item across all types, not one per type, so after the three defaults it rests
  // on the weapon.
  EXPECT_EQ(store->curSkin, store->defaultWeapon);
  EXPECT_EQ(store->CurrentInventory(InventoryTypeVesmar::Weapon), store->defaultWeapon);
  EXPECT_EQ(store->numMapUnlock, 1);  // DefaultUnlock counts without a stored key
  store->SetCoin(store->Coin() + 25);
  // Opens Beta next to Alpha, so the count of open maps has to be 2 after the restart.
  store->UnlockMap(store->GetListMapData()->Datas[1]);

  // The file store is closed (and saved) and opened again by a new process.
  Restart();
  SetPreferences(nullptr);  // the old process's store is closed (and saved) first
  SetPreferences(CreateSqlitePreferences(file));
  events = MakeAnalytics();
  store = MakeStore(150);
  LoadAll(store);
  EXPECT_EQ(store->Coin(), 175);
  EXPECT_EQ(store->numMapUnlock, 2);
  // The defaults are already owned in the file, so the second start must not unlock them again or
  // log it.
  EXPECT_EQ(Held(events, "unlock_skin"), 0);  // nothing unlocked twice
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Skin), "S0");
}

TEST_F(StoreTest, LoadSequenceFillsTheCatalogueInItsOrder) {
  auto* store = MakeStore();
  // The frame in which each list first appears; the map list comes with IsLoadedLevelData.
  std::vector<std::pair<std::string, std::function<bool()>>> steps = {
      {"maps", [&] { return store->mapDatas != nullptr; }},
      {"ghosts", [&] { return store->ghostCharacterDatas.size() == 1; }},
      {"seekers", [&] { return store->nextBotCharacterDatas.size() == 3; }},
      {"shops", [&] { return store->shopDatas.size() == 2; }},
      {"weapons", [&] { return store->listWeaponData != nullptr; }},
      {"quests", [&] { return store->dailyQuestDatas != nullptr; }},
      {"missions", [&] { return store->listMissionData != nullptr; }},
      {"names", [&] { return store->botNameData != nullptr; }},
  };
  // -1 marks a list that has not appeared yet.
  std::vector<int> firstFrame(steps.size(), -1);
  // With a pause of 200 microseconds in each frame, 20000 frames leave the worker threads at least
  // 4 s.
  for (int frame = 0; frame < 20000 && !store->IsDataLoaded; ++frame) {
    FrameAndPause();
    for (size_t i = 0; i < steps.size(); ++i)
      if (firstFrame[i] < 0 && steps[i].second()) firstFrame[i] = frame;
    if (store->mapDatas) {
      EXPECT_TRUE(store->IsLoadedLevelData);
    }
    // The names come last in the sequence, so loading may not be reported as done while they are
    // missing.
    if (!store->botNameData) {
      EXPECT_FALSE(store->IsDataLoaded);
    }
    // Until loading is over, ShotRandom has to stay at 0.1.
    if (!store->IsDataLoaded) {
      EXPECT_FLOAT_EQ(store->ShotRandom, 0.1f);
    }
  }
  ASSERT_TRUE(store->IsDataLoaded);
  for (size_t i = 0; i < steps.size(); ++i) {
    ASSERT_GE(firstFrame[i], 0) << steps[i].first;
    if (i) {
      // Lists may arrive in the same frame, so equal indexes are accepted and only a reversed
      // order fails.
      EXPECT_GE(firstFrame[i], firstFrame[i - 1]) << steps[i].first << " before " << steps[i - 1].first;
    }
  }
  EXPECT_GT(store->loadFrames, 0);
  std::vector<std::string> seekers;
  for (auto* c : store->GetListSeekerCharacterData()) seekers.push_back(c->DisplayName);
  EXPECT_EQ(seekers, (std::vector<std::string>{"One", "Two", "Three"}));  // list order is the seeker id
}

TEST_F(StoreTest, AMissingPathLeavesItsFieldEmptyAndTheSequenceGoesOn) {
  std::filesystem::remove(dir / "Data/ListMissionData.json");
  auto* store = MakeStore();
  // The store has not started before the first frame, so replacing the names here still takes
  // effect.
  store->nextBotGhostModelDataResourcesNames = {"One", "Nobody", "Three"};
  LoadAll(store);
  EXPECT_EQ(store->listMissionData, nullptr);
  EXPECT_EQ(store->GetRandomMission(), nullptr);
  ASSERT_EQ(store->nextBotCharacterDatas.size(), 3u);
  // The unknown name keeps its place as a null entry, so "Three" stays at index 2 and the seeker
  // ids do not shift. Code that walks this list has to expect nulls.
  EXPECT_EQ(store->nextBotCharacterDatas[1], nullptr);
  // The names load after the missions, so their presence shows that the missing file did not stop
  // the sequence.
  EXPECT_NE(store->botNameData, nullptr);
}

TEST_F(StoreTest, PropertiesStoreThenRaise) {
  auto* store = MakeStore();
  int seenCoin = -1, seenSpin = -1, raised = 0;
  store->OnCoinChange.Add([&] { seenCoin = store->Coin(); });
  store->OnSpinCountChange.Add([&](int32_t v) { seenSpin = v; ++raised; });
  store->SetCoin(40);
  EXPECT_EQ(seenCoin, 40);  // the handler already reads the new value
  // 12 is above the limit, so 10 is what gets stored, and the handler receives the limited value
  // too and not the 12 it was called with.
  store->SetSpinCount(12);
  EXPECT_EQ(store->SpinCount(), ConstantsVesmar::MAX_SPIN_COUNT);
  EXPECT_EQ(seenSpin, 10);
  store->SetSpinCount(4);
  EXPECT_EQ(seenSpin, 4);
  EXPECT_EQ(raised, 2);
  // A key holding another form reads as the default.
  Preferences().SetString("Coin", "lots");
  EXPECT_EQ(store->Coin(), store->defaultCoin);
  EXPECT_TRUE(store->CanVibrate());
  EXPECT_TRUE(store->IsTutorial());
  Preferences().SetInt("CAN_VIBRATE", 2);  // a settings switch neither 0 nor 1 reads as its default
  EXPECT_TRUE(store->CanVibrate());
  Preferences().SetInt("CAN_VIBRATE", 0);
  EXPECT_FALSE(store->CanVibrate());
}

// A handler added during a raise waits for the next one, and a handler removed during a raise is
// skipped at once. The first SetKey gives "once" and "second"; the second gives "second" and
// "joined".
TEST_F(StoreTest, EventHandlersMayLeaveAndJoinWhileRaised) {
  auto* store = MakeStore();
  std::vector<std::string> calls;
  CallbackList<>::Token self = 0, later = 0;
  self = store->OnKeyChange.Add([&] {
    calls.push_back("once");
    store->OnKeyChange.Remove(self);
    later = store->OnKeyChange.Add([&] { calls.push_back("joined"); });
  });
  // Captured by reference, because the token is assigned only after this handler has been added.
  // Later raises remove the same token again, which has to do no harm.
  CallbackList<>::Token removed = 0;
  store->OnKeyChange.Add([&] {
    calls.push_back("second");
    store->OnKeyChange.Remove(removed);
  });
  removed = store->OnKeyChange.Add([&] { calls.push_back("removed"); });
  store->SetKey(1);
  store->SetKey(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "second", "second", "joined"}));
  // With "joined" gone, "second" is the only handler left to run.
  store->OnKeyChange.Remove(later);
  store->SetKey(3);
  EXPECT_EQ(calls.back(), "second");
}

TEST_F(StoreTest, TimeSpinLeftCountsDownFromTheLastFreeSpin) {
  auto* store = MakeStore();
  EXPECT_LT(store->TimeSpinLeft(), -1'000'000);  // never spun: far below zero
  struct Case { std::chrono::milliseconds after; int32_t left; };
  // The wait is 120 s. At 119.5 s half a second remains and reads as 1; 0 comes at the full 120 s,
  // and after that the number goes negative.
  for (const Case& c : {Case{0ms, 120}, Case{119'500ms, 1}, Case{120'000ms, 0}, Case{121'000ms, -1}}) {
    clock_->Set(LocalTime(2026, 3, 10, 9));
    store->SetTimeSpineFree(DateTime::Now());
    clock_->Advance(c.after);
    EXPECT_EQ(store->TimeSpinLeft(), c.left) << c.after.count() << " ms";
  }
}

TEST_F(StoreTest, NewDayAdvancesTheCalendarOncePerDayOfPlay) {
  struct Case {
    const char* name;
    std::vector<std::chrono::system_clock::time_point> starts;
    int32_t day;
  };
  // The day moves by one for a start on a later date, however long the gap: five days still give
  // day 2. Setting the clock back does not move it, so the 10th, 11th and 9th end on day 2.
  const Case cases[] = {
      {"first run", {LocalTime(2026, 3, 10, 8)}, 1},
      {"same day twice", {LocalTime(2026, 3, 10, 8), LocalTime(2026, 3, 10, 23, 59)}, 1},
      {"next day", {LocalTime(2026, 3, 10, 23, 59), LocalTime(2026, 3, 11, 0, 1)}, 2},
      {"gap of five days", {LocalTime(2026, 3, 10), LocalTime(2026, 3, 15)}, 2},
      {"clock set back", {LocalTime(2026, 3, 10), LocalTime(2026, 3, 11), LocalTime(2026, 3, 9)}, 2},
  };
  for (const Case& c : cases) {
    // A new preference store for each case, while the starts within a case share one, as runs on
    // one device would.
    SetPreferences(nullptr);
    for (auto start : c.starts) {
      Restart();
      clock_->Set(start);
      LoadAll(MakeStore());
    }
    auto* store = DataManagerVesmar::Ins();
    EXPECT_EQ(store->CurrentDailyRewardDay(), c.day) << c.name;
    // The last login follows the clock even when it was set back, so it equals the latest start
    // and not the latest date.
    EXPECT_EQ(DateTime(store->LastTimeLogin()), DateTime::FromTimePoint(c.starts.back())) << c.name;
  }
}

TEST_F(StoreTest, DailyQuestsResetOnANewDayOnly) {
  auto* store = MakeStore();
  LoadAll(store);
  auto* quest = store->DailyQuestDatas()->Datas[0];
  auto* all = store->DailyQuestDatas()->Datas[1];
  // Q0 needs 2 and names "#All" among the quests it completes, so reaching 2 adds 1 to the second
  // quest, which needs only that.
  quest->AddProgress(2);  // reaching the goal counts towards the quest it completes
  EXPECT_EQ(all->GetProgress(), 1);
  // Means a quest that is complete and not yet claimed, which is why claiming both turns it false.
  EXPECT_TRUE(store->HasCompletedQuest());
  quest->Claim();
  all->Claim();
  EXPECT_FALSE(store->HasCompletedQuest());

  Restart();  // same day
  store = MakeStore();
  LoadAll(store);
  EXPECT_EQ(store->DailyQuestDatas()->Datas[0]->GetProgress(), 2);
  EXPECT_TRUE(store->DailyQuestDatas()->Datas[0]->IsClaimed());

  Restart();
  // Moves noon on the 10th to noon on the 11th, a new date, so progress and claims both have to be
  // cleared.
  clock_->Advance(24h);
  store = MakeStore();
  LoadAll(store);
  EXPECT_EQ(store->DailyQuestDatas()->Datas[0]->GetProgress(), 0);
  EXPECT_FALSE(store->DailyQuestDatas()->Datas[0]->IsClaimed());
}

TEST_F(StoreTest, WatchingUnlocksAtTheCountAndLaterWatchesEquipAgain) {
  auto* events = MakeAnalytics();
  auto* store = MakeStore();
  LoadAll(store);
  ShopDataVesmar* item = Skin(store, 1);  // NumWatch 3
  // The item needs 3 watches: two only raise the count, and the third unlocks and equips it.
  store->WatchSkin(item);
  store->WatchSkin(item);
  EXPECT_FALSE(item->IsUnlocked());
  EXPECT_EQ(item->NumWatched(), 2);
  store->WatchSkin(item);
  EXPECT_TRUE(item->IsUnlocked());
  EXPECT_TRUE(item->IsSelected());
  EXPECT_EQ(Held(events, "unlock_skin", "S1"), 1);
  // Moves the selection away first, so that the next watch visibly brings it back.
  store->Equip(Skin(store, 0), false);
  store->WatchSkin(item);
  EXPECT_TRUE(item->IsSelected());
  // The fourth watch goes through unlocking again and logs both events a second time, although the
  // item was already owned.
  EXPECT_EQ(Held(events, "unlock_skin", "S1"), 2);
  EXPECT_EQ(Held(events, "equip_skin", "S1"), 2);
  EXPECT_EQ(store->curSkin, item);
}

TEST_F(StoreTest, EquipForAMomentAndResetToTheLastPermanentItem) {
  auto* store = MakeStore();
  LoadAll(store);
  int changes = 0;
  store->OnChangeSkin.Add([&] { ++changes; });
  // The flag marks a permanent choice. A try-on passes false and still writes the selection, but
  // it is not what ResetCurrentSkin returns to.
  store->Equip(Hat(store, 1), true);
  store->Equip(Skin(store, 3), false);  // a try-on
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Skin), "S3");
  store->ResetCurrentSkin();
  // The reset goes back to the hat, the last permanent choice, even though the try-on was of
  // another type.
  EXPECT_EQ(store->curSkin, Hat(store, 1));
  // Two calls to Equip and one reset, each raising the event once.
  EXPECT_EQ(changes, 3);
  // A stored ID that names no item: nothing is equipped.
  Preferences().SetString("SELECTED_SKINSkin", "Gone");
  EXPECT_EQ(store->CurrentInventory(InventoryTypeVesmar::Skin), nullptr);
}

TEST_F(StoreTest, PendingMissionCountsSettleOnceAtStart) {
  auto* store = MakeStore();
  LoadAll(store);
  auto* alpha = store->GetListMapData()->Datas[0];
  store->UpdateMapMissionNum(alpha, 0, 2);
  // Counts add up without a limit during play, 2 + 3 = 5, and the quest total stays 0 until the
  // next start settles them.
  store->UpdateMapMissionNum(alpha, 0, 3);  // 5, above NumNeed 3
  EXPECT_EQ(store->GetMapMissionNum(alpha, 0), 5);
  EXPECT_EQ(store->TotalNumQuest(), 0);

  // Run 0 settles the mission: the count is cut from 5 to the needed 3, the total becomes 1 and
  // one event is logged. Run 1 finds it settled and must change nothing.
  for (int run = 0; run < 2; ++run) {
    Restart();
    auto* events = MakeAnalytics();
    store = MakeStore();
    LoadAll(store);
    alpha = store->GetListMapData()->Datas[0];
    EXPECT_TRUE(store->IsMapMissionComplete(alpha, 0));
    EXPECT_EQ(store->GetMapMissionNum(alpha, 0), 3);
    EXPECT_EQ(store->TotalNumQuest(), 1) << "run " << run;
    EXPECT_EQ(Held(events, "mission_complete"), run == 0 ? 1 : 0);
  }
  store->ResetMapMissionNum(alpha, 1);
  // A reset removes the key instead of storing 0. The key is the prefix, the map's ID and the
  // mission's index.
  EXPECT_FALSE(Preferences().HasKey("QUEST_NUMAlpha1"));
  store->StartPlayMap(alpha);
  store->StartPlayMap(alpha);
  EXPECT_EQ(store->GetNumStartPlayMap(alpha), 2);
}

// Counts and balances near the int32 maximum stop there instead of wrapping to negative numbers,
// and a stored negative count (never written by the game) reads as the default.
TEST_F(StoreTest, CountsSaturateAndNegativeStoredCountsReadAsDefaults) {
  auto* store = MakeStore();
  LoadAll(store);
  auto* alpha = store->GetListMapData()->Datas[0];
  const int32_t max = std::numeric_limits<int32_t>::max();
  // One below the maximum, so adding 1 lands on it exactly and adding 5 more has to stay there.
  store->SetCoin(max - 1);
  store->AddCoin(1);
  store->AddCoin(5);
  EXPECT_EQ(store->Coin(), max);
  store->UpdateMapMissionNum(alpha, 1, max);
  store->UpdateMapMissionNum(alpha, 1, 7);
  EXPECT_EQ(store->GetMapMissionNum(alpha, 1), max);
  Preferences().SetInt("NUM_PLAY_MAP" + alpha->ID, max);
  store->StartPlayMap(alpha);
  EXPECT_EQ(store->GetNumStartPlayMap(alpha), max);

  // This is what the maximum plus 4 would wrap to in 32 bits. It is written straight to the keys
  // because the store's own calls stop at the maximum.
  for (const std::string key : {"Coin", "Key", "QUEST_NUMAlpha0"}) Preferences().SetInt(key, -2147483645);
  EXPECT_EQ(store->Coin(), store->defaultCoin);
  EXPECT_EQ(store->Key(), 0);
  EXPECT_EQ(store->GetMapMissionNum(alpha, 0), 0);
  // Counting goes on from the default of 0 and not from the negative number, so the result is 1.
  store->UpdateMapMissionNum(alpha, 0, 1);
  EXPECT_EQ(store->GetMapMissionNum(alpha, 0), 1);
}

TEST_F(StoreTest, BestPrizeSkipsTheFirstTwoLockedItems) {
  auto* store = MakeStore();
  LoadAll(store);
  // The draw picks the Skin list 85 times in 100 and the Hat list (2 items: never enough) otherwise.
  struct Case { int unlocked; std::set<std::string> allowed; };
  const Case cases[] = {
      {1, {"S3", "S4"}},  // locked S1..S4: positions 2 and 3
      {2, {"S4"}},        // exactly 3 locked: always the third
      {3, {}},            // 2 locked: none
  };
  for (const Case& c : cases) {
    // Writes all five flags, false ones included, so that ownership from the case before does not
    // remain.
    for (int i = 0; i < 5; ++i) PlayerPrefsExtension::SetBool("IS_UNLOCK_SKINSkinS" + std::to_string(i), i < c.unlocked);
    std::set<std::string> seen;
    // About 170 of the 200 draws fall on the Skin list, plenty for each allowed ID to turn up.
    for (int draw = 0; draw < 200; ++draw) {
      ShopDataVesmar* prize = store->GetRandomBestPrizeLocked();
      // Null is an ordinary result here: a list with fewer than three locked items offers no
      // prize, as with the hats in each case.
      if (!prize) continue;
      seen.insert(prize->ID);
      // The draw also stores the prize's ID, so the prize can be found again later by its key.
      EXPECT_EQ(store->CurrentRewardSkinID(), prize->ID);
    }
    EXPECT_EQ(seen, c.allowed) << c.unlocked << " unlocked";
  }
}

TEST_F(StoreTest, DailyRewardIsOfferedForOpenUnclaimedCells) {
  auto* store = MakeStore();
  LoadAll(store);  // the first run opens day 1
  struct Case { int day; std::vector<int> claimed; bool can; };
  // The day counts open cells from 1, while claims use indexes from 0. On day 2 with cell 0
  // claimed, cell 1 is still open; day 9 goes beyond the three cells and must not offer a fourth.
  const Case cases[] = {{0, {}, false}, {1, {}, true}, {1, {0}, false}, {2, {0}, true},
                        {3, {0, 1, 2}, false}, {9, {0, 1, 2}, false}};
  for (const Case& c : cases) {
    for (int d = 0; d < 3; ++d) PlayerPrefsExtension::SetBool("IS_CLAIM_REWARD_AT" + std::to_string(d), false);
    store->SetCurrentDailyRewardDay(c.day);
    for (int d : c.claimed) store->ClaimRewardAt(d);
    EXPECT_EQ(store->CanRewardDaily(), c.can) << "day " << c.day << ", " << c.claimed.size() << " claimed";
  }
}

TEST_F(StoreTest, RatePromptNeedsTheRemoteCountOfUnlockedMaps) {
  GameObject* go = GetWorld().CreateObject("Remote");
  go->SetActive(false);
  auto* remote = go->AddComponent<RemoteConfigManager>();
  // The prompt reads entry 5, so the list has to reach at least that far; ten entries cover it.
  remote->RemoteData.resize(10, RemoteConfigData{"k", RemoteConfigDataType::Int, "0"});
  go->SetActive(true);
  auto* store = MakeStore();
  LoadAll(store);
  struct Case { const char* entry; int unlocked; bool can; };
  // "0" switches the prompt off even with 5 maps open, and a text that is no number does the same.
  // With "2" it needs at least 2 open maps.
  for (const Case& c : {Case{"0", 5, false}, Case{"2", 1, false}, Case{"2", 2, true}, Case{"x", 9, false}}) {
    remote->RemoteData[5].Data = c.entry;
    store->numMapUnlock = c.unlocked;
    EXPECT_EQ(store->CheckCanShowRate(), c.can) << c.entry << " / " << c.unlocked;
  }
}

}  // namespace

namespace {

TEST_F(StoreTest, BadStoredOwnershipAndWatchCountsReadAsNotOwnedAndZeroWithOneLine) {
  auto* store = MakeStore();
  LoadAll(store);
  ShopDataVesmar* skin = Skin(store, 2);
  const std::string unlockKey = "IS_UNLOCK_SKINSkin" + skin->ID;
  const std::string watchKey = "NUM_WATCH_SKINSkin" + skin->ID;
  struct Case {
    const char* what;
    std::function<void()> store;
    bool owned;
    int32_t watched;
    int lines;
  };
  // A missing key is not an error: the last case deletes the watch count, which reads as 0 in
  // silence, so only the flag is reported.
  const Case cases[] = {
      {"good values", [&] { Preferences().SetInt(unlockKey, 1); Preferences().SetInt(watchKey, 2); }, true, 2, 0},
      {"text in both", [&] { Preferences().SetString(unlockKey, "yes"); Preferences().SetString(watchKey, "3"); }, false, 0, 2},
      {"floats", [&] { Preferences().SetFloat(unlockKey, 1.0f); Preferences().SetFloat(watchKey, 2.5f); }, false, 0, 2},
      {"negative", [&] { Preferences().SetInt(unlockKey, -1); Preferences().SetInt(watchKey, -4); }, false, 0, 2},
      {"flag of 2", [&] { Preferences().SetInt(unlockKey, 2); Preferences().DeleteKey(watchKey); }, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    store = MakeStore();
    LoadAll(store);
    // The restart cleared the catalogue, so the item is looked up again; the two keys are plain
    // text and stay valid.
    skin = Skin(store, 2);
    // The values go in after loading and before the sink is set, so only lines caused by the reads
    // below are counted.
    c.store();
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) lines.push_back(line);
    });
    for (int i = 0; i < 3; ++i) {  // read again and again, as the cells do: one line per key
      EXPECT_EQ(store->IsUnLockSkin(skin), c.owned);
      EXPECT_EQ(store->NumWatchSkin(skin), c.watched);
    }
    // The sink refers to the vector of this pass through the loop, so it has to go before that
    // vector does.
    Log::SetSink(nullptr);
    EXPECT_EQ(int(lines.size()), c.lines) << (lines.empty() ? "" : lines.front());
  }
  // A watch after a bad count starts from 0.
  store->WatchSkin(skin);
  EXPECT_EQ(store->NumWatchSkin(skin), 1);
}

TEST_F(StoreTest, ASelectionNamingNoItemEquipsNothingWithOneLine) {
  auto* store = MakeStore();
  LoadAll(store);
  Preferences().SetString("SELECTED_SKINHat", "Gone");
  // Two types, because hats are looked up in a shop list and weapons in a list of their own; both
  // have to answer null.
  Preferences().SetString("SELECTED_SKINWeapon", "Gone");
  int lines = 0;
  Log::SetSink([&](LogLevel level, const std::string&) { lines += level == LogLevel::Error; });
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store->CurrentInventory(InventoryTypeVesmar::Hat), nullptr);
    EXPECT_EQ(store->CurrentInventory(InventoryTypeVesmar::Weapon), nullptr);
  }
  Log::SetSink(nullptr);
  // Six reads of two bad keys give two lines, one for each key.
  EXPECT_EQ(lines, 2);
}

TEST_F(StoreTest, APurchaseTakesTheCoinsAndOwnsTheItemInOneSave) {
  const std::string file = (dir / "progress.db").string();
  SetPreferences(CreateSqlitePreferences(file));
  auto* store = MakeStore(100);
  LoadAll(store);
  Preferences().Save();
  ShopDataVesmar* hat = Hat(store, 1);
  // Priced above the 100 coins at hand, so the first attempt has to be refused.
  hat->Price = 150;
  // What another process would find in the file now.
  auto onDisk = [&] {
    // A second store opened on the same file sees only what has been saved, not what the running
    // store still holds in memory.
    auto reader = CreateSqlitePreferences(file);
    return std::make_pair(reader->GetInt("Coin", -1), reader->GetInt("IS_UNLOCK_SKINHat" + hat->ID, 0));
  };
  EXPECT_FALSE(store->BuyWithCoins(hat));
  // A refused purchase leaves coins, ownership and selection as they were.
  EXPECT_EQ(store->Coin(), 100);
  EXPECT_FALSE(hat->IsUnlocked());
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Hat), "H0");

  // 160 - 150 leaves 10, the balance expected both in memory and on disk.
  store->SetCoin(160);
  ASSERT_TRUE(store->BuyWithCoins(hat));
  EXPECT_EQ(store->Coin(), 10);
  // Buying also equips the item, with no separate call to Equip.
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Hat), hat->ID);
  EXPECT_EQ(onDisk(), std::make_pair(10, 1)) << "both on disk without waiting for the app to quit";
}

}  // namespace
