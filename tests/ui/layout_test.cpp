// Rectangles on screen: anchors, pivots and canvas scaling at several window sizes, moves made
// through the Transform, layout groups, size fitters and safe-area fitting.
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/component_registry.h"
#include "runtime/ui_helpers/AutoMatchCanvas.h"
#include "runtime/ui_helpers/UpdateCanvasSafeSize.h"
#include "tests/ui/ui_test_support.h"

struct WindowCase {
  Vector2 window;
  // How the two ratios to the reference size are weighed: 0 follows the width, 1 the height.
  float match;
  float scale;  // expected window pixels per canvas unit for a 1280 x 720 reference
};

class AnchorsAtWindowSize : public UiTest, public ::testing::WithParamInterface<WindowCase> {};

// Each expectation is a distance in canvas units times the scale, taken from the window's edges.
// This catches a layout that scales sizes but not offsets, or that takes the reference size for
// the window size.
TEST_P(AnchorsAtWindowSize, CornerAndStretchedWidgetsFollowTheWindow) {
  const WindowCase c = GetParam();
  // The window size is set first, so that the canvas is built for it from the start.
  SetScreen(c.window);
  GameObject* canvas = MakeCanvas({1280, 720}, c.match);
  // A button held 20 units from the lower-right corner, and a panel inset 10 units on every side.
  GameObject* corner = Widget(canvas, "Corner", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50});
  GameObject* panel = Widget(canvas, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* pr = panel->GetComponent<RectTransform>();
  // With anchors in opposite corners the offsets are the insets: positive from the lower left,
  // negative from the upper right.
  pr->SetOffsetMin({10, 10});
  pr->SetOffsetMax({-10, -10});
  // Rectangles on screen are worked out by the layout pass, so it has to run before they are read.
  UserInterface::Layout();

  const float s = c.scale, W = c.window.x, H = c.window.y;
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), s, 1e-4f);
  // The left edge is the width of 100 plus the gap of 20 away from the right side. At 1920 x 1080
  // with scale 1.5 the rectangle is 1740, 30, 150 x 75.
  ExpectRectNear(corner->GetComponent<RectTransform>()->ScreenRect(), {W - 120 * s, 20 * s, 100 * s, 50 * s});
  ExpectRectNear(pr->ScreenRect(), {10 * s, 10 * s, W - 20 * s, H - 20 * s});
  // The world position below a root canvas is in window pixels.
  Vector3 world = corner->transform->Position();
  // The position is that of the pivot, here the lower-right corner of the widget, so its width
  // does not enter.
  EXPECT_NEAR(world.x, W - 20 * s, 0.01f);
  EXPECT_NEAR(world.y, 20 * s, 0.01f);
}

// At 2560 x 720 the width ratio is 2 and the height ratio 1. Halfway in log space is their
// geometric mean, 1.414, where a plain average would give 1.5. The two 800 x 600 cases differ only
// in the match: 0.833 by height, 0.625 by width.
INSTANTIATE_TEST_SUITE_P(Windows, AnchorsAtWindowSize,
                         ::testing::Values(WindowCase{{1280, 720}, 1, 1.0f},
                                           WindowCase{{1920, 1080}, 1, 1.5f},
                                           WindowCase{{800, 600}, 1, 600.0f / 720},
                                           WindowCase{{800, 600}, 0, 800.0f / 1280},
                                           // Halfway between width and height in log space.
                                           WindowCase{{2560, 720}, 0.5f, std::sqrt(2.0f)}));

