/*
 * Checks coroutine sequences and delayed calls owned by components: when they resume, which clock
 * they follow and what ends them. A host component logs its progress around each wait, and the
 * tests step frames and compare the log. Time moves only by the steps given to the world, real
 * time included, so no test has to sleep.
 */
#include <vector>

#include "test_world.h"

namespace {
struct Host : Component {
  std::vector<std::string> log;
  Sequence Waits(bool realTime) {
    log.push_back("begin");
    if (realTime)
      co_await WaitForSecondsRealtime(0.5f);
    else
      co_await WaitForSeconds(0.5f);
    log.push_back("after");
  }
  Sequence Child() {
    co_await NextFrame();
    log.push_back("child");
  }
  Sequence Parent() {
    auto child = Child();
    co_await child;
    log.push_back("parent");
  }
};

using Sequences = WorldTest;

struct TimeCase {
  bool realTime;
  float scale;
  bool expectDone;
};

TEST_F(Sequences, GameTimeWaitsStopAtScaleZeroRealTimeGoesOn) {
  // The wait is 0.5 s and 40 frames give 0.66 s, so only the game time wait at scale 0 stays
  // unfinished.
  for (TimeCase c : {TimeCase{false, 1, true}, TimeCase{false, 0, false}, TimeCase{true, 0, true}}) {
    ResetWorld();
    auto* h = GetWorld().CreateObject("h")->AddComponent<Host>();
    h->StartSequence(h->Waits(c.realTime));
    EXPECT_EQ(h->log, std::vector<std::string>{"begin"});  // runs to its first wait at once
    Time::SetTimeScale(c.scale);
    Frames(40);  // 0.66 s of real time
    Time::SetTimeScale(1);
    EXPECT_EQ(h->log.size() == 2, c.expectDone) << "realTime=" << c.realTime << " scale=" << c.scale;
  }
}

TEST_F(Sequences, DelayedCallsFollowTheirClock) {
  auto* h = GetWorld().CreateObject("h")->AddComponent<Host>();
  int game = 0, real = 0;
  h->Invoke([&] { ++game; }, 0.25f);
  // The third argument selects real time, so this call fires while the scale is still 0.
  h->Invoke([&] { ++real; }, 0.25f, true);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  Time::SetTimeScale(1);
  Frames(30);
  EXPECT_EQ(game, 1);
  // A delayed call fires once; another half second does not repeat it.
  EXPECT_EQ(real, 1);
}

TEST_F(Sequences, StopAndDeactivationEndSequencesAtTheirNextResumption) {
  auto* h = GetWorld().CreateObject("h")->AddComponent<Host>();
  SequenceHandle s = h->StartSequence(h->Waits(false));
  h->StopSequence(s);
  h->StartSequence(h->Waits(false));
  h->gameObject->SetActive(false);
  h->gameObject->SetActive(true);
  Frames(60);
  // Both sequences logged their first entry on starting; neither logs "after", and reactivating
  // the object does not revive the second.
  EXPECT_EQ(h->log, (std::vector<std::string>{"begin", "begin"}));
}

TEST_F(Sequences, CancelInvokeDropsPendingCalls) {
  auto* h = GetWorld().CreateObject("h")->AddComponent<Host>();
  int n = 0;
  h->Invoke([&] { ++n; }, 0.1f);
  h->CancelInvoke();
  Frames(20);
  EXPECT_EQ(n, 0);
}

TEST_F(Sequences, NestedSequenceRunsToItsEndBeforeTheParentGoesOn) {
  auto* h = GetWorld().CreateObject("h")->AddComponent<Host>();
  h->StartSequence(h->Parent());
  EXPECT_TRUE(h->log.empty());
  Frames(1);
  // The child's end and the parent's continuation fall in the same frame, with no extra frame
  // between them.
  EXPECT_EQ(h->log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(Sequences, DestroyedOwnerNeverResumes) {
  auto* h = GetWorld().CreateObject("h")->AddComponent<Host>();
  h->StartSequence(h->Waits(false));
  GetWorld().Destroy(h->gameObject);
  Frames(60);  // would crash or write into freed memory if it resumed
  SUCCEED();
}
}  // namespace

namespace {
// Counts its own destruction. As a local of a coroutine it lives in the coroutine's frame, so the
// count rises when that frame is destroyed.
struct Canary {
  int* destroyed;
  ~Canary() { ++*destroyed; }
};
class Waiter : public Component {};
Sequence WaitForever(int* destroyed) {
  Canary canary{destroyed};
  co_await WaitUntil([] { return false; });
}
}  // namespace

// A sequence still waiting when the world goes is destroyed with it (its locals run down).
TEST(SequenceLifetime, WaitingSequencesAreDestroyedWithTheWorld) {
  // This test does not use the world fixture, so it resets the world itself, before and after.
  ResetWorld();
  int destroyed = 0;
  GetWorld().CreateObject("Waiter")->AddComponent<Waiter>()->StartSequence(WaitForever(&destroyed));
  GetWorld().Step(1.0f / 60);
  EXPECT_EQ(destroyed, 0);
  // The reset must come while the local counter still exists, because the sequence holds a pointer
  // to it.
  ResetWorld();
  EXPECT_EQ(destroyed, 1);
}
