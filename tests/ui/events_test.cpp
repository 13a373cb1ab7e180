// Fingers reaching widgets: presses and clicks, the top-most target, capture of drags,
// the over-the-interface query, and the controls driven by them.
#include "platform/joystick.h"
#include "runtime/ui_helpers/JoyStickController.h"
#include "runtime/ui_helpers/PropogateDrag.h"
#include "tests/ui/ui_test_support.h"

// The button is centred on the 1280 x 720 canvas, so it covers x 540 to 740 and y 320 to 400 in
// screen pixels. Both taps, at (640, 360) and at (700, 380), fall inside it.
TEST_F(UiTest, ATapOnAButtonReachesItsHandlerOnce) {
  GameObject* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas, "Play", {0, 0}, {200, 80}, &clicks);
  Tap(0, {640, 360});
  EXPECT_EQ(clicks, 1);
  // Down and up within the same frame is a tap too.
  Frame([](InputState& in) {
    // Press and lift are queued into one input state, so no frame ever sees finger 3 resting on
    // the button. The click must come from the two events themselves, not from comparing the
    // finger between frames.
    in.TouchDown(3, {700, 380});
    in.TouchUp(3, {700, 380});
  });
  Frame();
  // The counter runs on from the first tap: one click from finger 0 and one from finger 3. The
  // idle frame before this would reveal a click that is reported twice.
  EXPECT_EQ(clicks, 2);
}

// One press: where the finger lands, where it lifts, both in screen pixels, and how many clicks
// must come of it.
struct PressCase {
  const char* name;
  Vector2 down, up;
  bool interactable;
  int clicks;
};
class ButtonPresses : public UiTest, public ::testing::WithParamInterface<PressCase> {};

// The finger goes down, moves and lifts in separate calls, so the press target is settled at the
// first point and only compared with what lies under the second.
TEST_P(ButtonPresses, ClickOnlyWhenTheFingerLiftsOverTheButtonItPressed) {
  const PressCase c = GetParam();
  GameObject* canvas = MakeCanvas();
  int clicks = 0;
  Button* b = MakeButton(canvas, "B", {0, 0}, {200, 80}, &clicks);
  b->interactable = c.interactable;
  // The longest slide in the cases, from (640, 360) to (100, 100), is about 599 pixels, so 1000
  // keeps each of them below a drag. With a smaller threshold "slid off" could pass merely because
  // a drag cancels the click.
  EventSystem::SetPixelDragThreshold(1000);  // no drag: only the press decides
  Down(0, c.down);
  Move(0, c.up);
  Up(0, c.up);
  EXPECT_EQ(clicks, c.clicks) << c.name;
}

// "slid on" is the mirror of "slid off": its finger lands at (100, 100), where there is no button,
// so lifting over one later has no press to complete. "not interactable" presses and lifts at the
// same point, leaving the flag as the only reason for no click.
INSTANTIATE_TEST_SUITE_P(Presses, ButtonPresses,
                         ::testing::Values(PressCase{"inside", {640, 360}, {650, 370}, true, 1},
                                           PressCase{"slid off", {640, 360}, {100, 100}, true, 0},
                                           PressCase{"slid on", {100, 100}, {640, 360}, true, 0},
                                           PressCase{"not interactable", {640, 360}, {640, 360}, false, 0}));

// The canvas with order 10 is made before the one with order 0. If creation order decided, the
// bottom canvas would win, so the first tap tells the two rules apart.
TEST_F(UiTest, TheTopMostCanvasTakesTheFingerWhateverTheEnableOrder) {
  GameObject* top = MakeCanvas({1280, 720}, 1, 10);
  GameObject* bottom = MakeCanvas({1280, 720}, 1, 0);
  int topClicks = 0, bottomClicks = 0;
  MakeButton(top, "Top", {0, 0}, {100, 100}, &topClicks);
  MakeButton(bottom, "Bottom", {0, 0}, {300, 300}, &bottomClicks);
  Tap(0, {640, 360});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(bottomClicks, 0);
  // Outside the small top button the one below gets it.
  Tap(0, {640 + 120, 360});
  // The tap at x 760 misses the top button, which ends at 690, but lies within the bottom one,
  // which spans 490 to 790. The higher canvas therefore takes fingers only where it has a widget.
  EXPECT_EQ(bottomClicks, 1);
  // Within a canvas, the later sibling is drawn on top and takes the finger.
  int laterClicks = 0;
  // The new button spans x 730 to 790, so the same point at 760 now lies on two siblings of one
  // canvas. The bottom count must stay at 1 while the new one rises.
  MakeButton(bottom, "Later", {120, 0}, {60, 60}, &laterClicks);
  Tap(0, {640 + 120, 360});
  EXPECT_EQ(laterClicks, 1);
  EXPECT_EQ(bottomClicks, 1);
}

