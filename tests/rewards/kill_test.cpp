// A game killed during a grant: the reward and its claimed flag reach the disk together or not at
// all, so a kill never pays twice and never loses a claim. Each grant runs in a child process that
// kills itself with SIGKILL (no destructor, no save on the way out) at the chosen moment.
#include <csignal>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/data/DataAssets.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/rewards/RewardsVesmar.h"
#include "progression/store/DataManagerVesmar.h"

namespace {
enum class KillAt { DuringTheGrant, AfterTheGrant };

class GrantKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    path = std::filesystem::temp_directory_path() /
           ("hideout-kill-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    std::filesystem::remove(path);
  }
  void TearDown() override {
    SetPreferences(nullptr);
    ResetWorld();
    DataAssets::Clear();
    std::filesystem::remove(path);
  }

  // The store of a game run on the progress file, with the calendar and the quests loaded.
  DataManagerVesmar* Game() {
    SetPreferences(CreateSqlitePreferences(path.string()));
    ResetWorld();
    DataAssets::Clear();
    GameObject* go = GetWorld().CreateObject("DataManager");
    go->SetActive(false);
    auto* store = go->AddComponent<DataManagerVesmar>();
    store->defaultCoin = 200;
    store->authoredPaths.dailyRewardDatas = "Data/DailyRewardData";
    go->SetActive(true);
    store->dailyQuestDatas = DataAssets::Load<ListDailyQuestDataVesmar>("Data/ListDailyQuestData");
    return store;
  }
  DailyQuestDataVesmar* Quest(DataManagerVesmar* store) { return store->DailyQuestDatas()->Datas[0]; }

  // Runs `grant` in a child game that is killed during it (from the coin change it raises) or
  // right after it; the parent then reads the file as the next start would.
  void RunKilled(KillAt when, const std::function<void(DataManagerVesmar*)>& grant) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DataManagerVesmar* store = Game();
      if (when == KillAt::DuringTheGrant) store->OnCoinChange.Add([] { std::raise(SIGKILL); });
      grant(store);
      std::raise(SIGKILL);
      _exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended otherwise: " << status;
  }

  std::filesystem::path path;
};

TEST_F(GrantKillTest, ADailyRewardKilledMidGrantIsNeitherPaidNorClaimed) {
  DataManagerVesmar* store = Game();
  store->SetCurrentDailyRewardDay(1);
  ASSERT_TRUE(Preferences().Save());
  SetPreferences(nullptr);

  RunKilled(KillAt::DuringTheGrant, [](DataManagerVesmar* s) { RewardsVesmar::ClaimEarliestDailyReward(*s); });
  store = Game();
  EXPECT_FALSE(store->IsClaimedRewardAt(0));
  EXPECT_EQ(store->Coin(), 200);
  SetPreferences(nullptr);

  RunKilled(KillAt::AfterTheGrant, [](DataManagerVesmar* s) { RewardsVesmar::ClaimEarliestDailyReward(*s); });
  store = Game();
  EXPECT_TRUE(store->IsClaimedRewardAt(0));
  EXPECT_EQ(store->Coin(), 300);
  EXPECT_EQ(RewardsVesmar::ClaimEarliestDailyReward(*store), -1);  // the next start pays nothing more
  EXPECT_EQ(store->Coin(), 300);
}

TEST_F(GrantKillTest, AQuestClaimKilledMidGrantCanBeClaimedOnceLater) {
  DataManagerVesmar* store = Game();
  DailyQuestDataVesmar* quest = Quest(store);
  quest->SetProgress(quest->TotalProgress);
  ASSERT_TRUE(Preferences().Save());
  SetPreferences(nullptr);

  RunKilled(KillAt::DuringTheGrant, [this](DataManagerVesmar* s) { Quest(s)->Claim(); });
  store = Game();
  quest = Quest(store);
  EXPECT_FALSE(quest->IsClaimed());
  EXPECT_EQ(store->Coin(), 200);
  SetPreferences(nullptr);

  RunKilled(KillAt::AfterTheGrant, [this](DataManagerVesmar* s) { Quest(s)->Claim(); });
  store = Game();
  quest = Quest(store);
  EXPECT_TRUE(quest->IsClaimed());
  EXPECT_EQ(store->Coin(), 200 + quest->CoinReward);
  EXPECT_FALSE(quest->Claim());
  EXPECT_EQ(store->Coin(), 200 + quest->CoinReward);
}
}  // namespace
