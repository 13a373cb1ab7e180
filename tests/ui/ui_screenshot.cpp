// A small screen drawn in a real window (run under Xvfb): a panel with a title, rich text, a
// progress ring, a slider and a button pressed by a synthetic tap. Saves a PNG and checks that
// what was drawn is where the layout put it.
//   ui_screenshot FILE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/input.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {
// Builds a widget below the parent, or a root object when the parent is null. The pivot is set
// with false and the position comes last, so the widget ends up at exactly the given position,
// with no correction made for the pivot.
GameObject* Widget(GameObject* parent, const char* name, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos,
                   Vector2 size) {
  GameObject* go = GetWorld().CreateObject(name);
  if (parent) go->transform->SetParent(parent->transform, false);
  auto* r = go->AddComponent<RectTransform>();
  r->SetAnchors(aMin, aMax);
  r->SetPivot(pivot, false);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return go;
}
// Here pos is the offset from the parent's centre to the widget's own centre.
GameObject* Centered(GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
  return Widget(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}
// The text goes on a child stretched over the whole parent, so the alignment works within the
// parent's rectangle and the parent can carry an image of its own.
Text* Label(GameObject* parent, const char* name, const std::string& text, int size, Color color, TextAnchor a,
            bool bold = false) {
  GameObject* go = Widget(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = a;
  t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  // A label covers its parent completely; as a raycast target it could take the tap meant for the
  // button below it.
  t->raycastTarget = false;
  return t;
}

struct Pixel {
  int r, g, b;
};
// Bitmap rows run from the top while UI coordinates start at the bottom, hence the flip. There is
// no range check, so the caller has to pass a point inside the image.
Pixel At(const Bitmap& img, int x, int yFromBottom) {
  int y = img.height - 1 - yFromBottom;
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}
// Compares channel by channel and ignores alpha. The tolerance absorbs rounding and slight
// blending differences.
bool Near(Pixel p, Color c, int tolerance = 24) {
  return std::abs(p.r - static_cast<int>(c.r * 255)) <= tolerance &&
         std::abs(p.g - static_cast<int>(c.g * 255)) <= tolerance &&
         std::abs(p.b - static_cast<int>(c.b * 255)) <= tolerance;
}
// Pixels of a rectangle (window pixels) close to a colour.
int Count(const Bitmap& img, const Rect& r, Color c) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
      if (x >= 0 && y >= 0 && x < img.width && y < img.height && Near(At(img, x, y), c, 40)) ++n;
  return n;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui_screenshot FILE\n");
    // 2 stands for wrong usage; 1 is returned for a failed start, a failed save or a failed check.
    return 2;
  }
  WindowSettings settings;
  settings.title = "ui_screenshot";
  settings.vsync = false;
  settings.targetFrameRate = 0;
  // The window comes first because the renderer needs its GL context.
  auto window = CreateSdlWindow(settings);
  if (!window) return 1;
  auto renderer = CreateGlRenderer();
  if (!renderer) return 1;

  const Color panelColor{0.16f, 0.19f, 0.28f, 1};
  const Color buttonColor{0.98f, 0.62f, 0.12f, 1};
  const Color ringColor{0.25f, 0.85f, 0.45f, 1};
  const Color white{1, 1, 1, 1};

  GameObject* canvas = Widget(nullptr, "Canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  // Scales by height alone, which is why pixel positions further down can be worked out from the
  // height divided by 720.
  scaler->matchWidthOrHeight = 1;
  canvas->AddComponent<Image>()->color = {0.09f, 0.10f, 0.14f, 1};

  GameObject* panel = Centered(canvas, "Panel", {0, 0}, {640, 440});
  panel->AddComponent<Image>()->color = panelColor;
  // Stretched along the panel's top edge: the -40 is relative to the panel's width, giving 600 x
  // 60, placed 20 below the top. The body below follows the same pattern and starts 10 units under
  // the title.
  GameObject* title = Widget(panel, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 60});
  Label(title, "Text", "HIDEOUT", 48, white, TextAnchor::MiddleCenter, true);
  GameObject* body = Widget(panel, "Body", {0, 1}, {1, 1}, {0.5f, 1}, {0, -90}, {-60, 80});
  Label(body, "Text", "Find <color=#FFD23C>3 keys</color> and <b>stay hidden</b> until the seekers give up.", 24,
        {0.85f, 0.88f, 0.95f, 1}, TextAnchor::UpperCenter);

  GameObject* ring = Widget(panel, "Ring", {0, 0}, {0, 0}, {0.5f, 0.5f}, {120, 200}, {120, 120});
  auto* fill = ring->AddComponent<Image>();
  fill->color = ringColor;
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Radial360;
  fill->fillOrigin = static_cast<int>(Origin360::Top);
  // 0.7 of a turn is 252 degrees from the top, which leaves the last 108 degrees, on the upper
  // left, empty. The two ring checks at the end depend on this.
  fill->fillAmount = 0.7f;

  GameObject* slider = Widget(panel, "Slider", {0, 0}, {0, 0}, {0, 0.5f}, {230, 200}, {360, 24});
  slider->AddComponent<Image>()->color = {0.3f, 0.33f, 0.42f, 1};
  GameObject* sliderFill = Widget(slider, "Fill", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  sliderFill->AddComponent<Image>()->color = {0.45f, 0.7f, 1, 1};
  auto* s = slider->AddComponent<Slider>();
  s->fillRect = sliderFill->GetComponent<RectTransform>();
  s->SetValue(0.6f);

  GameObject* buttonGo = Widget(panel, "Play", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {260, 80});
  buttonGo->AddComponent<Image>()->color = buttonColor;
  auto* button = buttonGo->AddComponent<Button>();
  auto* buttonShadow = buttonGo->AddComponent<Shadow>();
  // y points upwards, so the shadow falls to the right and below.
  buttonShadow->effectDistance = {3, -4};
  Text* buttonLabel = Label(buttonGo, "Label", "PLAY", 34, white, TextAnchor::MiddleCenter, true);
  int clicks = 0;
  // The listener refers to local variables of main, so it must not run after they are gone. The
  // changed text makes the effect of the tap visible in the saved picture.
  button->onClick.AddListener([&] {
    ++clicks;
    buttonLabel->text = "READY";
  });

  // No scene behind: a menu over an empty world must blend as well as one over a map.
  InputState input;
  UiDrawList list;
  Camera camera;
  camera.clearColor = Color(0, 0, 0, 1);
  const int frames = 12;
  for (int frame = 0; frame < frames; ++frame) {
    window->PollEvents(input);
    // A synthetic tap on the button, halfway through.
    Vector2 size = window->Size();
    // The panel's bottom edge is 220 units below the window's centre. The button starts 40 above
    // it and is 80 high, so its centre is 80 above it. In a 720-pixel window that is y = 360 - 220
    // + 80 = 220.
    Vector2 buttonCentre{size.x / 2, size.y / 2 - 220 * size.y / 720 + 80 * size.y / 720};
    // Press and release go into separate frames, so that the UI sees a complete tap. By frame 4
    // the layout has already run, and the frames after 5 leave time for the new label to be drawn.
    if (frame == 4) input.TouchDown(0, buttonCentre);
    if (frame == 5) input.TouchUp(0, buttonCentre);
    renderer->SetScreenSize(size, window->DrawableSize());
    // Input is handed over before the world steps, and the draw list is built after it, so each
    // picture shows the state that the frame's input led to.
    UserInterface::BeginFrame(input, size, window->SafeArea());
    // A fixed step, so the result does not depend on how fast the machine runs.
    GetWorld().Step(1.0f / 60);
    UserInterface::Build(list);
    SceneRenderer::Render(*renderer, camera, &list);
    // The last frame is not swapped: after a swap the contents of the back buffer are undefined,
    // and ReadPixels needs the finished picture.
    if (frame == frames - 1) break;
    window->SwapBuffers();
  }
  ImagePtr shot = renderer->ReadPixels();
  if (!shot || !SavePng(*shot, argv[1])) return 1;

  int failures = 0;
  // Reports a failure and goes on, so one run lists everything that is wrong.
  auto check = [&](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "ui_screenshot: %s\n", what);
      ++failures;
    }
  };
  const Bitmap& img = *shot;
  // Bitmap pixels per canvas unit. Screen rectangles are used as bitmap coordinates below, which
  // requires the drawable to have the same size as the window.
  float k = img.height / 720.0f;
  check(clicks == 1, "the synthetic tap did not click the button");
  Rect buttonRect = buttonGo->GetComponent<RectTransform>()->ScreenRect();
  // Inset from the button's edges, so that the count looks at the area where the label is.
  Rect labelBox{buttonRect.x + 20 * k, buttonRect.y + 10 * k, buttonRect.width - 40 * k, buttonRect.height - 20 * k};
  // A point 8 units in from the lower-left corner is on the button but well away from the centred
  // label.
  check(Near(At(img, static_cast<int>(buttonRect.x + 8 * k), static_cast<int>(buttonRect.y + 8 * k)), buttonColor),
        "the button is not drawn in its colour");
  check(Count(img, labelBox, white) > 100, "the button has no label");
  Rect titleRect = title->GetComponent<RectTransform>()->ScreenRect();
  check(Count(img, titleRect, white) > 300, "the title text is missing");
  // Counts background as well as text: a rectangle filled with solid white would pass the check
  // before this one but not this.
  check(Count(img, titleRect, panelColor) > 300, "the title has no panel behind it");
  Rect bodyRect = body->GetComponent<RectTransform>()->ScreenRect();
  // The colour of the markup, FFD23C, as fractions: D2 is 210 / 255 = 0.82 and 3C is 60 / 255 =
  // 0.24.
  check(Count(img, bodyRect, {1, 0.82f, 0.24f, 1}) > 30, "the coloured words of the rich text are missing");
  Rect ringRect = ring->GetComponent<RectTransform>()->ScreenRect();
  // 70 % from the top, clockwise: the right half is filled, the upper-left eighth is not.
  check(Near(At(img, static_cast<int>(ringRect.x + ringRect.width * 0.75f), static_cast<int>(ringRect.y + ringRect.height * 0.5f)), ringColor),
        "the progress ring's filled side is missing");
  // From the ring's centre this point is 0.1 of the width to the left and 0.4 of the height up,
  // about 14 degrees before the top. Clockwise that is 96 % of a turn, past the end of the fill,
  // so the panel must show through.
  check(Near(At(img, static_cast<int>(ringRect.x + ringRect.width * 0.4f), static_cast<int>(ringRect.y + ringRect.height * 0.9f)), panelColor),
        "the progress ring is filled where it should be empty");
  if (failures == 0) std::printf("ui_screenshot: %s written and checked\n", argv[1]);
  // Destroys the objects while the window, the renderer and the variables used by the button's
  // listener still exist.
  GetWorld().Clear();
  return failures == 0 ? 0 : 1;
}