TEST_F(UiTest, GroupsThatDoNotBlockRaycastsLetFingersThrough) {
  GameObject* canvas = MakeCanvas();
  int below = 0, above = 0;
  MakeButton(canvas, "Below", {0, 0}, {300, 300}, &below);
  Button* overlay = MakeButton(canvas, "Overlay", {0, 0}, {300, 300}, &above);
  // The overlay is the later sibling with the same rectangle, so without this flag it would take
  // the finger. The group sits on the button's own object and already affects that object, not
  // just its children.
  overlay->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Tap(0, {640, 360});
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 0);
  // A non-interactable group keeps its buttons from clicking but still catches the finger.
  auto* g = overlay->gameObject->GetComponent<CanvasGroup>();
  g->blocksRaycasts = true;
  g->interactable = false;
  Tap(0, {640, 360});
  // Both counts are unchanged: the overlay takes the finger without clicking, and the button
  // beneath gets nothing. If shut groups were skipped in the search for a target, this count would
  // become 2.
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 0);
}

// The knob only listens to events and does not move, so the finger really leaves it. The log holds
// the order of the single events, while drag positions are kept apart because their number depends
// on how many moves are sent.
TEST_F(UiTest, ADragStaysWithTheObjectThatBeganItAndCancelsTheClick) {
  GameObject* canvas = MakeCanvas();
  GameObject* knob = Box(canvas, "Knob", {0, 0}, {40, 40});
  knob->AddComponent<Image>();
  auto* trigger = knob->AddComponent<EventTrigger>();
  std::vector<std::string> log;
  Vector2 lastDrag(0);
  trigger->AddListener(PointerEventType::PointerDown, [&](PointerEventData&) { log.push_back("down"); });
  trigger->AddListener(PointerEventType::BeginDrag, [&](PointerEventData&) { log.push_back("begin"); });
  // Only the latest position is kept. Logging each drag would tie the expected list to the number
  // of moves below.
  trigger->AddListener(PointerEventType::Drag, [&](PointerEventData& e) { lastDrag = e.position; });
  trigger->AddListener(PointerEventType::EndDrag, [&](PointerEventData&) { log.push_back("end"); });
  trigger->AddListener(PointerEventType::PointerUp, [&](PointerEventData&) { log.push_back("up"); });
  trigger->AddListener(PointerEventType::PointerClick, [&](PointerEventData&) { log.push_back("click"); });
  int otherClicks = 0;
  MakeButton(canvas, "Other", {300, 0}, {100, 100}, &otherClicks);

  Down(0, {640, 360});
  Move(0, {645, 360});  // under the threshold: no drag yet
  EXPECT_EQ(log, (std::vector<std::string>{"down"}));
  Move(0, {800, 360});  // far outside the knob, over another button
  Move(0, {940, 360});
  EXPECT_EQ(lastDrag, Vector2(940, 360));
  Up(0, {940, 360});
  // The lift is reported before the end of the drag, so a handler of the pointer-up event still
  // runs while the drag is open. No "click" appears, since a begun drag has cancelled it.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "up", "end"}));
  // The finger lifted at x 940, in the middle of the other button (890 to 990), but the press
  // belonged to the knob, so this button has nothing to finish.
  EXPECT_EQ(otherClicks, 0);
}

// Both fingers land in the same frame and lift in the opposite order. A single shared press target
// would be overwritten by the second finger, and one of the buttons would miss its click.
TEST_F(UiTest, TwoFingersKeepTheirOwnPresses) {
  GameObject* canvas = MakeCanvas();
  int left = 0, right = 0;
  MakeButton(canvas, "Left", {-300, 0}, {100, 100}, &left);
  MakeButton(canvas, "Right", {300, 0}, {100, 100}, &right);
  Frame([](InputState& in) {
    in.TouchDown(0, {340, 360});
    in.TouchDown(1, {940, 360});
  });
  Up(1, {940, 360});
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  Up(0, {340, 360});
  EXPECT_EQ(left, 1);
}

