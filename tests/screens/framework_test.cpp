// The screen framework: loading screens once by name, the log lines and events of opening, the
// open/close protocol with and without an animation, and sliding (interrupted, paused).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/ui_rect.h"
#include "platform/virtual_camera.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUIParams.h"
#include "screens/framework/SlideAnim.h"
#include "services/LogEventManager.h"
#include "tests/core/test_world.h"

// A screen that writes down when its Open runs and how many analytics events were raised by then.
class RecordingGUI : public BaseGUI {
 public:
  // The base Open runs first and the count is taken after it returns, which is still before
  // ShowGUI gets control back. An event counted here was therefore raised before or during Open,
  // and one sent after it is not.
  void Open(const GUIParams& initParams, std::function<void()> finish) override {
    BaseGUI::Open(initParams, std::move(finish));
    opens.push_back(LogEventManager::Ins() ? LogEventManager::Ins()->HeldEvents().size() : 0);
    lastParams = initParams;
  }
  std::vector<size_t> opens;  // events raised before each Open
  GUIParams lastParams;
};
// Registration lets the JSON templates below name this type, and passing on the base fields lets
// them set "anim".
HIDEOUT_COMPONENT(RecordingGUI) { BaseGUI::RegisterFields(type); }

namespace {
// No "anim" is given, so this screen opens and closes at once. The sort order of 3 is read back by
// the canvas test.
const char* kPlainScreen = R"({
  "name": "TestGUI", "active": false,
  "components": [ { "type": "RecordingGUI" }, { "type": "Canvas", "sortOrder": 3 } ]
})";

// A screen whose content slides in from the left and out to the right in 0.5 s.
const char* kSlidingScreen = R"({
  "name": "SlideGUI", "active": false,
  "components": [
    { "type": "RecordingGUI", "anim": {"ref": "."} },
    { "type": "Canvas" },
    { "type": "SlideAnim", "rootMotion": {"ref": "Content"}, "openDirection": 0, "closeDirection": 1,
      "openEase": "Linear", "closeEase": "Linear", "timeMove": 0.5 }
  ],
  "children": [
    { "name": "Content", "components": [ { "type": "RectTransform", "anchoredPosition": [10, 20], "sizeDelta": [400, 300] } ] }
  ]
})";

// A screen animated by the base GUIAnim, which never completes.
const char* kStuckScreen = R"({
  "name": "StuckGUI", "active": false,
  "components": [ { "type": "RecordingGUI", "anim": {"ref": "."} }, { "type": "Canvas" }, { "type": "GUIAnim" } ]
})";

// Gives each test a controller, three screen templates on disk and a record of log lines. Most
// tests run one frame before anything else, because the controller's first frame closes every
// screen loaded by then.
class ScreenFrameworkTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Time::Reset();
    UiScreen::Reset();
    // The controller finds a template by screen name, so the file name must match the name passed
    // to ShowGUI or GetGUI.
    Write("GUI/TestGUI.json", kPlainScreen);
    Write("GUI/SlideGUI.json", kSlidingScreen);
    Write("GUI/StuckGUI.json", kStuckScreen);
    Log::SetSink([this](LogLevel level, const std::string& line) {
      lines.push_back(line);
      // Errors go into both lists, so a test can check the order of all lines or just that nothing
      // failed.
      if (level == LogLevel::Error) errors.push_back(line);
    });
    // No remote configuration: analytics events stay held, so the test can read them.
    GetWorld().CreateObject("Analytics")->AddComponent<LogEventManager>();
    controller = GetWorld().CreateObject("GUIController")->AddComponent<GUIController>();
  }
  void TearDown() override {
    // The sink writes into this fixture's lists and must be gone before they are destroyed.
    Log::SetSink(nullptr);
    // One test stops game time; putting the scale back here covers it even when an assertion ends
    // that test early.
    Time::SetTimeScale(1);
    WorldTest::TearDown();
  }
  std::vector<std::string> HeldEventNames() const {
    std::vector<std::string> out;
    for (auto& e : LogEventManager::Ins()->HeldEvents()) out.push_back(e.name);
    return out;
  }
  std::vector<std::string> GuiLines() const {
    std::vector<std::string> out;
    // rfind with position 0 matches only at the start of the line, so a line that merely mentions
    // the tag further on is left out.
    for (auto& l : lines)
      if (l.rfind("[GuiController]", 0) == 0) out.push_back(l);
    return out;
  }
  // Works only for a screen whose template has a child named "Content", here SlideGUI; the result
  // of Find is used unchecked.
  RectTransform* Content(BaseGUI* gui) { return gui->transform->Find("Content")->gameObject->GetComponent<RectTransform>(); }

  GUIController* controller = nullptr;
  std::vector<std::string> lines, errors;
};

