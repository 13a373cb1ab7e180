// The in-match screen, headless, from its real template: skill rings, read-outs, arrows, team
// counts, ally labels and the tutorial freeze, driven by the events a match raises and by
// synthetic touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/gui/GamePlayGUIVesmar.h"
#include "match/gui/BossHPBarVesmar.h"
#include "match/gui/GameStatusBarVesmar.h"
#include "match/gui/HintHandControllerVesmar.h"
#include "match/gui/StartGameCountDownVesmar.h"
#include "match/gui/TargetArrowControllerVesmar.h"
#include "match/gui/TutorialHoleControllerVesmar.h"
#include "match/gui/SkillCallerVesmar.h"
#include "match/input/DragControllerVesmar.h"
#include "match/input/NewJoystickControllerVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "characters/base/CharacterVesmar.h"
#include "platform/preferences.h"
#include "progression/store/DataManagerVesmar.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progression/data/WeaponDataVesmar.h"

namespace {
// Frames lays the widget tree out at this size with the whole screen as its safe area, so the
// points that Tap and the hole test work out are in the same space as the touches.
const Vector2 SCREEN{1280, 720};

// Holds one real screen, built afresh from its template for each test. No match is started: a test
// opens the screen with OpenNewMatch, raises the events that a match would raise, and lets time
// pass through Frames or Seconds.
class HudTest : public ::testing::Test {
 protected:
  // The time scale and the event system are global, so both are put back before the screen is
  // made. A failed ASSERT here keeps the test body from running with a null `gui`. The weapon's 12
  // rounds are what the read-out test later sees as "12/12".
  void SetUp() override {
    ResetWorld();
    EventSystem::Reset();
    Time::SetTimeScale(1);
    GameObject* go = GetWorld().Instantiate(Prefab{"GUI/GamePlayGUI"});
    ASSERT_NE(go, nullptr);
    gui = go->GetComponent<GamePlayGUIVesmar>();
    ASSERT_NE(gui, nullptr);
    weapon.BulletNum = 12;
    weapon.ReloadTime = 2;
  }
  // Some tests stop game time; left at 0 the scale would hold up whatever runs next. The screen
  // was given a pointer to `weapon`, so the world is cleared here, while the fixture's members are
  // still alive.
  void TearDown() override {
    Time::SetTimeScale(1);
    ResetWorld();
  }
  // The parameters go to Open as a list without names, so their order and exact types are the
  // contract with the screen. The 3 is the objective's target, which shows up as "0/3".
  void OpenNewMatch(TeamNextBot team = TeamNextBot::Hider, MissionTypeVesmar mission = MissionTypeVesmar::KillAll,
                    std::vector<std::string> names = {"Ana", "Bo"}) {
    gui->Open({GUIParam(true), GUIParam(std::vector<CharacterVesmar*>{}), GUIParam(std::vector<CharacterVesmar*>{}),
               GUIParam(team), GUIParam(&weapon), GUIParam(int32_t{100}), GUIParam(GameplayModeNextbot::Normal),
               GUIParam(mission), GUIParam(int32_t{3}), GUIParam(names)});
    // One frame lays the tree out, so that a following Tap reads a real position from its widget.
    Frames(1);
  }
  // Frames of 1/60 s with the widget tree laid out and the frame's touches sent through it.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      UserInterface::BeginFrame(input, SCREEN, Rect{0, 0, SCREEN.x, SCREEN.y});
      GetWorld().Step(1.0f / 60);
      // The input moves on only after the screen and the world have had this frame, so a touch
      // that Tap makes just before Frames(1) is still seen by that frame.
      input.BeginFrame();
    }
  }
  // Rounds to the nearest whole frame, since a float product may fall just short of one: 2.1 s
  // gives 126 frames, 0.3 s gives 18.
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  // Touches the widget's local origin. Press and release go into separate frames so that the tree
  // sees both; a tap therefore takes 2 frames, or 1/30 s, of the time being measured.
  void Tap(Component* widget) {
    Vector2 at = widget->gameObject->GetComponent<RectTransform>()->LocalToScreen({0, 0});
    input.TouchDown(5, at);
    Frames(1);
    input.TouchUp(5, at);
    Frames(1);
  }
  Text* TextAt(const char* path) { return gui->transform->Find(path)->gameObject->GetComponent<Text>(); }

  GamePlayGUIVesmar* gui = nullptr;
  WeaponDataVesmar weapon;
  InputState input;
};
}  // namespace