// The panel covers x 540 to 740 and the label x 940 to 1140. Each finger tests a different reason
// for the answer, so none of them can stand in for another.
TEST_F(UiTest, PointerOverUiAnswersPerFingerForThisFrame) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = Box(canvas, "Panel", {0, 0}, {200, 200});
  panel->AddComponent<Image>();
  GameObject* label = Box(canvas, "Label", {400, 0}, {200, 200});
  // The label is still drawn; only the search for a finger's target passes over it. Finger 1 lands
  // at its centre and must count as being over nothing.
  label->AddComponent<Image>()->raycastTarget = false;
  Frame([](InputState& in) {
    in.TouchDown(0, {640, 360});   // on the panel
    in.TouchDown(1, {1040, 360});  // on a picture that does not take fingers
    in.TouchDown(2, {50, 50});     // on nothing
  });
  EXPECT_TRUE(IsPointerOverUI(0));
  EXPECT_FALSE(IsPointerOverUI(1));
  EXPECT_FALSE(IsPointerOverUI(2));
  // Finger 7 has never touched the screen. An unknown finger must give a plain false, so callers
  // can ask without checking first.
  EXPECT_FALSE(IsPointerOverUI(7));
  // A finger that slides off the panel is no longer over it; a hidden panel catches nothing.
  Move(0, {50, 700});
  EXPECT_FALSE(IsPointerOverUI(0));
  Move(0, {640, 360});
  EXPECT_TRUE(IsPointerOverUI(0));
  panel->SetActive(false);
  // The one-pixel move runs a new frame with the panel hidden. The answer is the one found for the
  // current frame, so it is asked only after that frame has run.
  Move(0, {641, 360});
  EXPECT_FALSE(IsPointerOverUI(0));
}

// The click handler destroys the button while its own click is still being delivered, so the event
// code has to get through the rest of the tap with its target on the way out.
TEST_F(UiTest, AButtonDestroyedByItsOwnClickLeavesNothingDangling) {
  GameObject* canvas = MakeCanvas();
  int clicks = 0;
  Button* b = MakeButton(canvas, "Close", {0, 0}, {100, 100}, &clicks);
  GameObject* go = b->gameObject;
  // The pointer is captured by value, because the lambda must not depend on a local reference.
  // After the first tap neither go nor b may be used again: the object they point to is gone.
  b->onClick.AddListener([go] { GetWorld().Destroy(go); });
  Tap(0, {640, 360});
  EXPECT_EQ(clicks, 1);
  Tap(0, {640, 360});
  // The second tap hits the same point and finds no button, so the count stays at 1. A press
  // target remembered from the first tap would show up here.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(IsPointerOverUI(0));
}

// ---------------------------------------------------------------------------------------------
// Controls

TEST_F(UiTest, TogglesInAGroupKeepExactlyOneOn) {
  GameObject* canvas = MakeCanvas();
  GameObject* groupGo = Box(canvas, "Tabs", {0, 0}, {600, 100});
  auto* group = groupGo->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<int> changes(3, 0);
  // The three tabs are centred at x 440, 640 and 840 on the screen and are 180 wide, so 20 pixels
  // lie between neighbours. The tap at 840 hits the third.
  for (int i = 0; i < 3; ++i) {
    GameObject* t = Box(groupGo, "Tab", {-200.0f + 200 * i, 0}, {180, 80});
    t->AddComponent<Image>();
    auto* toggle = t->AddComponent<Toggle>();
    // The starting state is written to the field before the listener is added, so setting up the
    // tabs adds nothing to the change counts checked below.
    toggle->isOn = i == 0;
    toggle->SetGroup(group);
    // The index is copied because the loop variable is gone by the time a tap fires the listener.
    // The counts are captured by reference and outlive the loop.
    toggle->onValueChanged.AddListener([&changes, i](bool) { ++changes[i]; });
    toggles.push_back(toggle);
  }
  Frame();
  Tap(0, {640 + 200, 360});
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());
  // One tap makes two changes: the first tab turns off and the third turns on, each reporting
  // once. The middle tab was off and stays off, so it must report nothing.
  EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
  // Clicking the one that is on keeps it on.
  Tap(0, {640 + 200, 360});
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