TEST_F(ScreenFrameworkTest, FirstShowLoadsTheTemplateOnceAndLogsInOrder) {
  Frames(1);  // the controller's first frame
  controller->ShowGUI("TestGUI");
  BaseGUI* first = controller->GetGUI("TestGUI");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject->name, "TestGUI");
  EXPECT_EQ(first->transform->Parent(), controller->transform);
  EXPECT_TRUE(first->gameObject->ActiveSelf());
  EXPECT_EQ(GuiLines(), (std::vector<std::string>{"[GuiController] Instantiate GUI: TestGUI",
                                                  "[GuiController] Open gui: TestGUI"}));
  // The event name is built from the screen name in lower case.
  EXPECT_EQ(HeldEventNames(), (std::vector<std::string>{"openui_testgui"}));

  lines.clear();
  controller->HideGUI("TestGUI");
  controller->ShowGUI("TestGUI");
  // The same pointer and a single list entry show that hiding keeps the loaded screen for the next
  // show.
  EXPECT_EQ(controller->GetGUI("TestGUI"), first);
  EXPECT_EQ(controller->listGuis.size(), 1u);
  EXPECT_EQ(GuiLines(), (std::vector<std::string>{"[GuiController] Open gui: TestGUI"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ScreenFrameworkTest, TheTwoShowFormsSendTheirEventOnOppositeSidesOfOpen) {
  Frames(1);
  // Loading through GetGUI neither opens the screen nor raises an event, so the counts below start
  // from zero.
  auto* gui = controller->GetGUI<RecordingGUI>("TestGUI");
  ASSERT_NE(gui, nullptr);
  controller->ShowGUI("TestGUI");  // event first, then Open
  ASSERT_EQ(gui->opens.size(), 1u);
  EXPECT_EQ(gui->opens[0], 1u);

  controller->HideGUI("TestGUI");
  lines.clear();
  controller->ShowGUI("TestGUI", {GUIParam(7), GUIParam("seven")});  // Open first, then the event
  ASSERT_EQ(gui->opens.size(), 2u);
  // Still 1, the event from the first show: this form's own event had not been raised when Open
  // ran. The total of 2 below shows that it followed.
  EXPECT_EQ(gui->opens[1], 1u);
  EXPECT_EQ(HeldEventNames().size(), 2u);
  EXPECT_EQ(GetGUIParam<int>(gui->lastParams, 0, 0), 7);
  EXPECT_EQ(GetGUIParam<std::string>(gui->lastParams, 1, ""), "seven");
  EXPECT_TRUE(GuiLines().empty());  // no "Open gui" line for the form with parameters
}

TEST_F(ScreenFrameworkTest, HidingANeverShownScreenLoadsAndClosesIt) {
  Frames(1);
  controller->HideGUI("TestGUI");
  EXPECT_EQ(GuiLines(), (std::vector<std::string>{"[GuiController] Instantiate GUI: TestGUI"}));
  // The list is read directly because GetGUI would load the screen itself and hide a failure of
  // HideGUI to do so.
  BaseGUI* gui = controller->listGuis.at("TestGUI");
  EXPECT_FALSE(gui->isOpenning);
  EXPECT_FALSE(gui->gameObject->ActiveSelf());
}

TEST_F(ScreenFrameworkTest, UnknownNamesLogOneErrorAndDoNothingElse) {
  Frames(1);
  controller->ShowGUI("NoSuchGUI");
  controller->ShowGUI("NoSuchGUI", {GUIParam(1)});
  controller->HideGUI("NoSuchGUI");
  // Three calls give three errors: a failed load is not remembered, so each later call tries and
  // reports again.
  EXPECT_EQ(errors, (std::vector<std::string>(3, "[GuiController] Not exist GUI: NoSuchGUI")));
  EXPECT_TRUE(controller->listGuis.empty());
  EXPECT_TRUE(HeldEventNames().empty());
  EXPECT_EQ(controller->GetGUI("NoSuchGUI"), nullptr);
}

TEST_F(ScreenFrameworkTest, ATemplateWithoutAScreenComponentIsReportedAndNotKept) {
  Write("GUI/NotAScreen.json", R"({ "name": "NotAScreen", "components": [ { "type": "Canvas" } ] })");
  EXPECT_EQ(controller->GetGUI("NotAScreen"), nullptr);
  // Must stop the test on failure, since the next line reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("GUI/NotAScreen"), std::string::npos);
  EXPECT_TRUE(controller->listGuis.empty());
}

TEST_F(ScreenFrameworkTest, TheFirstFrameClosesScreensLoadedBeforeIt) {
  // Loaded and shown with no frame run yet, which is the case the other tests avoid by calling
  // Frames(1) first.
  BaseGUI* gui = controller->GetGUI("TestGUI");
  controller->ShowGUI("TestGUI");
  ASSERT_TRUE(gui->isOpenning);
  Frames(1);
  EXPECT_FALSE(gui->isOpenning);
  EXPECT_FALSE(gui->gameObject->ActiveSelf());
}

TEST_F(ScreenFrameworkTest, WithoutAnimationFinishRunsBeforeTheObjectChanges) {
  Frames(1);
  BaseGUI* gui = controller->GetGUI("TestGUI");
  bool activeAtOpenFinish = true, activeAtCloseFinish = false;
  int opened = 0, closed = 0;
  // The callback reads the active flag at the moment it runs. It sees false on opening, and true
  // on closing below, because without an animation the object is switched only after finish.
  gui->Open({}, [&] { ++opened; activeAtOpenFinish = gui->gameObject->ActiveSelf(); });
  gui->Open({}, [&] { ++opened; });  // already open: ignored, finish not called
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(activeAtOpenFinish);
  EXPECT_TRUE(gui->gameObject->ActiveSelf());

  gui->Close([&] { ++closed; activeAtCloseFinish = gui->gameObject->ActiveSelf(); });
  EXPECT_TRUE(activeAtCloseFinish);
  EXPECT_FALSE(gui->gameObject->ActiveSelf());
  gui->Close([&] { ++closed; });  // no guard: closing again runs the whole close
  EXPECT_EQ(closed, 2);
  // Open works again after a close.
  gui->Open({}, [&] { ++opened; });
  EXPECT_EQ(opened, 2);
}

TEST_F(ScreenFrameworkTest, SlideInThenOutWithTheirFinishesOnCompletion) {
  Frames(1);
  BaseGUI* gui = controller->GetGUI("SlideGUI");
  RectTransform* content = Content(gui);
  bool opened = false, closed = false;
  gui->Open({}, [&] { opened = true; });
  EXPECT_TRUE(gui->gameObject->ActiveSelf());
  EXPECT_TRUE(gui->isAnimating);
  // The slide starts one screen width to the left at height 0, not at the authored height of 20,
  // so the content moves in both axes on its way to (10, 20).
  EXPECT_EQ(content->AnchoredPosition(), Vector2(-UiScreen::Width(), 0));
  Frames(15);  // 0.25 s of 0.5
  EXPECT_FALSE(opened);
  // Halfway between -1280 and 10 is -635. The content covers 1290 units in 30 frames, 43 a frame,
  // so a margin of 50 allows for one frame more or less.
  EXPECT_NEAR(content->AnchoredPosition().x, (-1280.0f + 10.0f) / 2, 50);
  // Brings the total to 35 frames, about 0.58 s, just past the 0.5 s slide.
  Frames(20);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(gui->isAnimating);
  EXPECT_EQ(content->AnchoredPosition(), Vector2(10, 20));

  bool activeAtFinish = true;
  gui->Close([&] {
    closed = true;
    activeAtFinish = gui->gameObject->ActiveSelf();
  });
  EXPECT_TRUE(gui->gameObject->ActiveSelf());  // stays up while it slides out
  Frames(35);
  EXPECT_TRUE(closed);
  // The reverse of the close without an animation, where finish still sees the object active. Code
  // in a finish callback can't rely on either state.
  EXPECT_FALSE(activeAtFinish);  // finish runs after the object is put away
  EXPECT_FALSE(gui->gameObject->ActiveSelf());
  // The content is left off screen at the right edge, so the next opening can't take its current
  // position as the resting place.
  EXPECT_EQ(content->AnchoredPosition(), Vector2(UiScreen::Width(), 0));
  EXPECT_FALSE(gui->isAnimating);
}

TEST_F(ScreenFrameworkTest, AnInterruptedSlideInIsDroppedAndTheSlideOutStartsAtRest) {
  Frames(1);
  BaseGUI* gui = controller->GetGUI("SlideGUI");
  RectTransform* content = Content(gui);
  int opened = 0, closed = 0;
  gui->Open({}, [&] { ++opened; });
  Frames(10);
  gui->Close([&] { ++closed; });
  // Closing in mid-slide puts the content at its resting place at once, and the slide-out starts
  // from there instead of from the point it had reached.
  EXPECT_EQ(content->AnchoredPosition(), Vector2(10, 20));
  Frames(1);
  EXPECT_GT(content->AnchoredPosition().x, 10);  // moving right, from the rest position
  Frames(40);
  // The dropped slide never calls its finish, so a caller can't count on getting one for every
  // Open.
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(gui->isAnimating);
  EXPECT_FALSE(gui->gameObject->ActiveSelf());
  // The next opening comes to the same resting place.
  gui->Open({}, [&] { ++opened; });
  Frames(40);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(content->AnchoredPosition(), Vector2(10, 20));
}

TEST_F(ScreenFrameworkTest, AScreenClosedBeforeItWasEverShownStillRestsWhereAuthored) {
  controller->GetGUI("SlideGUI");
  // The slide-out ends with the content off screen before the screen has ever opened. The resting
  // place must therefore be taken from the template position before the first slide moves
  // anything.
  Frames(40);  // the first frame closes it: a slide-out of a screen never shown
  BaseGUI* gui = controller->GetGUI("SlideGUI");
  EXPECT_FALSE(gui->gameObject->ActiveSelf());
  gui->Open({}, {});
  Frames(40);
  EXPECT_EQ(Content(gui)->AnchoredPosition(), Vector2(10, 20));
}

TEST_F(ScreenFrameworkTest, AScreenOpenedWhilePausedSlidesIn) {
  Frames(1);
  Time::SetTimeScale(0);
  BaseGUI* gui = controller->GetGUI("SlideGUI");
  bool opened = false;
  gui->Open({}, [&] { opened = true; });
  // 35 frames would be no time at all at scale 0; the slide completes because it runs on unscaled
  // time.
  Frames(35);
  EXPECT_TRUE(opened);
  EXPECT_EQ(Content(gui)->AnchoredPosition(), Vector2(10, 20));
}

// Completion has to be signalled by the animation. The base GUIAnim doesn't do so, which leaves
// the screen active and marked as animating, with neither finish called.
TEST_F(ScreenFrameworkTest, ThePlainAnimationNeverCompletes) {
  Frames(1);
  BaseGUI* gui = controller->GetGUI("StuckGUI");
  bool opened = false, closed = false;
  gui->Open({}, [&] { opened = true; });
  gui->Close([&] { closed = true; });
  Frames(60);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(gui->isAnimating);
  EXPECT_TRUE(gui->gameObject->ActiveSelf());
}

TEST_F(ScreenFrameworkTest, SlideEdgesAreTheScreenSize) {
  // A size other than the default 1280 width shows that the edges are computed from the current
  // screen and not fixed.
  UiScreen::SetSize(1600, 900);
  auto* anim = GetWorld().CreateObject("Anim")->AddComponent<SlideAnim>();
  struct Case {
    SlideAnimDirection direction;
    Vector2 position;
  };
  const Case cases[] = {{SlideAnimDirection::Left, {-1600, 0}},
                        {SlideAnimDirection::Right, {1600, 0}},
                        {SlideAnimDirection::Up, {0, 900}},
                        {SlideAnimDirection::Down, {0, -900}},
                        {static_cast<SlideAnimDirection>(9), {0, -900}}};
  // Up is positive y. The value 9 is outside the enum and gets the same position as Down.
  for (const Case& c : cases) EXPECT_EQ(anim->GetPosition(c.direction), c.position) << int(c.direction);
}

TEST_F(ScreenFrameworkTest, TheCanvasIsFoundOnceAndGetsTheMainCamera) {
  GameObject* cam = GetWorld().CreateObject("MainCamera");
  auto* lens = cam->AddComponent<CameraLens>();
  // The camera was made after the controller, so the controller is told of the scene change before
  // it loads a screen that needs the camera.
  controller->OnChangeScene();
  BaseGUI* gui = controller->GetGUI("TestGUI");
  Canvas* canvas = gui->MainCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortOrder, 3);
  EXPECT_EQ(canvas->worldCamera, lens);
}

TEST_F(ScreenFrameworkTest, APlainScreenClosesAndLeadsOnThroughItsButtons) {
  // linkButtons and linkScreens are paired by position: the first button, "ToTest", opens the
  // first name, "TestGUI".
  Write("GUI/MenuGUI.json", R"({
    "name": "MenuGUI", "active": false,
    "components": [ { "type": "PlainGUI", "closeButton": {"ref": "Close"},
                      "linkButtons": [{"ref": "ToTest"}], "linkScreens": ["TestGUI"] }, { "type": "Canvas" } ],
    "children": [ { "name": "Close", "components": [ { "type": "Image" }, { "type": "Button" } ] },
                  { "name": "ToTest", "components": [ { "type": "Image" }, { "type": "Button" } ] } ]
  })");
  Frames(1);
  controller->ShowGUI("MenuGUI");
  BaseGUI* menu = controller->GetGUI("MenuGUI");
  auto press = [&](const char* child) { menu->transform->Find(child)->gameObject->GetComponent<Button>()->Press(); };
  press("ToTest");
  EXPECT_FALSE(menu->isOpenning);  // a link closes the screen it was on
  // Stops the test if the link loaded nothing, because at() on the next line would throw.
  ASSERT_NE(controller->listGuis.count("TestGUI"), 0u);
  EXPECT_TRUE(controller->listGuis.at("TestGUI")->isOpenning);
  // The link closed the menu, so it has to be shown again before its close button can be tried.
  controller->ShowGUI("MenuGUI");
  press("Close");
  EXPECT_FALSE(menu->isOpenning);
  EXPECT_FALSE(menu->gameObject->ActiveSelf());
  EXPECT_TRUE(errors.empty());
}