TEST_F(HudTest, ScanButtonTurnsScanOnForItsTimeAndLocksForItsCooldown) {
  OpenNewMatch();
  std::vector<bool> scans;
  auto id = GamePlayControllerVesmar::TurnOnOffScan.Add([&](bool on) { scans.push_back(on); });
  SkillCallerVesmar* scan = gui->scanSkillCaller;
  // Replaces the screen's own predicate, which would refuse the press because no match is running.
  scan->CanUse([] { return true; });
  scan->useAds = false;

  Tap(scan);
  ASSERT_EQ(scans, std::vector<bool>{true});
  EXPECT_TRUE(scan->IsReloading);
  Tap(scan);  // locked while the ring runs
  EXPECT_EQ(scans.size(), 1u);

  // With the frames of the two taps this stops a little after 29.5 s, still inside the 30 s ring;
  // the next second carries it past the end. The second, refused tap must not have started the 30
  // s again.
  Seconds(29.5f);
  EXPECT_TRUE(scan->IsReloading);
  Seconds(1);
  EXPECT_EQ(scans, (std::vector<bool>{true, false}));
  EXPECT_FALSE(scan->IsReloading);
  EXPECT_FALSE(scan->reloadGroup->ActiveSelf());
  // The event is static while its handler refers to the local `scans`, so the handler has to come
  // off before the test returns.
  GamePlayControllerVesmar::TurnOnOffScan.Remove(id);
}

// Keeps the predicates the screen set for itself, where other tests replace them through CanUse. A
// refused press must start neither a ring nor a scan.
TEST_F(HudTest, SkillsAreRefusedWhileThePlayerCannotAct) {
  OpenNewMatch();
  std::vector<bool> scans;
  auto id = GamePlayControllerVesmar::TurnOnOffScan.Add([&](bool on) { scans.push_back(on); });
  for (SkillCallerVesmar* s : {gui->scanSkillCaller, gui->invisibleSkillCaller, gui->speedSkillCaller,
                               gui->addBulletSkillCaller, gui->reloadSkillCaller}) {
    s->useAds = false;
    Tap(s);  // no match runs: the screen's own predicates say no
    EXPECT_FALSE(s->IsReloading) << s->gameObject->name;
  }
  EXPECT_TRUE(scans.empty());
  GamePlayControllerVesmar::TurnOnOffScan.Remove(id);
}

// Every skill button, pressed when allowed: its ring locks it for its cooldown, then frees it.
TEST_F(HudTest, EachSkillButtonLocksForItsCooldown) {
  OpenNewMatch();
  struct Case {
    SkillCallerVesmar* button;
    float cooldown;  // <= 0: no ring
  } cases[] = {{gui->scanSkillCaller, 30},
               {gui->invisibleSkillCaller, 60},
               {gui->speedSkillCaller, 60},
               {gui->addBulletSkillCaller, -1}};
  // The buttons are timed one after another, each waiting half a second past its cooldown: 30.5 +
  // 60.5 + 60.5 = 151.5 s, or about 9090 simulated frames.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->gameObject->name);
    c.button->CanUse([] { return true; });
    c.button->useAds = false;
    Tap(c.button);
    EXPECT_EQ(c.button->IsReloading, c.cooldown > 0);
    if (c.cooldown <= 0) continue;
    // Looks half a second before and half a second after the end, which leaves ample room for the
    // 1/30 s the tap took.
    Seconds(c.cooldown - 0.5f);
    EXPECT_TRUE(c.button->IsReloading);
    Seconds(1);
    EXPECT_FALSE(c.button->IsReloading);
  }
}