TEST_F(UiTest, SliderFollowsTheFingerAlongItsArea) {
  GameObject* canvas = MakeCanvas();
  // The slider's lower-left corner is at (100, 100) and it is 400 wide, so the share of its length
  // under a finger is (x - 100) / 400.
  GameObject* s = Widget(canvas, "Slider", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40});
  s->AddComponent<Image>();
  // The fill area stretches with the slider and so is 400 wide too. The fill starts with no width;
  // the slider has to set it from the value.
  GameObject* fillArea = Widget(s, "FillArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* fill = Widget(fillArea, "Fill", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* slider = s->AddComponent<Slider>();
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // Starts outside the range 0 to 10, so the 10 checked below can only have come from the
  // listener.
  float reported = -1;
  slider->onValueChanged.AddListener([&](float v) { reported = v; });
  Frame();
  Down(0, {100 + 0.31f * 400, 120});
  // The press alone sets the value, before any move. The finger is at 0.31 of the length, which
  // gives 3.1 on the scale of 0 to 10 and becomes 3 as a whole number.
  EXPECT_EQ(slider->Value(), 3);
  Move(0, {100 + 0.8f * 400, 120});
  Move(0, {900, 120});  // past the end: clamped
  EXPECT_EQ(slider->Value(), 10);
  EXPECT_EQ(reported, 10);
  Up(0, {900, 120});
  slider->SetValue(5);
  UserInterface::Layout();
  // SetValue changed the number, and the layout pass called just before brings the rectangles up
  // to date without running a frame. A value of 5 out of 10 fills half of 400, which is 200.
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->ScreenRect().width, 200, 0.01f);
}

TEST_F(UiTest, ScrollViewDragsItsContentAndStopsAtTheEnds) {
  GameObject* canvas = MakeCanvas();
  GameObject* view = Widget(canvas, "View", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 400});
  view->AddComponent<Image>();
  view->AddComponent<RectMask2D>();
  // The content hangs from the top edge of the view and is 1000 high. The view shows 400 of it, so
  // it can travel 600 units, and that is the span the normalized position divides.
  GameObject* content = Widget(view, "Content", {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 1000});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  scroll->horizontal = false;
  scroll->movementType = ScrollMovementType::Clamped;
  // Without inertia the content stays exactly where the finger left it, so the positions below can
  // be compared with exact distances.
  scroll->inertia = false;
  Frame();
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);  // at the top
  // The drag begins once past the threshold (at 230) and moves the content from there on.
  Down(0, {250, 200});
  Move(0, {250, 230});
  Move(0, {250, 530});
  Up(0, {250, 530});
  EXPECT_NEAR(content->GetComponent<RectTransform>()->AnchoredPosition().y, 300, 0.01f);
  // The content has moved 300 of its 600 units. The position counts down from 1 at the top to 0 at
  // the bottom, so half way is 0.5 either way.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
  // Far past the bottom end: clamped there.
  Down(0, {250, 150});
  Move(0, {250, 170});
  Move(0, {250, 2000});
  Up(0, {250, 2000});
  // From 170 to 2000 the finger travels 1830 units on top of the 300 already scrolled, far past
  // the limit of 600. Clamped movement must end exactly at the bottom and not overshoot.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->GetComponent<RectTransform>()->AnchoredPosition().y, 0, 0.01f);
}