TEST_F(UiTest, PivotAndAnchoredPositionPlaceTheRectangleInsideItsParent) {
  GameObject* canvas = MakeCanvas();
  GameObject* parent = Widget(canvas, "Parent", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
  // Anchored to the parent's top edge middle, pivot at its own top.
  GameObject* child = Widget(parent, "Child", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {50, 20});
  UserInterface::Layout();
  // The parent's top middle is (100 + 200, 100 + 200) = (300, 300). The child's top lies 10 below
  // at 290, so its bottom is 270, and its left edge is 300 - 25 = 275.
  ExpectRectNear(child->GetComponent<RectTransform>()->ScreenRect(), {275, 270, 50, 20});

  // Changing the pivot keeps the rectangle where it is.
  auto* r = child->GetComponent<RectTransform>();
  // Called without a second argument, SetPivot makes up for the change by moving the anchored
  // position. The same rectangle is expected even though both values it is computed from are
  // different.
  r->SetPivot({0, 0});
  UserInterface::Layout();
  ExpectRectNear(r->ScreenRect(), {275, 270, 50, 20});
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPositionAndLayoutKeepsIt) {
  GameObject* canvas = MakeCanvas();
  GameObject* w = Box(canvas, "W", {0, 0}, {100, 100});
  // Gives the transform its laid-out position first, so that the move below starts from there.
  UserInterface::Layout();
  // A tween or helper code moves the object through its Transform.
  Vector3 p = w->transform->LocalPosition();
  w->transform->SetLocalPosition(p + Vector3(30, -12, 0));
  auto* r = w->GetComponent<RectTransform>();
  // Read before another layout: the move must show up in the anchored position straight away.
  EXPECT_EQ(r->AnchoredPosition(), Vector2(30, -12));
  // Two frames, so that a layout pass which wrote back an old position, at once or one frame late,
  // would be noticed.
  Frame();
  Frame();
  EXPECT_EQ(r->AnchoredPosition(), Vector2(30, -12));
  ExpectRectNear(r->ScreenRect(), {640 - 50 + 30, 360 - 50 - 12, 100, 100});
}

TEST_F(UiTest, ScaledAndTurnedWidgetsHitTestInTheirOwnSpace) {
  GameObject* canvas = MakeCanvas();
  GameObject* w = Box(canvas, "W", {0, 0}, {200, 20});
  w->transform->SetLocalEulerAngles({0, 0, 90});
  w->transform->SetLocalScale({2, 1, 1});
  UserInterface::Layout();
  auto* r = w->GetComponent<RectTransform>();
  // Turned a quarter: 400 tall (scaled width), 20 wide.
  ExpectRectNear(r->ScreenRect(), {630, 160, 20, 400}, 0.05f);
  // This point is 190 above the centre, inside the turned widget but far outside the unturned one.
  // The next is 60 to the right, where the opposite holds.
  EXPECT_TRUE(r->ContainsScreenPoint({640, 550}));
  EXPECT_FALSE(r->ContainsScreenPoint({700, 360}));
}

// ---------------------------------------------------------------------------------------------
// Layout groups

TEST_F(UiTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
  GameObject* canvas = MakeCanvas();
  GameObject* row = Widget(canvas, "Row", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 100});
  auto* g = row->AddComponent<HorizontalLayoutGroup>();
  // In the order left, right, top, bottom.
  g->padding = {10, 10, 5, 5};
  g->spacing = 20;
  g->childAlignment = TextAnchor::MiddleCenter;
  // With forced expansion off, the children leave spare room in the row, and the alignment has
  // something to distribute.
  g->childForceExpandWidth = false;
  g->childForceExpandHeight = false;
  GameObject* a = Widget(row, "A", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 40});
  GameObject* b = Widget(row, "B", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {60, 80});
  GameObject* hidden = Widget(row, "Hidden", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {500, 500});
  // An inactive child must take neither width nor spacing; counted in, its 500 units would push
  // the others out of place.
  hidden->SetActive(false);
  UserInterface::Layout();
  // Content 100 + 20 + 60 = 180 wide, centred in 480 of room: starts at 10 + 150.
  ExpectRectNear(a->GetComponent<RectTransform>()->ScreenRect(), {160, 30, 100, 40});
  ExpectRectNear(b->GetComponent<RectTransform>()->ScreenRect(), {280, 10, 60, 80});
  // The content width of 180 plus 10 of padding on each side.
  EXPECT_NEAR(g->PreferredWidth(), 200, 1e-3f);
}