TEST_F(HudTest, EffectEndsOnRealTimeWhileTheRingWaitsOnGameTime) {
  OpenNewMatch();
  int ended = 0, cooled = 0;
  SkillCallerVesmar* s = gui->speedSkillCaller;
  // Gives the button 2 s for both of its times and replaces its callbacks, so the two counters
  // show which clock each time follows.
  s->SetUp(2, 2, "test").OnUse([] {}).OnEnd([&] { ++ended; }).OnCooledDown([&] { ++cooled; }).CanUse([] { return true; });
  s->useAds = false;
  // Used directly and not by a tap: no frame passes before the freeze, so the ring still has its
  // full 2 s when time stops.
  s->Use();
  Time::SetTimeScale(0);
  Seconds(3);
  EXPECT_EQ(ended, 1) << "the effect ends on real time";
  EXPECT_EQ(cooled, 0) << "the ring holds while paused";
  Time::SetTimeScale(1);
  // 126 frames against the 120 that the ring needs. Had the 3 paused seconds counted, it would
  // have cooled down before this.
  Seconds(2.1f);
  EXPECT_EQ(cooled, 1);
}

// The player's events are static, so they can be raised without a player. The text shows whole
// numbers while the bar keeps the fraction: 37.4 of 100 reads "37" but fills 0.374.
TEST_F(HudTest, ReadOutsFollowThePlayersEvents) {
  OpenNewMatch();
  EXPECT_EQ(gui->bulletText->GetText(), "12/12");
  EXPECT_EQ(gui->missionText->GetText(), "Defeat all to win");
  PlayerVesmar::OnBulletChange.Invoke(5, 12);
  EXPECT_EQ(gui->bulletText->GetText(), "5/12");
  EXPECT_NEAR(gui->bulletBarFill->fillAmount, 5.0f / 12, 1e-4);
  PlayerVesmar::OnHPChange.Invoke(37.4f, 100);
  EXPECT_EQ(gui->hpText->GetText(), "37");
  EXPECT_NEAR(gui->hpBarFill->fillAmount, 0.374f, 1e-4);
  PlayerVesmar::UpdateJumpButton.Invoke(0.25f);
  EXPECT_NEAR(gui->jumpFill->fillAmount, 0.25f, 1e-4);
}

TEST_F(HudTest, ReloadRingAndFakeRing) {
  OpenNewMatch();
  PlayerVesmar::OnReload.Invoke(2.0f);
  EXPECT_TRUE(gui->reloadSkillCaller->IsReloading);
  EXPECT_TRUE(gui->fakeReloadSkillCaller->gameObject->ActiveSelf());
  // Half of the 2 s reload, so the ring stands at 0.5; the tolerance of 0.05 is worth 6 frames.
  // The next 1.1 s pass the end at 2.1 s in all.
  Seconds(1);
  EXPECT_NEAR(gui->reloadSkillCaller->reloadProgress->fillAmount, 0.5f, 0.05f);
  Seconds(1.1f);
  EXPECT_FALSE(gui->reloadSkillCaller->IsReloading);
  EXPECT_FALSE(gui->fakeReloadSkillCaller->gameObject->ActiveSelf());

  // Started anew so that there is a running ring to cancel. No frame is stepped after StopReload,
  // so both rings must go within the event itself.
  PlayerVesmar::OnReload.Invoke(2.0f);
  PlayerVesmar::StopReload.Invoke();  // a pick-up cancels the reload
  EXPECT_FALSE(gui->reloadSkillCaller->IsReloading);
  EXPECT_FALSE(gui->fakeReloadSkillCaller->gameObject->ActiveSelf());
}