TEST_F(UiTest, PageSnapEndsADragOnAPage) {
  GameObject* canvas = MakeCanvas();
  GameObject* view = Widget(canvas, "Pager", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 300});
  view->AddComponent<Image>();
  // The content is made with no width at all. The snap component has to size it from the number of
  // pages: three pages of the view's 400 units give 1200.
  GameObject* content = Widget(view, "Content", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  for (int i = 0; i < 3; ++i) Widget(content, "Page", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  scroll->vertical = false;
  auto* snap = view->AddComponent<ScrollSnapRect>();
  int changed = -1;
  snap->onPageChanged.AddListener([&](int p) { changed = p; });
  Frame();
  EXPECT_EQ(snap->PageCount(), 3);
  EXPECT_NEAR(content->GetComponent<RectTransform>()->Size().x, 1200, 0.01f);
  // A slow drag of most of a page to the left ends on the next page.
  Down(0, {300, 150});
  // Thirty small steps of 8 pixels carry the finger from 300 to 60. That is 240 of 400, or 0.6 of
  // a page, enough to settle on the next page without the speed of a flick deciding it.
  for (int i = 1; i <= 30; ++i) Move(0, {300.0f - i * 8, 150});
  Up(0, {60, 150});
  // The pager glides to the page over several frames, so the test waits for it to come to rest
  // before reading the position.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(snap->CurrentPage(), 1);
  EXPECT_EQ(changed, 1);
  // The content can travel 1200 - 400 = 800 units, and page 1 starts at 400, hence 0.5.
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 0.01f);
  snap->GoToPage(0, true);
  // Read without a frame in between: with true as its second argument, GoToPage must place the
  // content at once. The page listener has been told by then as well.
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, 1e-3f);
  EXPECT_EQ(changed, 0);
  // Showing fewer pages (a tab with fewer items) shrinks the pager and keeps it in range.
  snap->GoToPage(2, true);
  // The page being hidden is the one on show, so the pager has to drop to a page that still exists
  // as well as shrink.
  content->transform->GetChild(2)->gameObject->SetActive(false);
  Frame();
  Frame();
  EXPECT_EQ(snap->PageCount(), 2);
  EXPECT_EQ(snap->CurrentPage(), 1);
  EXPECT_NEAR(content->GetComponent<RectTransform>()->Size().x, 800, 0.01f);
  // Two pages are 800 wide and leave 400 units of travel, so page 1, the last one, now sits at 1
  // and no longer at 0.5.
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(UiTest, FloatingJoystickAppearsUnderTheThumbAndGivesDirections) {
  GameObject* canvas = MakeCanvas();
  GameObject* area = Widget(canvas, "Area", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // With an alpha of zero the area cannot be seen, yet its image still takes the finger. Without
  // any image a touch on the left half of the screen would have no target.
  area->AddComponent<Image>()->color = {1, 1, 1, 0};
  GameObject* ring = Box(area, "Ring", {0, 0}, {200, 200});
  ring->AddComponent<Image>();
  GameObject* handle = Box(ring, "Handle", {0, 0}, {80, 80});
  handle->AddComponent<Image>();
  auto* stick = area->AddComponent<Joystick>();
  stick->background = ring->GetComponent<RectTransform>();
  stick->handle = handle->GetComponent<RectTransform>();
  stick->deadZone = 0.1f;
  Frame();
  // The ring was active when it was made, so the stick itself hides it until a thumb comes down.
  EXPECT_FALSE(ring->ActiveSelf());
  Down(0, {200, 200});
  EXPECT_TRUE(ring->ActiveSelf());
  // The ring is centred under the thumb: 200 wide around (200, 200) puts its lower-left corner at
  // (100, 100).
  ExpectRectNear(ring->GetComponent<RectTransform>()->ScreenRect(), {100, 100, 200, 200});
  Move(0, {205, 200});  // inside the dead zone
  // The ring's radius is 100, so 5 pixels is a push of 0.05, below the dead zone of 0.1.
  EXPECT_EQ(stick->Direction(), Vector2(0));
  Move(0, {250, 200});
  // A move of 50 pixels reads as exactly 0.5. The dead zone only cuts small pushes off; it does
  // not rescale the rest, which would give about 0.44 here.
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
  Move(0, {200, 1000});  // far up: one whole unit, the handle stops at the ring
  EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);
  EXPECT_NEAR(handle->GetComponent<RectTransform>()->AnchoredPosition().y, 100, 1e-3f);
  Up(0, {200, 1000});
  // Lifting the finger resets the direction as well as hiding the ring. Otherwise whatever reads
  // the stick would go on moving after the touch.
  EXPECT_EQ(stick->Direction(), Vector2(0));
  EXPECT_FALSE(ring->ActiveSelf());
}

