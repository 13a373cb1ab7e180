// What graphics build: filled and sliced image geometry, rich-text runs and their colours,
// wrapping and best fit, the frame-rate readout, and the picture of a text standing in the world.
#include <cmath>
#include <span>
#include <string>

#include "engine/ui/Font.h"
#include "platform/render.h"
#include "platform/ui_particles.h"
#include "platform/world_text.h"
#include "runtime/ui_helpers/AutoSizeCamera.h"
#include "runtime/ui_helpers/FpsLogger.h"
#include "tests/ui/ui_test_support.h"

namespace {
// Sums the triangles of an unindexed list, three vertices each, by half the cross product of two
// sides. The absolute value makes the winding irrelevant, and it also means that overlapping
// triangles count twice, so an exact area shows there is no overlap.
float Area(const UiMesh& mesh) {
  float a = 0;
  for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
    const UiVertex &p = mesh.vertices[i], &q = mesh.vertices[i + 1], &r = mesh.vertices[i + 2];
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}
Rect BoundsOf(const UiMesh& mesh) {
  // The limits start inside out so that the first vertex replaces them all. An empty mesh leaves
  // them so and gives a width of -2e9; callers have to make sure there is something in the mesh.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& v : mesh.vertices) {
    x0 = std::min(x0, v.x);
    y0 = std::min(y0, v.y);
    x1 = std::max(x1, v.x);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// One fill setting with the share of the 100 x 100 square it must cover. Area and bounds are both
// needed, since different wedges can share the same bounds.
struct FillCase {
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float areaFraction;
  Rect bounds;  // of the filled part, in the 100 x 100 rectangle centred on its pivot
};
class FilledImage : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImage, CoversTheFilledShareFromItsOrigin) {
  const FillCase c = GetParam();
  GameObject* canvas = MakeCanvas();
  auto* image = Box(canvas, "Ring", {0, 0}, {100, 100})->AddComponent<Image>();
  image->type = ImageType::Filled;
  image->fillMethod = c.method;
  image->fillOrigin = c.origin;
  image->fillClockwise = c.clockwise;
  image->fillAmount = c.amount;
  UiMesh mesh;
  // The mesh is built directly, without a frame. Its coordinates are relative to the pivot in the
  // middle of the box, so the square runs from -50 to 50.
  image->PopulateMesh(mesh);
  EXPECT_NEAR(Area(mesh), c.areaFraction * 100 * 100, 0.5f);
  // An amount of zero produces no geometry to measure, so the bounds are checked only when
  // something is filled.
  if (c.areaFraction > 0) ExpectRectNear(BoundsOf(mesh), c.bounds, 0.01f);
}

// The clockwise eighth and quarter have the same 50 x 50 bounds; only the areas, 1250 and 2500,
// tell the triangle from the full quadrant. Radial90 at one half is similar: its triangle touches
// all four sides but covers 5000 of 10000.
INSTANTIATE_TEST_SUITE_P(
    Fills, FilledImage,
    ::testing::Values(
        FillCase{FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {-50, -50, 25, 100}},
        FillCase{FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {25, -50, 25, 100}},
        FillCase{FillMethod::Vertical, 1, true, 0.4f, 0.4f, {-50, 10, 100, 40}},
        // From the bottom, clockwise: first the lower-left eighth, then the left half...
        FillCase{FillMethod::Radial360, 0, true, 0.125f, 0.125f, {-50, -50, 50, 50}},
        FillCase{FillMethod::Radial360, 0, true, 0.25f, 0.25f, {-50, -50, 50, 50}},
        FillCase{FillMethod::Radial360, 0, true, 0.5f, 0.5f, {-50, -50, 50, 100}},
        FillCase{FillMethod::Radial360, 0, false, 0.5f, 0.5f, {0, -50, 50, 100}},
        FillCase{FillMethod::Radial360, 2, true, 0.25f, 0.25f, {0, 0, 50, 50}},
        FillCase{FillMethod::Radial360, 0, true, 1.0f, 1.0f, {-50, -50, 100, 100}},
        FillCase{FillMethod::Radial360, 0, true, 0.0f, 0.0f, {}},
        FillCase{FillMethod::Radial90, 0, true, 0.5f, 0.5f, {-50, -50, 100, 100}},
        FillCase{FillMethod::Radial180, 0, true, 0.5f, 0.5f, {-50, -50, 50, 100}}));

TEST_F(UiTest, SlicedImageKeepsItsCornersWhenStretched) {
  GameObject* canvas = MakeCanvas();
  auto* image = Box(canvas, "Panel", {0, 0}, {300, 120})->AddComponent<Image>();
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->width = bitmap->height = 64;
  bitmap->rgba.assign(64 * 64 * 4, 255);
  // The four numbers are the borders in pixels of the sprite. With 64 pixels a side, the
  // stretchable middle is 32 x 32.
  image->sprite = MakeSprite(bitmap, {16, 16, 16, 16});
  image->type = ImageType::Sliced;
  UiMesh mesh;
  image->PopulateMesh(mesh);
  // Three columns by three rows make nine quads of two triangles each. The check is fatal because
  // the lines below read the first six vertices.
  ASSERT_EQ(mesh.vertices.size(), 9u * 6u);
  // The lower-left quad is the 16-unit corner, drawing the sprite's lower-left 16 pixels.
  UiMesh corner;
  corner.vertices.assign(mesh.vertices.begin(), mesh.vertices.begin() + 6);
  ExpectRectNear(BoundsOf(corner), {-150, -60, 16, 16});
  // The third vertex is the corner's inner one: 16 of 64 pixels across is 0.25. The v axis runs
  // down from the top of the picture, so 16 pixels above the bottom is 1 - 0.25 = 0.75.
  EXPECT_NEAR(corner.vertices[2].u, 0.25f, 1e-5f);
  EXPECT_NEAR(corner.vertices[2].v, 0.75f, 1e-5f);
  // Too small for its borders: they shrink together and nothing overlaps.
  image->Rect()->SetSizeDelta({20, 20});
  // Emptied before it is used again, so that the area below counts only the small version.
  mesh.Clear();
  image->PopulateMesh(mesh);
  // The borders would need 32 units where there are only 20. Since Area counts overlaps twice,
  // exactly 20 x 20 = 400 shows that they shrank and do not cross.
  EXPECT_NEAR(Area(mesh), 400, 0.01f);
}

TEST_F(UiTest, AHorizontalFillOfASlicedImageKeepsItsRoundedStart) {
  GameObject* canvas = MakeCanvas();
  auto* bar = Box(canvas, "Bar", {0, 0}, {200, 40})->AddComponent<Image>();
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->width = bitmap->height = 64;
  bitmap->rgba.assign(64 * 64 * 4, 255);
  bar->sprite = MakeSprite(bitmap);
  // The border is set on the image, as this sprite is made without one. The filled bar must be
  // sliced by it just as by a border that comes with the sprite.
  bar->sliceBorder = {20, 20, 20, 20};
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.3f;
  UiMesh mesh;
  bar->PopulateMesh(mesh);
  EXPECT_NEAR(Area(mesh), 0.3f * 200 * 40, 0.5f);
  // A fill of 0.3 over 200 units is 60, measured from the left edge at -100.
  ExpectRectNear(BoundsOf(mesh), {-100, -20, 60, 40});
  // The start keeps the sprite's left border (20 units for 20 pixels of 64), unstretched.
  float leftmostU = 1, widestU = 0;
  for (auto& v : mesh.vertices) {
    if (v.x == -100) leftmostU = std::min(leftmostU, v.u);
    // The border ends at x -80. Vertices of neighbouring slices may meet there, so the largest u
    // is taken, with a small tolerance for rounding in the position.
    if (std::fabs(v.x - (-80)) < 1e-3f) widestU = std::max(widestU, v.u);
  }
  EXPECT_NEAR(leftmostU, 0, 1e-5f);
  // If the whole picture were squeezed or cut as one piece, u at 20 units would be 20/60 or 20/200
  // and not 20/64.
  EXPECT_NEAR(widestU, 20.0f / 64, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Texts

namespace {
const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
}  // namespace

// The markup and the runs expected from it, in reading order. Where a run leaves out its last
// field, it is not bold.
struct RichCase {
  const char* markup;
  std::vector<TextSpan> spans;
};
class RichText : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichText, SplitsMarkupIntoColouredAndBoldRuns) {
  const RichCase& c = GetParam();
  // Runs are compared whole, so text, colour, weight and the way the string is split must all
  // match. White is the colour outside any tag.
  EXPECT_EQ(ParseRichText(c.markup, kWhite, false), c.spans) << c.markup;
}

// In the nested case the run after the inner closing tag is green again, so colours have to be
// kept as a stack. Hex 80 is 128, which gives the alpha of 128/255. Broken tags must come back as
// one unsplit run.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichText,
    ::testing::Values(
        RichCase{"plain", {{"plain", kWhite, false}}},
        RichCase{"Get <color=#FF0000>100</color> coins", {{"Get ", kWhite}, {"100", kRed}, {" coins", kWhite}}},
        RichCase{"<color=#ff000080>half</color>", {{"half", {1, 0, 0, 128 / 255.0f}}}},
        RichCase{"<color=#00FF00>a<color=#FF0000>b</color>c</color>", {{"a", kGreen}, {"b", kRed}, {"c", kGreen}}},
        RichCase{"<b>Bold</b> <color=#FF0000><b>both</b></color>",
                 {{"Bold", kWhite, true}, {" ", kWhite}, {"both", kRed, true}}},
        // Tags that do not close, do not open or are unknown stay as they are written.
        RichCase{"<color=#FF0000>open", {{"<color=#FF0000>open", kWhite}}},
        RichCase{"a</color>b", {{"a</color>b", kWhite}}},
        RichCase{"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kWhite}}},
        RichCase{"1 < 2 > 0", {{"1 < 2 > 0", kWhite}}}));

TEST_F(UiTest, RichTextGlyphsCarryTheirRunColours) {
  GameObject* canvas = MakeCanvas();
  auto* text = Box(canvas, "Label", {0, 0}, {600, 60})->AddComponent<Text>();
  text->text = "AB<color=#FF0000>CD</color>";
  // Blue as the base makes the two sources easy to tell apart: multiplying it with the red of the
  // tag would give black, so pure red below shows that the tag replaces the colour.
  text->color = {0, 0, 1, 1};
  UiMesh mesh;
  text->PopulateMesh(mesh);
  // Four letters at six vertices each; the tags themselves must not produce glyphs.
  ASSERT_EQ(mesh.vertices.size(), 4u * 6u);
  // Reads the first vertex of a glyph's six, which is enough because a glyph has one colour.
  auto colourOf = [&](size_t glyph) {
    const UiVertex& v = mesh.vertices[glyph * 6];
    return std::vector<int>{v.r, v.g, v.b};
  };
  EXPECT_EQ(colourOf(0), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(colourOf(1), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(colourOf(2), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(colourOf(3), (std::vector<int>{255, 0, 0}));
  // Glyphs run left to right.
  EXPECT_LT(mesh.vertices[0].x, mesh.vertices[18].x);
}

TEST_F(UiTest, TextWrapsAtSpacesAndBestFitShrinksToTheRectangle) {
  GameObject* canvas = MakeCanvas();
  auto* text = Box(canvas, "Label", {0, 0}, {200, 200})->AddComponent<Text>();
  text->fontSize = 20;
  text->text = "one two three four five six seven";
  auto lines = text->Lines();
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (auto& l : lines) {
    EXPECT_NE(l.front(), ' ');
    EXPECT_NE(l.back(), ' ');
    // Putting the lines together with single spaces must give back the original text, which shows
    // that wrapping consumes exactly the space at each break and loses no word.
    joined += (joined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(joined, text->text);
  EXPECT_LE(text->PreferredHeight(), 200);

  // Best fit: a long line must shrink below the maximum to fit one 40-unit-high line.
  text->Rect()->SetSizeDelta({200, 40});
  // Overflow keeps the title on one line. If it could wrap, a larger size might fit by using more
  // lines, and the width checks below would say nothing.
  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 8;
  text->resizeTextMaxSize = 40;
  text->text = "a rather long title";
  // The answer must lie between the two limits, and strictly below 40, which shows that shrinking
  // has really taken place.
  int size = text->ResolvedFontSize();
  EXPECT_LT(size, 40);
  EXPECT_GE(size, 8);
  text->fontSize = size;
  EXPECT_LE(text->PreferredWidth(), 200.5f);
  text->fontSize = size + 1;
  // One size larger must be too wide, so the size found is the largest that fits and not just any
  // that does. The half unit allowed above covers rounding in the measured width.
  EXPECT_GT(text->PreferredWidth(), 200);
}

TEST_F(UiTest, CenteredTextSitsInTheMiddleOfItsRectangle) {
  GameObject* canvas = MakeCanvas();
  auto* text = Box(canvas, "Title", {0, 0}, {400, 100})->AddComponent<Text>();
  text->fontSize = 30;
  text->alignment = TextAnchor::MiddleCenter;
  text->text = "HIDEOUT";
  UiMesh mesh;
  text->PopulateMesh(mesh);
  Rect b = BoundsOf(mesh);
  // The bounds are those of the drawn letters, which need not fill their line evenly, so the
  // middle may be a few units off.
  EXPECT_NEAR(b.x + b.width / 2, 0, 3);
  EXPECT_NEAR(b.y + b.height / 2, 0, 4);
  EXPECT_NEAR(b.width, text->PreferredWidth(), 4);
}

// ---------------------------------------------------------------------------------------------
// Frame-rate readout

struct FpsCase {
  int framesPerSecond;
  bool average;
  const char* shown;
  bool good;
};
class FpsReadout : public ::testing::TestWithParam<FpsCase> {};

TEST_P(FpsReadout, ShowsTheCountOfEachSecondInItsColour) {
  const FpsCase c = GetParam();
  FpsLogger fps;
  fps.showAvarage = c.average;
  double t = 0;
  // The first tick at time zero gives the counting its start; the frames after it are then whole
  // intervals.
  fps.Tick(t);
  // Three seconds at the given rate: the shown count is the last second's.
  for (int i = 0; i < 3 * c.framesPerSecond; ++i) {
    t += 1.0 / c.framesPerSecond;
    // Adding 1/60 many times can end a hair short of a full second. The extra nanosecond pushes
    // the tick over that boundary, so the last second is counted as complete.
    fps.Tick(t + 1e-9);
  }
  EXPECT_EQ(fps.Shown(), c.shown);
  EXPECT_EQ(fps.ShownColor(), c.good ? fps.goodFpsColor : fps.badFpsColor);
  fps.showFps = false;
  fps.Tick(t + 1);
  // Hiding the readout takes effect at the next tick, which clears the text.
  EXPECT_EQ(fps.Shown(), "");
}

// 55 frames still count as good and 30 do not, so the limit lies somewhere between them. With the
// average switched on, a second line is added to the first.
INSTANTIATE_TEST_SUITE_P(Rates, FpsReadout,
                         ::testing::Values(FpsCase{60, false, "FPS: 60", true}, FpsCase{55, false, "FPS: 55", true},
                                           FpsCase{30, false, "FPS: 30", false},
                                           FpsCase{30, true, "FPS: 30\nAvarage: 30", false}));

TEST(AutoSizeCameraTest, WidensTheViewOnScreensTallerThanTheDesign) {
  AutoSizeCamera c;
  EXPECT_NEAR(c.FactorFor({1920, 1080}), 1, 1e-5f);
  // The factor is the screen's height over its width divided by the same ratio of the design: 0.75
  // / 0.5625 is about 1.33 for this 4:3 screen.
  EXPECT_NEAR(c.FactorFor({1440, 1080}), (1080.0f / 1440) / (1080.0f / 1920), 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// The draw list

TEST_F(UiTest, GroupsFadeAndMasksClipWhatIsDrawnAndTouched) {
  GameObject* canvas = MakeCanvas();
  GameObject* faded = Box(canvas, "Faded", {-300, 0}, {100, 100});
  // The group sits on an object without a picture of its own, so its alpha can show only through
  // the child.
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = Box(faded, "Inner", {0, 0}, {50, 50});
  inner->AddComponent<Image>()->color = {1, 1, 1, 0.5f};

  GameObject* view = Widget(canvas, "View", {0, 0}, {0, 0}, {0, 0}, {600, 300}, {100, 100});
  view->AddComponent<RectMask2D>();
  int clicks = 0;
  // Half of this button sticks out of the view on the right.
  MakeButton(view, "Half", {50, 0}, {100, 100}, &clicks);

  UiDrawList list;
  UserInterface::Build(list);
  // One batch for the faded picture and one for the button; the clip rectangle keeps the second
  // apart from the first.
  ASSERT_EQ(list.batches.size(), 2u);
  // The group's and the picture's alpha multiply: 0.25 x 255 is 63.75, stored as 64.
  EXPECT_EQ(list.batches[0].vertices.front().a, 64);  // 0.5 x 0.5
  EXPECT_FALSE(list.batches[0].clip);
  ASSERT_TRUE(list.batches[1].clip);
  ExpectRectNear(list.batches[1].clipRect, {600, 300, 100, 100});
  // The part outside the view is not drawn there and takes no finger.
  Tap(0, {740, 350});
  // The button spans x 650 to 750 but the view ends at 700, so a finger at 740 is on the button
  // and still outside the mask.
  EXPECT_EQ(clicks, 0);
  Tap(0, {690, 350});
  EXPECT_EQ(clicks, 1);
  // A fully transparent group draws nothing at all.
  faded->GetComponent<CanvasGroup>()->alpha = 0;
  UserInterface::Build(list);
  // The list was not emptied by the test, yet only the button's batch remains, so Build starts the
  // list over instead of adding to it.
  EXPECT_EQ(list.batches.size(), 1u);
}

// The layout pass keeps what it found among each widget's children; it must still follow a
// reordering, a widget that gains its rectangle later and one added deeper down.
TEST_F(UiTest, DrawingOrderFollowsSiblingOrderAndWidgetsAddedLater) {
  GameObject* canvas = MakeCanvas();
  GameObject* first = Box(canvas, "First", {0, 0}, {200, 200});
  first->AddComponent<Image>();
  GameObject* second = Box(canvas, "Second", {0, 0}, {200, 200});
  second->AddComponent<Image>();
  Frame();
  EXPECT_EQ(EventSystem::RaycastTop({640, 360}), second);
  // Moving the second box to index 0 puts it below the first. Both have the same rectangle, so the
  // top-most target must change with the order alone.
  second->transform->SetSiblingIndex(0);
  Frame();
  EXPECT_EQ(EventSystem::RaycastTop({640, 360}), first);

  // This child has an ordinary transform and no rectangle, so it is not a widget yet and the
  // target must stay the same.
  GameObject* plain = GetWorld().CreateObject("Plain");
  plain->transform->SetParent(canvas->transform, false);
  Frame();
  EXPECT_EQ(EventSystem::RaycastTop({640, 360}), first);
  // The rectangle arrives after a layout pass has already seen the object without one. The pass
  // must look again and find it as the last, top-most child.
  auto* rect = plain->AddComponent<RectTransform>();
  rect->SetSizeDelta({200, 200});
  plain->AddComponent<Image>();
  Frame();
  EXPECT_EQ(EventSystem::RaycastTop({640, 360}), plain);

  // Added two levels down without a picture, so it cannot take a finger itself and its parent is
  // found. Once it has an image it wins, because children are drawn over their parent.
  GameObject* deep = Box(second, "Deep", {0, 0}, {50, 50});
  second->transform->SetSiblingIndex(2);
  Frame();
  EXPECT_EQ(EventSystem::RaycastTop({640, 360}), second);
  deep->AddComponent<Image>();
  Frame();
  EXPECT_EQ(EventSystem::RaycastTop({640, 360}), deep);
}

TEST_F(UiTest, ANestedCanvasWithItsOwnOrderDrawsAboveHigherSiblings) {
  GameObject* low = MakeCanvas({1280, 720}, 1, 0);
  GameObject* high = MakeCanvas({1280, 720}, 1, 5);
  auto* popupCanvas = Box(low, "Popup", {0, 0}, {100, 100})->AddComponent<Canvas>();
  // The popup hangs under the canvas of order 0, but with this flag its own order of 9 counts,
  // which places it above the canvas of order 5.
  popupCanvas->overrideSorting = true;
  popupCanvas->sortOrder = 9;
  popupCanvas->gameObject->AddComponent<Image>()->color = {1, 0, 0, 1};
  Box(high, "Cover", {0, 0}, {300, 300})->AddComponent<Image>()->color = {0, 0, 1, 1};
  EXPECT_EQ(UserInterface::CanvasesInOrder(),
            (std::vector<Canvas*>{low->GetComponent<Canvas>(), high->GetComponent<Canvas>(), popupCanvas}));
  UiDrawList list;
  UserInterface::Build(list);
  ASSERT_FALSE(list.batches.empty());
  // Batches are drawn in list order, so the last vertex belongs to what ends up on top. Red marks
  // the popup and blue the cover that overlaps it.
  const UiVertex& last = list.batches.back().vertices.back();
  EXPECT_EQ(last.r, 255);
  EXPECT_EQ(last.b, 0);
  EXPECT_EQ(EventSystem::RaycastTop({640, 360}), popupCanvas->gameObject);
}

TEST_F(UiTest, UiParticlesBurstAndFadeOnRealTimeWhileTheGameIsPaused) {
  GameObject* canvas = MakeCanvas();
  auto* fx = Box(canvas, "Coins", {0, 0}, {10, 10})->AddComponent<UiParticleEffect>();
  fx->burst = 12;
  fx->lifetime = 0.5f;
  fx->endColor = {1, 1, 1, 0};
  // With the game's time stopped, anything that ages below must be running on real time. The scale
  // is global, so it is set back to 1 before the stream is tested.
  Time::SetTimeScale(0);
  fx->Play();
  // The burst appears inside Play itself, before any frame has run.
  EXPECT_EQ(fx->ParticleCount(), 12u);
  Frame();
  UiMesh mesh;
  fx->PopulateMesh(mesh);
  EXPECT_EQ(mesh.vertices.size(), 12u * 6u);
  EXPECT_LT(mesh.vertices[0].a, 255);  // already fading
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(fx->ParticleCount(), 0u);
  EXPECT_FALSE(fx->IsPlaying());
  Time::SetTimeScale(1);
  // A looping stream keeps emitting until stopped.
  fx->burst = 0;
  // With no burst, particles come only from the rate, so the count after 30 frames shows steady
  // emission. The expected number is kept low because it depends on how the time falls on frames.
  fx->rate = 60;
  fx->loop = true;
  fx->Play();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_GT(fx->ParticleCount(), 10u);
  fx->Stop(true);
  // No frame runs between the stop and this check: with true, the living particles are removed at
  // once instead of being left to fade.
  EXPECT_EQ(fx->ParticleCount(), 0u);
}

TEST(GlyphAtlasTest, AFullAtlasStartsAfreshAndKeepsRasterising) {
  engine::Font* font = engine::Font::Get(false);
  ASSERT_NE(font, nullptr);
  bool cleared = false;
  // Large sizes fill the atlas quickly; every glyph must still come out placed.
  for (int size = 200; size < 320 && !cleared; size += 7)
    for (uint32_t c = 'A'; c <= 'Z'; ++c) {
      // Asking for a glyph places it in the shared atlas, which may grow or restart. The atlas is
      // therefore fetched only after this call, so that both belong together.
      const auto& g = font->GlyphAt(c, size);
      ASSERT_GT(g.width, 0) << "size " << size;
      const auto& img = *engine::Font::Atlas();
      EXPECT_LE(g.y + g.height, img.height);
      // Once at its largest, a glyph placed back at the top means the atlas restarted; the white
      // corner is always there.
      if (img.height >= 4096 && g.y < 50 && size > 200) cleared = true;
      ASSERT_EQ(img.channels, 1) << "a coverage mask";
      // With one byte per pixel, this index is column 2 of row 2. It is checked after each glyph,
      // so a restart that wiped the corner without redrawing it would fail at once.
      EXPECT_EQ(img.rgba[2 * static_cast<size_t>(img.width) + 2], 255);
    }
  // The loop ends by itself once all sizes are used, so a restart that never happened has to be
  // caught here.
  EXPECT_TRUE(cleared);
}

TEST_F(UiTest, TextDropsLinesThatDoNotFitUnlessItMayOverflow) {
  GameObject* canvas = MakeCanvas();
  auto* text = Box(canvas, "Body", {0, 0}, {400, 70})->AddComponent<Text>();
  text->fontSize = 20;
  text->text = "one\ntwo\nthree\nfour";
  // Returns the bounds of all drawn glyphs. Only y is used below, the lowest edge of the text.
  auto lineTops = [&] {
    UiMesh mesh;
    text->PopulateMesh(mesh);
    return BoundsOf(mesh);
  };
  // Lines are about 23 units apart: three fit in 70.
  Rect truncated = lineTops();
  // The box reaches down to -35. Three lines take about 69 of its 70 units, but four need about
  // 92, so the last line must be missing here and stick out below once overflow is allowed.
  EXPECT_GT(truncated.y, -35);
  text->verticalOverflow = VerticalWrapMode::Overflow;
  Rect overflowing = lineTops();
  EXPECT_LT(overflowing.y, -35);
}

TEST_F(UiTest, PreservedAspectFitsTheSpriteInsideItsRectangle) {
  GameObject* canvas = MakeCanvas();
  auto* image = Box(canvas, "Icon", {0, 0}, {200, 100})->AddComponent<Image>();
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->width = 64;
  bitmap->height = 64;
  bitmap->rgba.assign(64 * 64 * 4, 255);
  image->sprite = MakeSprite(bitmap);
  image->preserveAspect = true;
  UiMesh mesh;
  image->PopulateMesh(mesh);
  // A square picture in a 200 x 100 box is limited by the height, so it becomes 100 x 100 and
  // stays in the middle, with 50 units free on either side.
  ExpectRectNear(BoundsOf(mesh), {-50, -50, 100, 100});
}

namespace {
// Keeps the last billboard picture; draws nothing.
class BillboardCatcher final : public IRenderer {
 public:
  // Null until something is drawn as a billboard, which the test uses to tell that the label
  // submitted a picture. A later one replaces it.
  ImagePtr picture;
  std::string Name() const override { return "catcher"; }
  void SetScreenSize(const Vector2&, const Vector2&) override {}
  Vector2 ScreenSize() const override { return {640, 480}; }
  // The lighting has to be stored, because GetLighting returns a reference that must stay valid
  // after the call.
  void SetLighting(const Lighting& l) override { lighting_ = l; }
  const Lighting& GetLighting() const override { return lighting_; }
  void BeginFrame(const Camera&, const RenderTexturePtr&) override {}
  void Submit(const MeshPtr&, const Material&, const Matrix4&, bool) override {}
  void SubmitBillboard(const ImagePtr& image, const Vector3&, const Vector2&, const Color&, BillboardMode) override {
    picture = image;
  }
  void SubmitSprite(const ImagePtr&, const Matrix4&, const Color&) override {}
  void SubmitLine(const Vector3&, const Vector3&, const Color&, bool) override {}
  void SubmitTrail(const Trail&) override {}
  void SubmitParticles(std::span<const Particle>, const ImagePtr&, bool) override {}
  void DrawUi(const UiDrawList&) override {}
  void EndFrame() override {}
  ImagePtr ReadPixels() override { return nullptr; }
  const RenderStats& Stats() const override { return stats_; }

 private:
  Lighting lighting_;
  RenderStats stats_;
};
}  // namespace

TEST_F(UiTest, WorldTextIsWhiteLettersOverItsOutlineOnTransparency) {
  // The picture is made from the glyph atlas's coverage: letters white and opaque at their cores,
  // the outline's colour round them, nothing in the corners.
  auto* label = GetWorld().CreateObject("Name")->AddComponent<WorldText>();
  label->text = "HIDE";
  // Blue shares no full channel with pure red or green and differs from white in two, so letter
  // and outline pixels can be told apart exactly.
  label->outlineColor = Color(0, 0, 1, 1);
  BillboardCatcher catcher;
  label->Draw(catcher, Camera{});
  ASSERT_NE(catcher.picture, nullptr);
  const Bitmap& p = *catcher.picture;
  // Four bytes per pixel, unlike the atlas with its single channel. The loop below depends on this
  // layout.
  ASSERT_EQ(p.rgba.size(), static_cast<size_t>(p.width) * p.height * 4);
  int letter = 0, outline = 0;
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    // Only fully opaque, pure white pixels count. Blended edge pixels match neither colour, so
    // both counts measure solid cores.
    if (p.rgba[i + 3] == 255 && p.rgba[i] == 255 && p.rgba[i + 1] == 255 && p.rgba[i + 2] == 255) ++letter;
    if (p.rgba[i + 3] == 255 && p.rgba[i] == 0 && p.rgba[i + 1] == 0 && p.rgba[i + 2] == 255) ++outline;
  }
  EXPECT_GT(letter, 100);
  EXPECT_GT(outline, 100);
  // Index 3 is the alpha of the very first pixel.
  EXPECT_EQ(p.rgba[3], 0) << "the top-left corner is clear";
}