// A read gives the fallback when the position is past the end, the box is empty or the kind
// doesn't fit. Numbers convert among themselves.
TEST(GUIParamsTest, BoxedValuesReadByPositionWithConversions) {
  enum class Team : int32_t { Seeker = 0, Hider = 1 };
  GUIParams params = {GUIParam(3), GUIParam(2.5f), GUIParam(true), GUIParam("text"), GUIParam(Team::Hider), {}};
  EXPECT_EQ(GetGUIParam<int>(params, 0, -1), 3);
  EXPECT_FLOAT_EQ(GetGUIParam<float>(params, 0, -1), 3.0f);
  EXPECT_FLOAT_EQ(GetGUIParam<float>(params, 1, -1), 2.5f);
  // Reading 2.5 as an int drops the fraction and gives 2.
  EXPECT_EQ(GetGUIParam<int>(params, 1, -1), 2);
  EXPECT_TRUE(GetGUIParam<bool>(params, 2, false));
  EXPECT_EQ(GetGUIParam<std::string>(params, 3, ""), "text");
  EXPECT_EQ(GetGUIParam<Team>(params, 4, Team::Seeker), Team::Hider);
  // 3 matches no Team member, yet it is returned as it is: enum values are not checked against the
  // enum's members.
  EXPECT_EQ(GetGUIParam<Team>(params, 0, Team::Seeker), static_cast<Team>(3));  // enums from numbers
  EXPECT_EQ(GetGUIParam<int>(params, 3, -1), -1);    // a text is no number
  EXPECT_EQ(GetGUIParam<int>(params, 5, -1), -1);    // an empty box
  EXPECT_EQ(GetGUIParam<int>(params, 9, -1), -1);    // past the end
  // The conversion doesn't run the other way either: a number is not turned into text, so the
  // fallback comes back.
  EXPECT_EQ(GetGUIParam<std::string>(params, 0, "none"), "none");
}
}  // namespace