TEST_F(HudTest, ObjectiveLineAndCounter) {
  struct Case {
    MissionTypeVesmar mission;
    const char* line;
    bool counter;
  } cases[] = {{MissionTypeVesmar::KillAll, "Defeat all to win", false},
               {MissionTypeVesmar::CollectObject, "Collect All Item", true},
               {MissionTypeVesmar::PlaceObject, "Place All Object", true}};
  for (const Case& c : cases) {
    // The same screen serves every case, so it is closed before it opens with the next objective.
    // That also shows that the counter appears and disappears with the objective and does not
    // linger.
    gui->Close();
    OpenNewMatch(TeamNextBot::Hider, c.mission);
    EXPECT_EQ(gui->missionText->GetText(), c.line);
    EXPECT_EQ(gui->extraMissionText->gameObject->ActiveSelf(), c.counter);
    if (c.counter) {
      EXPECT_EQ(gui->extraMissionText->GetText(), "0/3");
    }
  }
  // The last case left the counter on show, so this changes the visible "0/3" in place.
  gui->UpdateMissionText(2, 3);
  EXPECT_EQ(gui->extraMissionText->GetText(), "2/3");
}

TEST_F(HudTest, SeekerHidesTheHiderControls) {
  OpenNewMatch(TeamNextBot::Seeker);
  EXPECT_FALSE(gui->bulletGroup->ActiveSelf());
  EXPECT_FALSE(gui->hunterExtraGroup->ActiveSelf());
  WeaponDataVesmar bat;
  bat.IsMeele = true;
  // Switches the open Seeker screen over to a Hider with a melee weapon. The extra group has to be
  // turned on by this call, while the bullet group, hidden already, must not be.
  gui->SetButtonDisplay(TeamNextBot::Hider, &bat);
  EXPECT_TRUE(gui->hunterExtraGroup->ActiveSelf());
  EXPECT_FALSE(gui->bulletGroup->ActiveSelf()) << "a melee weapon has no magazine";
}

TEST_F(HudTest, TeamCountsFollowRemovals) {
  OpenNewMatch();
  // The status bar is given null characters because only the lengths of the lists count here: 4
  // hiders and 3 seekers.
  std::vector<CharacterVesmar*> hiders(4, nullptr), seekers(3, nullptr);
  gui->statusBar->SetUp(hiders, seekers);
  EXPECT_EQ(gui->statusBar->numOfHiderText->GetText(), "4");
  EXPECT_EQ(gui->statusBar->numOfSeekerText->GetText(), "3");
  // The bar is the hiders' share of everyone left: 4 / 7, or about 0.571. After one loss on each
  // side it is 3 / 5 = 0.6, which is checked 18 frames later, while the numbers must change at
  // once.
  EXPECT_NEAR(gui->statusBar->progressBar->fillAmount, 4.0f / 7, 1e-3);
  gui->statusBar->UpdateCharacterNum(nullptr, TeamNextBot::Seeker, -1);
  gui->statusBar->UpdateCharacterNum(nullptr, TeamNextBot::Hider, -1);
  EXPECT_EQ(gui->statusBar->numOfSeekerText->GetText(), "2");
  EXPECT_EQ(gui->statusBar->numOfHiderText->GetText(), "3");
  Seconds(0.3f);
  EXPECT_NEAR(gui->statusBar->progressBar->fillAmount, 3.0f / 5, 1e-3);
}

TEST_F(HudTest, AllyLabelsShowTheNamesAndTurnToTheFallenColour) {
  OpenNewMatch(TeamNextBot::Hider, MissionTypeVesmar::KillAll, {"Ana", "Bo", "Cy"});
  // Three names against at least four labels, so the label at index 3 has no ally and must be
  // hidden.
  ASSERT_GE(gui->botNameText.size(), 4u);
  EXPECT_EQ(gui->botNameText[1]->GetText(), "Bo");
  EXPECT_EQ(gui->botNameText[1]->GetColor(), gui->aliveColor);
  EXPECT_FALSE(gui->botNameText[3]->gameObject->ActiveSelf());

  GameObject* go = GetWorld().Instantiate(Prefab{"Templates/Bots/BotHider"});
  ASSERT_NE(go, nullptr);
  auto* bot = go->GetComponent<CharacterVesmar>();
  ASSERT_NE(bot, nullptr);
  // Ties the bot to the label with the same index, here "Bo". The team is sent apart from the bot,
  // so the same bot can be reported first as a seeker and then as a hider.
  bot->SetCreateIndex(1);
  GameCharactersControllerVesmar::UpdateCharacterNum.Invoke(bot, TeamNextBot::Seeker, -1);
  EXPECT_EQ(gui->botNameText[1]->GetColor(), gui->aliveColor) << "a fallen seeker is no ally";
  GameCharactersControllerVesmar::UpdateCharacterNum.Invoke(bot, TeamNextBot::Hider, -1);
  EXPECT_EQ(gui->botNameText[1]->GetColor(), gui->dieColor);
  EXPECT_EQ(gui->botNameText[0]->GetColor(), gui->aliveColor);
}