TEST_F(UiTest, JoystickControllerForwardsItsAreaAndReleasesOnPause) {
  GameObject* canvas = MakeCanvas();
  GameObject* zone = Widget(canvas, "Zone", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  zone->AddComponent<Image>()->color = {1, 1, 1, 0};
  // The stick's own object is only 10 x 10 and the touch at (300, 300) misses it. The input can
  // reach it only because the controller on the zone passes it on.
  GameObject* widget = Box(zone, "Joystick", {0, 0}, {10, 10});
  GameObject* ring = Box(widget, "Ring", {0, 0}, {200, 200});
  ring->AddComponent<Image>();
  auto* stick = widget->AddComponent<Joystick>();
  stick->background = ring->GetComponent<RectTransform>();
  // Fields are set before the controller wakes, as a template load does.
  zone->SetActive(false);
  // Added while the zone is inactive, so it does not wake yet. Activating the zone first would
  // wake the controller before JoyStickMain is set.
  auto* controller = zone->AddComponent<JoyStickController>();
  controller->JoyStickMain = widget;
  zone->SetActive(true);
  float h = 0, v = 0;
  // The event is reached through the class and not through this controller, so the listener would
  // outlive the test. It writes to the locals h and v, which is why its id is kept for removal at
  // the end.
  int id = JoyStickController::OnChangeMoveInput.AddListener([&](float x, float y) { h = x, v = y; });
  Frame();
  Down(0, {300, 300});
  Move(0, {300, 250});
  EXPECT_TRUE(controller->isTouch);
  // The finger moved 50 pixels down with a ring radius of 100. This nonzero value also matters
  // later: it shows that the zero after the pause was really sent.
  EXPECT_NEAR(v, -0.5f, 1e-3f);
  // Called directly while the finger is still down, with no lift sent. The controller has to let
  // go of the stick by itself.
  controller->OnApplicationPause(true);
  Frame();
  EXPECT_FALSE(controller->isTouch);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(h, 0);
  JoyStickController::OnChangeMoveInput.RemoveListener(id);
}

TEST_F(UiTest, TheMouseHighlightsWhatItHoversAndScrollsWithTheWheel) {
  GameObject* canvas = MakeCanvas();
  int clicks = 0;
  Button* b = MakeButton(canvas, "B", {-300, 0}, {200, 100}, &clicks);
  GameObject* view = Widget(canvas, "View", {0, 0}, {0, 0}, {0, 0}, {800, 100}, {300, 400});
  view->AddComponent<Image>();
  GameObject* content = Widget(view, "Content", {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 1000});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  scroll->horizontal = false;
  scroll->movementType = ScrollMovementType::Clamped;
  scroll->scrollSensitivity = 20;
  Frame([](InputState& in) { in.SetMousePosition({340, 360}); });
  EXPECT_EQ(b->CurrentState(), SelectionState::Highlighted);
  // A click with the mouse (finger 0) keeps the highlight while it still hovers.
  Tap(0, {340, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->CurrentState(), SelectionState::Highlighted);
  // The new position leaves the button, which spans x 240 to 440, and lies inside the view. The
  // wheel step that follows needs the mouse there, because it goes to what is hovered.
  Frame([](InputState& in) { in.SetMousePosition({900, 300}); });
  EXPECT_EQ(b->CurrentState(), SelectionState::Normal);
  // One wheel step towards the user scrolls the list down by the sensitivity.
  Frame([](InputState& in) { in.wheelDelta = {0, -1}; });
  // A step of -1 times the sensitivity of 20 moves the content up by 20 units, which brings lower
  // rows into view.
  EXPECT_NEAR(content->GetComponent<RectTransform>()->AnchoredPosition().y, 20, 1e-3f);
}

// The list sits inside a page of the pager, so each finger in it lies over two scroll views.
// Inertia is off in both, so any movement left at the end of a drag comes from the finger alone.
TEST_F(UiTest, NestedScrollViewsTakeTheDragOfTheirDirection) {
  GameObject* canvas = MakeCanvas();
  GameObject* pager = Widget(canvas, "Pager", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  pager->AddComponent<Image>();
  GameObject* pages = Widget(pager, "Pages", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1200, 0});
  auto* horizontal = pager->AddComponent<ScrollRect>();
  horizontal->content = pages->GetComponent<RectTransform>();
  horizontal->vertical = false;
  horizontal->inertia = false;
  GameObject* list = Widget(pages, "List", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {400, 0});
  list->AddComponent<Image>();
  GameObject* rows = Widget(list, "Rows", {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 1000});
  auto* vertical = list->AddComponent<ScrollRect>();
  vertical->content = rows->GetComponent<RectTransform>();
  vertical->horizontal = false;
  vertical->inertia = false;
  // The cell under the finger is the nearest drag handler: its router hands the drag on.
  GameObject* cell = Widget(rows, "Cell", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  cell->AddComponent<Image>();
  // The router needs both targets set before the first drag, because it picks one of them when the
  // drag begins.
  auto* router = cell->AddComponent<PropogateDrag>();
  router->horizontalScrollView = horizontal;
  router->verticalScrollView = vertical;
  Frame();
  // Mostly sideways: the pager moves, the list does not.
  Down(0, {300, 200});
  Move(0, {280, 205});
  Move(0, {200, 210});
  Up(0, {200, 210});
  EXPECT_TRUE(router->isDragHorizontal);
  // The first move, 20 sideways against 5 up, starts the drag and fixes its direction. Only the
  // way from 280 to 200 moves the pages, hence -80.
  EXPECT_NEAR(pages->GetComponent<RectTransform>()->AnchoredPosition().x, -80, 1e-3f);
  EXPECT_NEAR(rows->GetComponent<RectTransform>()->AnchoredPosition().y, 0, 1e-3f);
  // Mostly up: the list scrolls.
  Down(0, {300, 100});
  Move(0, {302, 120});
  Move(0, {305, 220});
  Up(0, {305, 220});
  EXPECT_FALSE(router->isDragHorizontal);
  // Here the first move is 2 sideways against 20 up, so the list is chosen anew for this drag. It
  // then follows the finger from 120 to 220.
  EXPECT_NEAR(rows->GetComponent<RectTransform>()->AnchoredPosition().y, 100, 1e-3f);
  // The pager keeps the offset from the first drag; the 3 pixels of sideways drift in the second
  // must not reach it.
  EXPECT_NEAR(pages->GetComponent<RectTransform>()->AnchoredPosition().x, -80, 1e-3f);
}

TEST_F(UiTest, ScrollViewGlidesAfterAFlingAndSpringsBackFromAnEdge) {
  GameObject* canvas = MakeCanvas();
  GameObject* view = Widget(canvas, "View", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 400});
  view->AddComponent<Image>();
  // At 3000 units the content leaves 2600 to travel in a view of 400, so a flick of 120 pixels has
  // plenty of room to glide.
  GameObject* content = Widget(view, "Content", {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 3000});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  scroll->horizontal = false;
  auto* rect = content->GetComponent<RectTransform>();
  Frame();
  // A quick upward flick: the content keeps going after the finger lifts, then stops.
  Down(0, {250, 150});
  // Six equal steps on six frames give the scroll view a steady speed to measure. A single jump
  // would not resemble a flick.
  for (int i = 1; i <= 6; ++i) Move(0, {250, 150.0f + i * 20});
  Up(0, {250, 270});
  float released = rect->AnchoredPosition().y;
  for (int i = 0; i < 10; ++i) Frame();
  float gliding = rect->AnchoredPosition().y;
  EXPECT_GT(gliding, released + 20);
  for (int i = 0; i < 600; ++i) Frame();
  // The speed must be exactly zero and not merely small, so the slowing glide has to be cut off at
  // some point instead of fading for ever.
  EXPECT_EQ(scroll->velocity, Vector2(0));
  EXPECT_GT(rect->AnchoredPosition().y, gliding);
  // Pulled down past the top: stretched less than the finger moved, then back at the edge.
  scroll->SetVerticalNormalizedPosition(1);
  Down(0, {250, 400});
  Move(0, {250, 380});
  Move(0, {250, 200});
  float stretched = rect->AnchoredPosition().y;
  EXPECT_LT(stretched, 0);
  // After the drag begins at 380 the finger goes down another 180 pixels. The content must follow,
  // but by less than that, because it resists beyond its edge.
  EXPECT_GT(stretched, -180);
  Up(0, {250, 200});
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(rect->AnchoredPosition().y, 0, 0.5f);
}

TEST_F(UiTest, AFingerHeldWhileEventsWereOffNeverPresses) {
  GameObject* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas, "B", {0, 0}, {200, 200}, &clicks);
  // The switch belongs to the whole event system and not to this canvas, so it has to be turned on
  // again before the test ends.
  EventSystem::SetEnabled(false);
  Down(0, {640, 360});
  EventSystem::SetEnabled(true);
  Move(0, {645, 360});
  // The finger is down and moving, but its landing was never seen, so it has no pointer data. Code
  // that asks for a finger's data must be ready for null.
  EXPECT_EQ(EventSystem::PointerData(0), nullptr);
  Up(0, {645, 360});
  EXPECT_EQ(clicks, 0);
  Tap(0, {640, 360});
  // The same finger works again after it has lifted and come down anew, so the ignored touch
  // leaves no mark on its number.
  EXPECT_EQ(clicks, 1);
}

// The expected axes are whole steps of -1, 0 or 1, whatever the length of the offset.
struct SnapCase {
  Vector2 offset;  // thumb from the ring's centre, in ring radii
  float horizontal, vertical;
};
class JoystickSnapping : public UiTest, public ::testing::WithParamInterface<SnapCase> {};

// The handlers are called directly with a hand-made event, so neither the drag threshold nor the
// search for a target plays a part; only the stick's arithmetic is tested.
TEST_P(JoystickSnapping, SnappedAxesGiveEightWays) {
  const SnapCase c = GetParam();
  GameObject* canvas = MakeCanvas();
  GameObject* ring = Box(canvas, "Ring", {0, 0}, {200, 200});
  ring->AddComponent<Image>();
  auto* stick = ring->AddComponent<Joystick>();
  // A fixed ring stays where it was placed, so its centre is known to be (640, 360) and the
  // offsets can be measured from there.
  stick->joystickType = JoystickType::Fixed;
  stick->background = ring->GetComponent<RectTransform>();
  stick->snapX = stick->snapY = true;
  Frame();
  PointerEventData e;
  e.position = {640, 360};
  stick->OnPointerDown(e);
  // The ring is 200 wide, so one radius is 100 pixels: an offset of {0.8, 0.1} puts the thumb at
  // (720, 370).
  e.position = Vector2(640, 360) + c.offset * 100.0f;
  stick->OnDrag(e);
  EXPECT_EQ(stick->Horizontal(), c.horizontal);
  EXPECT_EQ(stick->Vertical(), c.vertical);
}

// The second and fourth cases are diagonals. In the fourth, 0.4 up beside 0.6 to the left still
// counts as a full step up, while 0.1 beside 0.8 in the first does not.
INSTANTIATE_TEST_SUITE_P(Ways, JoystickSnapping,
                         ::testing::Values(SnapCase{{0.8f, 0.1f}, 1, 0}, SnapCase{{0.5f, 0.5f}, 1, 1},
                                           SnapCase{{-0.05f, -0.6f}, 0, -1}, SnapCase{{-0.6f, 0.4f}, -1, 1},
                                           SnapCase{{0, 0}, 0, 0}));

// A button asks every frame whether the groups above let it be pressed; it sees each change of the
// groups' settings and of the tree above it as the full walk up the tree does.
TEST_F(UiTest, AButtonFollowsTheGroupsAboveItThroughChangesOfTheTree) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = Box(canvas, "Panel", {0, 0}, {400, 400});
  GameObject* other = Box(canvas, "Other", {0, 0}, {400, 400});
  int clicks = 0;
  Button* b = MakeButton(panel, "B", {0, 0}, {100, 100}, &clicks);
  CanvasGroup* otherGroup = other->AddComponent<CanvasGroup>();
  otherGroup->interactable = false;
  CanvasGroup* panelGroup = nullptr;
  // The steps build on one another and must stay in this order: the second one creates the group
  // that later ones use through panelGroup, which is null until then.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"no group above", [] {}},
      {"a group joins the panel", [&] { (panelGroup = panel->AddComponent<CanvasGroup>())->interactable = false; }},
      {"the group lets presses through", [&] { panelGroup->interactable = true; }},
      {"the group shuts them again", [&] { panelGroup->interactable = false; }},
      {"the group is disabled", [&] { panelGroup->SetEnabled(false); }},
      {"the button moves under the other", [&] { b->transform->SetParent(other->transform, false); }},
      {"the other ignores groups above it", [&] { otherGroup->ignoreParentGroups = true; }},
      {"the other lets presses through", [&] { otherGroup->interactable = true; }},
      {"the panel, shut, takes the other in", [&] {
         // The panel's group was shut in an earlier step and then disabled, so enabling it brings
         // that shut state back. All three changes fall within one frame, and the button must
         // notice them together.
         panelGroup->SetEnabled(true);
         otherGroup->ignoreParentGroups = false;
         other->transform->SetParent(panel->transform, false);
       }},
      {"the other leaves the panel", [&] { other->transform->SetParent(canvas->transform, false); }},
  };
  for (const auto& [what, change] : steps) {
    change();
    Frame();
    // The expected value is worked out afresh from the tree after each step instead of being
    // written down. The button's answer must match it however the groups and parents were changed.
    EXPECT_EQ(b->IsInteractable(), GroupStateOf(b->gameObject).interactable) << what;
  }
}