TEST_F(UiTest, VerticalGroupControllingHeightsSharesRoomByFlexibility) {
  GameObject* canvas = MakeCanvas();
  GameObject* col = Widget(canvas, "Col", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 300});
  auto* g = col->AddComponent<VerticalLayoutGroup>();
  // The group now sets the children's heights from their layout elements, so the 10 x 10 they are
  // created with must not show in the result.
  g->childControlHeight = true;
  g->childControlWidth = true;
  g->childForceExpandHeight = false;
  g->spacing = 10;
  // Adds a child with the given preferred height and share of spare room. Children are stacked
  // from the top in the order they are made.
  auto make = [&](const char* name, float pref, float flex) {
    GameObject* go = Widget(col, name, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* e = go->AddComponent<LayoutElement>();
    e->preferredHeight = pref;
    e->flexibleHeight = flex;
    return go->GetComponent<RectTransform>();
  };
  RectTransform* fixed = make("Fixed", 50, 0);
  RectTransform* one = make("One", 20, 1);
  RectTransform* three = make("Three", 20, 3);
  UserInterface::Layout();
  // 300 - 20 spacing - 90 preferred = 190 extra, shared 1 : 3.
  ExpectRectNear(fixed->ScreenRect(), {0, 250, 200, 50});
  // One share is 190 / 4 = 47.5, and the next child gets three of them, 142.5. Everything together
  // fills the column: 50 + 10 + 67.5 + 10 + 162.5 = 300, which is why the last child ends at y =
  // 0.
  EXPECT_NEAR(one->ScreenRect().height, 20 + 47.5f, 0.01f);
  EXPECT_NEAR(three->ScreenRect().height, 20 + 142.5f, 0.01f);
  EXPECT_NEAR(three->ScreenRect().y, 0, 0.01f);
}

// Where the child with a given index should land, for one start corner and fill direction.
struct GridCase {
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  // Position among the nine children, in the order they were added.
  int index;
  Vector2 cellAt;  // column, row of the cell counted from the upper-left
};

class GridPlacement : public UiTest, public ::testing::WithParamInterface<GridCase> {};

// Nine cells in three columns make three rows. The steps from cell to cell are 100 + 10 across and
// 50 + 5 down.
TEST_P(GridPlacement, FixedColumnsFillFromTheStartCorner) {
  const GridCase c = GetParam();
  GameObject* canvas = MakeCanvas();
  GameObject* grid = Widget(canvas, "Grid", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {350, 400});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 5};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  g->startCorner = c.corner;
  g->startAxis = c.axis;
  std::vector<RectTransform*> cells;
  // Created at 1 x 1, so the width checked below can come only from the group's cell size.
  for (int i = 0; i < 9; ++i) cells.push_back(Widget(grid, "Cell", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1})->GetComponent<RectTransform>());
  UserInterface::Layout();
  Rect r = cells[c.index]->ScreenRect();
  // The three columns take 320 of the 350 units and start at the left edge. That also holds for a
  // right start corner, which changes the order of the cells but not the place of the block:
  // column 2 is at x = 220.
  EXPECT_NEAR(r.x, c.cellAt.x * 110, 0.01f);
  // Rows are counted from the top, so the cell's upper edge is compared, going down from 400.
  EXPECT_NEAR(r.y + r.height, 400 - c.cellAt.y * 55, 0.01f);
  EXPECT_NEAR(r.width, 100, 0.01f);
}

// Filled by rows, index 4 is column 4 % 3 = 1, row 4 / 3 = 1. From the upper right the first cell
// is in the last column, from the lower left in the last row, and along the vertical axis the
// second cell lies below the first.
INSTANTIATE_TEST_SUITE_P(Corners, GridPlacement,
                         ::testing::Values(GridCase{GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal, 4, {1, 1}},
                                           GridCase{GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal, 5, {2, 1}},
                                           GridCase{GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::Axis::Horizontal, 0, {2, 0}},
                                           GridCase{GridLayoutGroup::Corner::LowerLeft, GridLayoutGroup::Axis::Horizontal, 0, {0, 2}},
                                           GridCase{GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical, 1, {0, 1}}));