// Arrows: shown for opponents to the side (45 to 135 degrees either way), hidden for those in view.
TEST_F(HudTest, ArrowTurnsToItsTargetOrHides) {
  gui->gameObject->SetActive(true);
  TargetArrowControllerVesmar* arrow = gui->GetNewTargetArrow();
  ASSERT_NE(arrow, nullptr);
  struct Case {
    float angle;
    bool shown;
  } cases[] = {{-60, true}, {0, false}, {20, false}, {90, true}, {160, false}, {135, true}, {-45, true}};
  for (const Case& c : cases) {
    // Hidden before each case so that a shown angle always counts as newly shown and is taken at
    // once. Both limits belong to the shown range: 135 and -45 show the arrow, 20 and 160 do not.
    arrow->targetArrow->gameObject->SetActive(false);
    arrow->UpdateTargetAngle(c.angle);
    EXPECT_EQ(arrow->targetArrow->gameObject->ActiveSelf(), c.shown) << c.angle;
    if (c.shown) {
      EXPECT_NEAR(arrow->CurrentAngle(), c.angle, 0.01f) << "a newly shown arrow turns there at once";
    }
  }
  // Hidden once more so that 60 is taken at once; only the step on to 120 is then a turn, caught
  // partway after one frame and within 0.6 degrees after a second.
  arrow->targetArrow->gameObject->SetActive(false);
  arrow->UpdateTargetAngle(60);
  arrow->UpdateTargetAngle(120);
  Frames(1);
  EXPECT_GT(arrow->CurrentAngle(), 60);
  EXPECT_LT(arrow->CurrentAngle(), 120) << "a shown arrow turns over the following frames";
  Seconds(1);
  EXPECT_NEAR(arrow->CurrentAngle(), 120, 0.6f);
}

// Each target keeps its arrow from frame to frame, whatever its place in the list; an arrow whose
// target left the list is let go, and a new target takes a free arrow.
TEST_F(HudTest, ArrowsStayWithTheirTargets) {
  gui->gameObject->SetActive(true);
  std::vector<CharacterVesmar*> bots;
  for (int i = 0; i < 4; ++i) {
    GameObject* go = GetWorld().Instantiate(Prefab{"Templates/Bots/BotHider"});
    ASSERT_NE(go, nullptr);
    bots.push_back(go->GetComponent<CharacterVesmar>());
    ASSERT_NE(bots.back(), nullptr);
  }
  // Finds a target's arrow by id. IsActive is tested too, because an arrow that was let go no
  // longer counts, whatever id it still carries. A second match fails the test.
  auto arrowOf = [&](CharacterVesmar* bot) -> TargetArrowControllerVesmar* {
    TargetArrowControllerVesmar* found = nullptr;
    for (auto* a : gui->targetArrows)
      if (a->IsActive && a->targetId == bot->GetID()) {
        EXPECT_EQ(found, nullptr) << "one arrow a target";
        found = a;
      }
    return found;
  };
  auto active = [&] {
    return std::count_if(gui->targetArrows.begin(), gui->targetArrows.end(), [](auto* a) { return a->IsActive; });
  };
  gui->UpdateArrowTarget({bots[0], bots[1], bots[2]}, {90, 90, 90});
  TargetArrowControllerVesmar* first = arrowOf(bots[0]);
  TargetArrowControllerVesmar* third = arrowOf(bots[2]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  ASSERT_NE(arrowOf(bots[1]), nullptr);
  EXPECT_EQ(active(), 3);

  // The list is reordered on purpose: bots[3] now stands where bots[0] stood, so arrows handed out
  // by index would change owner. bots[1] is gone and the null entry takes no arrow, which leaves
  // three active.
  gui->UpdateArrowTarget({bots[3], bots[2], nullptr, bots[0]}, {90, 90, 90, 90});
  EXPECT_EQ(arrowOf(bots[0]), first);
  EXPECT_EQ(arrowOf(bots[2]), third);
  EXPECT_EQ(arrowOf(bots[1]), nullptr);
  ASSERT_NE(arrowOf(bots[3]), nullptr);
  EXPECT_EQ(active(), 3);
}

TEST_F(HudTest, MoreOpponentsThanArrowsGrowsTheList) {
  const size_t before = gui->targetArrows.size();
  std::vector<TargetArrowControllerVesmar*> taken;
  // Takes every arrow and two more without giving one back. The list must grow by exactly two, and
  // the last arrow must not be the first one handed out again.
  for (size_t i = 0; i < before + 2; ++i) taken.push_back(gui->GetNewTargetArrow());
  for (auto* a : taken) ASSERT_NE(a, nullptr);
  EXPECT_EQ(gui->targetArrows.size(), before + 2);
  EXPECT_NE(taken.back(), taken.front());
}

TEST_F(HudTest, TutorialFreezesAfterASecondAndResumesOnInput) {
  SetPreferences(CreateMemoryPreferences());  // a first run: the tutorial flag is set
  // The store has to exist before the match opens, and the preferences before the store, for the
  // screen to find the first-run flag.
  GetWorld().CreateObject("Store")->AddComponent<DataManagerVesmar>();
  ASSERT_TRUE(DataManagerVesmar::Ins()->IsTutorial());
  OpenNewMatch();
  DragControllerVesmar::OnChangeInput.Invoke({0, 0});  // input before the overlay shows changes nothing
  // 54 frames on top of the one in OpenNewMatch make 55, short of the 60 in a second; the next 12
  // bring it to 67.
  Seconds(0.9f);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(gui->tutorialGroup->ActiveSelf());
  Seconds(0.2f);
  EXPECT_EQ(Time::TimeScale(), 0) << "the game freezes one second in";
  EXPECT_TRUE(gui->tutorialGroup->ActiveSelf());
  EXPECT_TRUE(gui->tutorialHunterGroup->ActiveSelf());
  // No frame is stepped after this, so the event itself must restore the time scale and hide the
  // overlay.
  NewJoystickControllerVesmar::OnChangeInput.Invoke({1, 0});
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(gui->tutorialGroup->ActiveSelf());
  SetPreferences(nullptr);
}

// The hole takes touches only outside itself, so the controls under it stay in reach.
TEST_F(HudTest, TutorialHolePassesTouchesInsideIt) {
  auto* hole = gui->transform->Find("SafeArea/Tutorial/Hole")->gameObject->GetComponent<TutorialHoleControllerVesmar>();
  ASSERT_NE(hole, nullptr);
  gui->gameObject->SetActive(true);
  gui->tutorialGroup->SetActive(true);
  // The hole's rectangle gets its place on the screen from this layout; LocalToScreen below
  // depends on it.
  Frames(1);
  Vector2 inside = hole->Rect()->LocalToScreen({0, 200});
  Vector2 above(SCREEN.x / 2, SCREEN.y - 20);
  EXPECT_FALSE(hole->Raycast(inside));
  EXPECT_TRUE(hole->Raycast(above));
  // An inactive hole lets nothing through: the point that passed a moment ago is now taken too.
  hole->isActive = false;
  EXPECT_TRUE(hole->Raycast(inside));
}