TEST_F(UiTest, SizeFitterGrowsAListToItsChildren) {
  GameObject* canvas = MakeCanvas();
  // Pivot and anchors are at the upper left, so the list keeps its top edge and grows downwards
  // from its initial height of 10.
  GameObject* list = Widget(canvas, "List", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 10});
  auto* g = list->AddComponent<VerticalLayoutGroup>();
  g->padding = {0, 0, 4, 6};
  g->spacing = 2;
  g->childForceExpandHeight = false;
  // The group works out the preferred height and the fitter applies it to the rectangle. The
  // horizontal fit is left alone, as the width is not under test.
  list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i) Widget(list, "Row", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 40});
  UserInterface::Layout();
  // 4 + 5 x 40 + 4 x 2 + 6
  EXPECT_NEAR(list->GetComponent<RectTransform>()->Size().y, 218, 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Fitting the device screen

struct SafeCase {
  Rect safe;
  Vector2 anchorMin, anchorMax;
};
class SafeAreaPanel : public UiTest, public ::testing::WithParamInterface<SafeCase> {};

TEST_P(SafeAreaPanel, AnchorsCoverExactlyTheSafeArea) {
  const SafeCase c = GetParam();
  GameObject* canvas = MakeCanvas();
  // Starts with both anchors in the middle, so the expected values can come only from the
  // component.
  GameObject* panel = Widget(canvas, "Safe", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  UiScreen::SetSize(1000, 500);
  // Set before the component is added, because the anchors are checked right after that, with no
  // Update in between.
  UiScreen::SetSafeArea(c.safe);
  auto* fit = panel->AddComponent<UpdateCanvasSafeSize>();
  // The checks compare anchors and not screen rectangles, so no layout pass is needed in this
  // test.
  auto* r = panel->GetComponent<RectTransform>();
  EXPECT_EQ(r->AnchorMin(), c.anchorMin);
  EXPECT_EQ(r->AnchorMax(), c.anchorMax);
  // A later change of the safe area is taken on the next frame.
  UiScreen::SetSafeArea({0, 0, 1000, 500});
  // In the first case the area is the same as before and nothing should move; in the second the
  // anchors must open up to the full window.
  fit->Update();
  EXPECT_EQ(r->AnchorMin(), Vector2(0, 0));
  EXPECT_EQ(r->AnchorMax(), Vector2(1, 1));
}

// In the second case 50 / 1000 = 0.05 on the left, (50 + 900) / 1000 = 0.95 on the right and 480 /
// 500 = 0.96 at the top, as with cut-outs at the sides and a bar above.
INSTANTIATE_TEST_SUITE_P(Areas, SafeAreaPanel,
                         ::testing::Values(SafeCase{{0, 0, 1000, 500}, {0, 0}, {1, 1}},
                                           SafeCase{{50, 0, 900, 480}, {0.05f, 0}, {0.95f, 0.96f}}));

TEST_F(UiTest, AutoMatchFollowsHeightOnlyOnScreensWiderThanTheDesign) {
  AutoMatchCanvas m;
  // The result is used as a canvas match value: 1 scales by height, 0 by width. These screens get
  // one or the other, not a blend.
  EXPECT_EQ(m.MatchFor({1280, 720}), 1.0f);
  EXPECT_EQ(m.MatchFor({720, 1280}), 0.0f);
  EXPECT_EQ(m.MatchFor({600, 1280}), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Authored widgets

TEST_F(UiTest, ScreenTemplatesSetWidgetFieldsByNameAndReportBadValues) {
  GameObject* go = GetWorld().CreateObject("Bar");
  go->AddComponent<RectTransform>();
  const ComponentType* type = ComponentRegistry::Get().Find("Image");
  ASSERT_NE(type, nullptr);
  auto* image = go->AddComponent<Image>();
  // The setters need a context for fields that refer to other objects. The fields set here are
  // enums, so dropping such requests is enough.
  struct NoRefs final : LoadContext {
    void DeferReference(std::string, std::function<void(GameObject*)>) override {}
  } ctx;
  // Calls the setter registered under the field's name, the way loaded data would reach it. The
  // returned string tells success from failure: good values must give the string compared with
  // below, bad ones a different one. A name that is not registered makes at() throw.
  auto set = [&](const char* field, const Json& value) { return type->fields.at(field)(image, value, ctx); };
  EXPECT_EQ(set("imageType", Json("Filled")), "");
  EXPECT_EQ(image->type, ImageType::Filled);
  // Enum fields also take the number of a value; 1 stands for Sliced.
  EXPECT_EQ(set("imageType", Json(1)), "");
  EXPECT_EQ(image->type, ImageType::Sliced);
  EXPECT_EQ(set("fillMethod", Json("Radial360")), "");
  EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
  EXPECT_NE(set("imageType", Json("Round")), "");
  EXPECT_NE(set("fillMethod", Json(9)), "");
  // The rejected 9 must not have been written: the value set earlier is still there.
  EXPECT_EQ(image->fillMethod, FillMethod::Radial360);

  const ComponentType* text = ComponentRegistry::Get().Find("Text");
  auto* label = go->AddComponent<Text>();
  EXPECT_EQ(text->fields.at("alignment")(label, Json("LowerRight"), ctx), "");
  EXPECT_EQ(label->alignment, TextAnchor::LowerRight);
  // "Middle" is only part of a valid name such as MiddleCenter, and a partial match must not be
  // accepted.
  EXPECT_NE(text->fields.at("alignment")(label, Json("Middle"), ctx), "");
}
