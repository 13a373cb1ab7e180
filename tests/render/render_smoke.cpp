// Opens a window and draws a small scene with every kind of renderer item; optionally saves a
// screenshot after N frames and checks pixels whose colour the scene makes predictable.
//   render_smoke [--frames N] [--screenshot FILE] [--check]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <glm/gtc/quaternion.hpp>
#include <unistd.h>

#include "platform/image.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui_draw.h"
#include "platform/window.h"

namespace {

// Filled in by main from the command line. The screenshot and the check both happen on the last
// frame of a bounded run, so check has an effect only with a positive frame count, either given
// directly or set by main for a screenshot.
struct Options {
  int frames = 0;  // 0: run until closed
  std::string screenshot;
  bool check = false;
};

// Builds an opaque two-tone picture. Multiplying before dividing maps a pixel to a cell number
// from 0 to cells - 1: with size 64 and cells 2, x 0 to 31 is cell 0 and 32 to 63 is cell 1. Cells
// whose two numbers add up to an odd value take a, the others b, so pixel (0, 0) is b.
ImagePtr MakeChecker(int size, int cells, Color a, Color b) {
  auto image = std::make_shared<Bitmap>();
  image->width = image->height = size;
  image->rgba.resize(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      bool odd = ((x * cells / size) + (y * cells / size)) % 2 == 1;
      const Color& c = odd ? a : b;
      uint8_t* p = &image->rgba[static_cast<size_t>((y * size + x) * 4)];
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  return image;
}

// A round yellow face: eyes at (+-0.18, +0.15) and a mouth band from y -0.28 to -0.2 (picture
// units, centre origin, y up), transparent outside the disc.
constexpr Color FACE_COLOR{1.0f, 0.82f, 0.2f, 1.0f};
ImagePtr MakeFace(int size) {
  auto image = std::make_shared<Bitmap>();
  image->width = image->height = size;
  // Starting from zeros leaves the pixels skipped below transparent, which the cut-out quad and
  // the check of its corner depend on.
  image->rgba.assign(static_cast<size_t>(size * size * 4), 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Sampling at pixel centres keeps the picture symmetric: with size 128, column 0 gives u =
      // -0.496 and column 127 gives +0.496.
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
      float v = 0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size);  // row 0 is the top
      if (u * u + v * v > 0.47f * 0.47f) continue;
      Color c = FACE_COLOR;
      // The absolute value of u folds the two halves together, so one distance test draws both
      // eyes.
      bool eye = std::hypot(std::fabs(u) - 0.18f, v - 0.15f) < 0.07f;
      bool mouth = std::fabs(u) < 0.2f && v > -0.28f && v < -0.2f;
      if (eye || mouth) c = Color(0.12f, 0.05f, 0.05f, 1.0f);
      uint8_t* p = &image->rgba[static_cast<size_t>((y * size + x) * 4)];
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  return image;
}

Material Lit(Color color) {
  Material m;
  m.SetColor(color);
  return m;
}

// The material writes the game makes for an invisible character.
void MakeInvisible(Material& m) {
  m.SetFloat(MAT_SURFACE, 1);
  m.SetColor(MAT_BASE_COLOR, Color(1, 1, 1, 0.3f));
  // One with one-minus-source-alpha is the blend for colour already multiplied by its alpha, which
  // is why the premultiply keyword is enabled with it and the other two alpha keywords are
  // switched off.
  m.SetInt(MAT_SRC_BLEND, BLEND_ONE);
  m.SetInt(MAT_DST_BLEND, BLEND_ONE_MINUS_SRC_ALPHA);
  // Without depth writes the surface does not hide what is drawn behind it afterwards.
  m.SetInt(MAT_ZWRITE, 0);
  m.DisableKeyword(MAT_KEYWORD_ALPHATEST);
  m.DisableKeyword(MAT_KEYWORD_ALPHABLEND);
  m.EnableKeyword(MAT_KEYWORD_ALPHAPREMULTIPLY);
  m.SetRenderQueue(3000);
}

// Appends a rectangle as six vertices, without an index buffer. Positions have y going up while
// picture rows run down, so the lower corners take uv.y + uv.height and the upper ones uv.y;
// swapping them would turn pictures upside down.
void AddQuad(UiDrawBatch& batch, Rect r, Color c, Rect uv = {0, 0, 1, 1}) {
  auto v = [&](float x, float y, float u, float w) {
    return UiVertex{x, y, u, w, static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                    static_cast<uint8_t>(c.b * 255), static_cast<uint8_t>(c.a * 255)};
  };
  // uv.y is the top row of the picture.
  UiVertex bl = v(r.x, r.y, uv.x, uv.y + uv.height), br = v(r.x + r.width, r.y, uv.x + uv.width, uv.y + uv.height),
           tr = v(r.x + r.width, r.y + r.height, uv.x + uv.width, uv.y), tl = v(r.x, r.y + r.height, uv.x, uv.y);
  // Two triangles share the diagonal from bl to tr, both wound counter-clockwise with y up.
  for (const UiVertex& x : {bl, br, tr, bl, tr, tl}) batch.vertices.push_back(x);
}

// Holds the meshes, pictures and materials that both passes of a frame submit, along with
// positions and colours that Check reads back. Sharing those fields means that moving an object
// also moves the pixel tested. The wall and the capsule behind it are placed by literals in Draw,
// so hiddenPoint must be kept in step with them by hand.
struct Scene {
  MeshPtr box = GetPrimitiveMesh("box");
  MeshPtr sphere = GetPrimitiveMesh("sphere");
  MeshPtr capsule = GetPrimitiveMesh("capsule");
  MeshPtr cylinder = GetPrimitiveMesh("cylinder");
  MeshPtr quad = GetPrimitiveMesh("quad");
  ImagePtr checker = MakeChecker(64, 2, Color(0.62f, 0.7f, 0.55f), Color(0.52f, 0.6f, 0.47f));
  ImagePtr crate = MakeChecker(64, 4, Color(0.85f, 0.6f, 0.35f), Color(0.7f, 0.45f, 0.25f));
  // Read back from a picture file, as the game's pictures are: the texture keeps the only copy once
  // drawn, and reads the file again for the levels a 3D use asks for later.
  ImagePtr face;
  // A one-channel coverage mask (as the glyph atlas is): its left half covered, its right half clear.
  ImagePtr mask = [] {
    auto m = std::make_shared<Bitmap>();
    m->width = m->height = 32;
    // One byte per pixel instead of four, although the buffer is called rgba, so neither its size
    // nor the index below has a factor of 4.
    m->channels = 1;
    m->rgba.assign(32 * 32, 0);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 16; ++x) m->rgba[static_cast<size_t>(y * 32 + x)] = 255;
    return m;
  }();
  Material floor = Lit(Color(1, 1, 1));
  Material crateMat = Lit(Color(1, 1, 1));
  Material glass = Lit(Color(0.2f, 0.45f, 1.0f, 0.45f));
  Material wall = Lit(Color(0.8f, 0.78f, 0.74f));
  Material seen = Lit(Color(0.3f, 0.5f, 0.95f));
  Material ghost = Lit(Color(0.9f, 0.3f, 0.3f));
  Material cutOut = Lit(Color(1, 1, 1));  // the face on a lit quad, its transparent border cut out
  // Alpha-tested quads without a texture before the wall: the first's colour passes the cut-off,
  // the second's does not (the renderer makes the program for them when they are first drawn).
  Material plainKept = Lit(Color(0.1f, 0.9f, 0.2f, 0.9f));
  Material plainCut = Lit(Color(0.1f, 0.9f, 0.2f, 0.2f));
  // The wall's front face is at z = 4.5 - 0.15 = 4.35, so quads at 4.2 stand just in front of it.
  // With a width of 0.6 around x 1.6 and 4.4 they stay within its span of 1 to 5, so the wall is
  // what shows where a quad is cut.
  Vector3 plainCenters[2] = {{1.6f, 1.5f, 4.2f}, {4.4f, 1.5f, 4.2f}};
  int plainFrom = 1;  // drawn from this frame on (the checked one: their first frame is checked)
  RenderTexturePtr miniMap = std::make_shared<RenderTexture>(256, 256);

  // Points whose colour --check knows.
  Vector3 hiddenPoint{3.0f, 0.9f, 6.0f};      // the through-wall capsule, behind the wall
  Vector3 glassPoint{-4.0f, 1.0f, 1.2f};      // the glass box in front of the yellow box
  Vector3 faceCenter{0.0f, 3.2f, 3.0f};
  Vector3 cutOutCenter{1.5f, 0.9f, 0.0f};     // the lit cut-out quad, 1.2 wide, facing the camera
  float cutOutSize = 1.2f;
  // Centres of two neighbouring cells of the floor's checker (its cells are 1 unit wide).
  Vector3 floorCells[2] = {{-2.5f, 0.0f, -0.5f}, {-1.5f, 0.0f, -0.5f}};
  Vector2 faceSize{2.0f, 2.0f};
  // Interface rectangles start from the lower-left corner. The panel covers x 20 to 320, the face
  // 340 to 436 and the mask 460 to 524, so none overlaps another and each can be tested alone.
  Rect uiPanel{20, 520, 300, 180};
  Rect uiFace{340, 580, 96, 96};
  Rect uiMask{460, 600, 64, 64};
  Color uiMaskColor{1.0f, 0.5f, 0.0f, 1.0f};
  Color uiPanelColor{0.1f, 0.12f, 0.2f, 1.0f};

  explicit Scene(const std::string& faceFile) {
    // If the write or the read fails, face stays null, and main must test for that before it draws
    // anything.
    if (SavePng(*MakeFace(128), faceFile)) face = LoadImageFile(faceFile);
    floor.SetMainTexture(checker);
    // The floor is 40 units wide and repeats the picture 20 times, so one copy spans 2 units and
    // each of its 2 cells spans 1. The floorCells points rely on this.
    floor.SetMainTextureScale(Vector2(20, 20));
    crateMat.SetMainTexture(crate);
    // This property alone selects blending, no depth writes and back-to-front order, so the glass
    // needs none of the explicit settings made in MakeInvisible.
    glass.SetFloat(MAT_SURFACE, 1);
    // The capsule's own colour is blue and its through-wall colour red, so the red that Check
    // looks for cannot come from an ordinary draw of it.
    seen.SetFloat(MAT_USE_ALWAY_SHOW, 1);
    seen.SetColor(MAT_ALWAY_SHOW_COLOR, Color(1, 0, 0, 1));
    MakeInvisible(ghost);
    cutOut.SetMainTexture(face);
    // With culling off the quad is drawn from either side, so its winding does not matter.
    cutOut.SetInt(MAT_CULL, 0);
    cutOut.EnableKeyword(MAT_KEYWORD_ALPHATEST);
    for (Material* plain : {&plainKept, &plainCut}) {
      plain->SetInt(MAT_CULL, 0);
      plain->EnableKeyword(MAT_KEYWORD_ALPHATEST);
    }
  }

  // Submits the scene between BeginFrame and EndFrame. The main loop calls it twice with the same
  // frame number, so the map and the main view show the same moment. Motion follows the frame
  // number and not the clock, which keeps runs repeatable. miniMapPass holds back just the plain
  // quads, so that the main view is the first to draw them.
  void Draw(IRenderer& r, int frame, bool miniMapPass = false) {
    // GLM's quaternion constructor takes w first, so this is the identity rotation.
    Quaternion none(1, 0, 0, 0);
    // The slab's top is at -0.1 + 0.1 = 0, so world y = 0 is the ground on which the other objects
    // are placed.
    r.Submit(box, floor, TrsMatrix({0, -0.1f, 10}, none, {40, 0.2f, 40}));
    const Color colors[] = {{0.9f, 0.25f, 0.2f}, {0.95f, 0.6f, 0.15f}, {0.3f, 0.75f, 0.35f},
                            {0.55f, 0.35f, 0.8f}, {0.2f, 0.6f, 0.85f}};
    // Five boxes at x = -8, -4, 0, 4 and 8, each 20 degrees further round than the last and
    // turning one degree a frame: box 2 on frame 9 stands at 40 + 9 = 49 degrees.
    for (int i = 0; i < 5; ++i) {
      Material m = Lit(colors[i]);
      float x = -8.0f + 4.0f * static_cast<float>(i);
      Quaternion spin = glm::angleAxis(glm::radians(20.0f * static_cast<float>(i) + static_cast<float>(frame)), Vector3(0, 1, 0));
      r.Submit(box, m, TrsMatrix({x, 0.75f, 14}, spin, {1.5f, 1.5f, 1.5f}));
    }
    r.Submit(box, Lit(Color(0.95f, 0.85f, 0.2f)), TrsMatrix({-4, 1, 3}, none, {2, 2, 2}));
    r.Submit(box, glass, TrsMatrix(glassPoint, none, {1.6f, 1.6f, 0.4f}));
    r.Submit(box, crateMat, TrsMatrix({-7, 0.5f, 6}, glm::angleAxis(glm::radians(30.0f), Vector3(0, 1, 0)), {1, 1, 1}));
    r.Submit(sphere, Lit(Color(0.95f, 0.95f, 0.95f)), TrsMatrix({7, 1, 4}, none, {2, 2, 2}));
    r.Submit(cylinder, Lit(Color(0.4f, 0.4f, 0.45f)), TrsMatrix({-1, 0.5f, 8}, none, {0.6f, 0.5f, 0.6f}));
    // A wall with a through-wall character behind it and an invisible one beside it.
    r.Submit(box, wall, TrsMatrix({3, 1.1f, 4.5f}, none, {4, 2.2f, 0.3f}));
    r.Submit(capsule, seen, TrsMatrix({3, 1.2f, 6}, none, {0.8f, 0.8f, 0.8f}));
    r.Submit(capsule, ghost, TrsMatrix({6.2f, 1.0f, 2.5f}, none, {0.8f, 1.0f, 0.8f}));

    if (frame > 0) {  // the first frame shows the face in the interface only (no mip levels)
      r.SubmitBillboard(face, faceCenter, faceSize, Color(1, 1, 1, 1), BillboardMode::Upright);
      r.Submit(quad, cutOut, TrsMatrix(cutOutCenter, none, {cutOutSize, cutOutSize, 1}));
    }
    if (frame >= plainFrom && !miniMapPass) {
      r.Submit(quad, plainKept, TrsMatrix(plainCenters[0], none, {0.6f, 0.6f, 1}));
      r.Submit(quad, plainCut, TrsMatrix(plainCenters[1], none, {0.6f, 0.6f, 1}));
    }

    // A rising spiral: 40 points in steps of 0.25 radians reach 9.75 radians, about one and a half
    // turns, while the height climbs from 0.4 to 0.4 + 39 * 0.06 = 2.74. The frame term turns it,
    // and the end colour has zero alpha so that the tail fades.
    Trail trail;
    trail.startWidth = 0.35f;
    trail.startColor = Color(1.0f, 0.55f, 0.1f, 1.0f);
    trail.endColor = Color(1.0f, 0.9f, 0.3f, 0.0f);
    for (int i = 0; i < 40; ++i) {
      float a = static_cast<float>(i) * 0.25f + static_cast<float>(frame) * 0.05f;
      trail.points.push_back(Vector3(-2.5f + std::cos(a) * 1.2f, 0.4f + static_cast<float>(i) * 0.06f, 6 + std::sin(a) * 1.2f));
    }
    r.SubmitTrail(trail);

    // A ring of radius 1.7 around the white sphere; the sine of three times the angle gives it
    // three waves between heights 2.4 and 2.8.
    std::vector<Particle> sparks;
    for (int i = 0; i < 24; ++i) {
      float a = static_cast<float>(i) / 24.0f * 6.2831853f;
      sparks.push_back(Particle{Vector3(7 + std::cos(a) * 1.7f, 2.6f + std::sin(a * 3) * 0.2f, 4 + std::sin(a) * 1.7f), 0.5f,
                                Color(0.4f, 0.8f, 1.0f, 0.9f)});
    }
    r.SubmitParticles(sparks, nullptr, true);

    // Debug wireframe around the crate, drawn on top.
    Vector3 c(-7, 0.5f, 6);
    // Half the side of the wire box. The unit crate, turned by 30 degrees, reaches 0.5 * (cos 30 +
    // sin 30) = 0.68 from its centre, so 0.75 leaves a small gap around it.
    Vector3 e(0.75f);
    // Each axis has four parallel edges, one for each pair of signs on the other two axes, which
    // makes twelve. With axis 0, s1 = -1 and s2 = 1, the edge runs from (-0.75, -0.75, 0.75) to
    // (0.75, -0.75, 0.75) relative to the centre.
    for (int axis = 0; axis < 3; ++axis)
      for (int s1 = -1; s1 <= 1; s1 += 2)
        for (int s2 = -1; s2 <= 1; s2 += 2) {
          Vector3 a(0), b(0);
          int u = (axis + 1) % 3, w = (axis + 2) % 3;
          a[axis] = -e[axis];
          b[axis] = e[axis];
          a[u] = b[u] = static_cast<float>(s1) * e[u];
          a[w] = b[w] = static_cast<float>(s2) * e[w];
          r.SubmitLine(c + a, c + b, Color(1, 1, 0.2f, 1), true);
        }
  }

  // Builds the interface for one frame at the given screen size. A batch has one texture and one
  // clip rectangle, so a new one starts wherever either changes. The strip's batch follows the
  // panel's because it has to lie on top of it.
  UiDrawList Ui(const Vector2& screen) {
    UiDrawList list;
    UiDrawBatch plain;
    AddQuad(plain, uiPanel, uiPanelColor);
    for (int i = 0; i < 3; ++i)
      AddQuad(plain, Rect{35, 640 - 50.0f * static_cast<float>(i), 270, 38}, Color(0.25f + 0.2f * static_cast<float>(i), 0.55f, 0.9f - 0.2f * static_cast<float>(i), 1));
    // A dark bar centred near the lower edge, with a fill inset by 2 that covers 260 of the 396
    // units inside it.
    AddQuad(plain, Rect{screen.x * 0.5f - 200, 20, 400, 16}, Color(0, 0, 0, 0.5f));
    AddQuad(plain, Rect{screen.x * 0.5f - 198, 22, 260, 12}, Color(0.35f, 0.9f, 0.4f, 1));
    list.batches.push_back(std::move(plain));

    // A strip wider than its clip rectangle: only the part inside shows.
    UiDrawBatch clipped;
    clipped.clip = true;
    clipped.clipRect = Rect{35, 530, 270, 30};
    for (int i = 0; i < 12; ++i)
      AddQuad(clipped, Rect{static_cast<float>(i) * 40.0f, 530, 34, 30},
              Color(1, 0.4f + 0.05f * static_cast<float>(i), 0.2f, 0.9f));
    list.batches.push_back(std::move(clipped));

    UiDrawBatch picture;
    picture.texture = face;
    AddQuad(picture, uiFace, Color(1, 1, 1, 1));
    list.batches.push_back(std::move(picture));

    UiDrawBatch masked;
    masked.texture = mask;
    AddQuad(masked, uiMask, uiMaskColor);
    list.batches.push_back(std::move(masked));

    UiDrawBatch map;
    // The mini-map pass fills this picture earlier in the same frame, so that pass has to end
    // before this list is drawn.
    map.texture = miniMap->GetImage();
    AddQuad(map, Rect{screen.x - 276, 20, 256, 256}, Color(1, 1, 1, 1));
    list.batches.push_back(std::move(map));
    return list;
  }
};

bool Near(const uint8_t* p, Color c, int tolerance) {
  auto d = [&](uint8_t v, float f) { return std::abs(static_cast<int>(v) - static_cast<int>(std::lround(f * 255))); };
  return d(p[0], c.r) <= tolerance && d(p[1], c.g) <= tolerance && d(p[2], c.b) <= tolerance;
}

// Pixel (x, y) from the lower-left corner.
const uint8_t* PixelAt(const Bitmap& image, const Vector3& screen) {
  // Clamping keeps a point projected off the screen inside the buffer, where it yields an edge
  // pixel.
  int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
  // Rows are stored from the top, so y is flipped: with a height of 720, y = 5 reads row 714.
  int y = std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
  // Points into the image's own buffer, so the image must outlive the result.
  return &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
}

// Counts distinct colours after dropping the low 3 bits of each channel, so reds of 200 and 207
// count as one and slight shading does not inflate the result. An empty picture gives 0.
int CountColors(const Bitmap& image) {
  std::vector<uint32_t> seen;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    uint32_t key = (uint32_t(image.rgba[i]) >> 3) << 10 | (uint32_t(image.rgba[i + 1]) >> 3) << 5 | (uint32_t(image.rgba[i + 2]) >> 3);
    seen.push_back(key);
  }
  // std::unique merges only neighbouring equal values, so the keys have to be sorted first.
  std::sort(seen.begin(), seen.end());
  return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

// Runs through every check and returns how many failed, so one run reports all of them. The camera
// must be the one that drew the shot, and screen its size in pixels, or the projected points miss
// their objects.
int Check(const Bitmap& shot, const Scene& scene, const Camera& camera, const Vector2& screen) {
  int failures = 0;
  // A null p marks a check that is not about one pixel; the message then prints -1 for each
  // channel.
  auto expect = [&](bool ok, const std::string& what, const uint8_t* p) {
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "render_smoke: check failed: %s (pixel %d %d %d)\n", what.c_str(), p ? p[0] : -1, p ? p[1] : -1,
                 p ? p[2] : -1);
  };
  const uint8_t* hidden = PixelAt(shot, WorldToScreenPoint(camera, screen, scene.hiddenPoint));
  expect(hidden[0] > 140 && hidden[1] < 60 && hidden[2] < 60, "the capsule behind the wall shows in its through-wall red", hidden);

  // The point is moved 0.2 towards the camera, onto the front face of the 0.4 deep box. Before
  // lighting, blending gives red 0.45 * 0.2 + 0.55 * 0.95 = 0.61 and blue 0.45 * 1 + 0.55 * 0.2 =
  // 0.56. Yellow alone has a blue of 0.2 and the glass colour alone a red of 0.2, so passing both
  // limits takes both surfaces.
  const uint8_t* glass = PixelAt(shot, WorldToScreenPoint(camera, screen, scene.glassPoint - Vector3(0, 0, 0.2f)));
  expect(glass[0] > 80 && glass[2] > 80, "the glass box blends blue over the yellow box behind it", glass);

  const uint8_t* face = PixelAt(shot, WorldToScreenPoint(camera, screen, scene.faceCenter));
  expect(Near(face, FACE_COLOR, 12), "the billboard shows the face colour at its centre", face);
  // The eye's picture offset (0.18, 0.15) scaled by the face size of 2 is 0.36 along the camera's
  // right and 0.3 up. Upside down, this point would fall on plain yellow, whose red is far above
  // 80.
  Vector3 eye = scene.faceCenter + Vector3(0.0f, 0.15f * scene.faceSize.y, 0.0f) + camera.Right() * (0.18f * scene.faceSize.x);
  const uint8_t* eyePixel = PixelAt(shot, WorldToScreenPoint(camera, screen, eye));
  expect(eyePixel[0] < 80, "the billboard is upright (an eye above the centre)", eyePixel);

  // Lit meshes: a textured one shows its texture, and an alpha-tested one cuts its border out.
  const uint8_t* cellA = PixelAt(shot, WorldToScreenPoint(camera, screen, scene.floorCells[0]));
  const uint8_t* cellB = PixelAt(shot, WorldToScreenPoint(camera, screen, scene.floorCells[1]));
  // The tones' greens are 0.7 and 0.6, about 25 steps apart before lighting, so a limit of 8
  // leaves room for shading.
  expect(std::abs(cellA[1] - cellB[1]) > 8, "neighbouring floor cells show the checker's two tones", cellA);
  const uint8_t* cutCentre = PixelAt(shot, WorldToScreenPoint(camera, screen, scene.cutOutCenter));
  // Lighting changes the exact shade, so this asks for yellowish values instead of calling Near.
  expect(cutCentre[0] > 150 && cutCentre[2] < 100, "the lit cut-out quad shows the face at its centre", cutCentre);
  // 0.46 along both axes is 0.65 from the picture's centre, outside the disc of radius 0.47 but
  // still within the quad, whose edge is at 0.5.
  const float corner = scene.cutOutSize * 0.46f;
  const uint8_t* cutCorner = PixelAt(shot, WorldToScreenPoint(camera, screen, scene.cutOutCenter + Vector3(corner, corner, 0)));
  expect(cutCorner[0] + cutCorner[1] + cutCorner[2] > 200 && cutCorner[2] > 60,
         "the floor shows through the cut-out quad's transparent corner", cutCorner);
  const uint8_t* kept = PixelAt(shot, WorldToScreenPoint(camera, screen, scene.plainCenters[0]));
  expect(kept[1] > kept[0] + 60 && kept[1] > kept[2] + 60, "an untextured alpha-tested quad above the cut-off is drawn",
         kept);
  const uint8_t* cut = PixelAt(shot, WorldToScreenPoint(camera, screen, scene.plainCenters[1]));
  expect(cut[1] < cut[0] + 30, "the wall shows where an untextured quad falls below the cut-off", cut);

  Rect panel = scene.uiPanel;
  // The interface rectangles serve directly as pixel positions here and below, which holds when
  // one window unit is one pixel.
  const uint8_t* ui = PixelAt(shot, Vector3(panel.x + 5, panel.y + 5, 0));
  expect(Near(ui, scene.uiPanelColor, 2), "the UI panel is drawn over the scene", ui);
  // The clipped strip continues past x = 305 without its clip; outside it the panel shows.
  const uint8_t* clipped = PixelAt(shot, Vector3(312, 545, 0));
  expect(Near(clipped, scene.uiPanelColor, 2), "the clip rectangle cuts the strip", clipped);

  const uint8_t* uiFace = PixelAt(shot, Vector3(scene.uiFace.x + scene.uiFace.width * 0.5f, scene.uiFace.y + scene.uiFace.height * 0.5f, 0));
  expect(Near(uiFace, FACE_COLOR, 12), "the interface shows the face picture", uiFace);
  expect(scene.face && scene.face->rgba.empty(), "a picture read from a file keeps no CPU copy once drawn", nullptr);

  // The 32-pixel mask is drawn 64 wide, so x + 12 reads column 6, in the covered half, and x + 52
  // further down reads column 26, in the clear half.
  const uint8_t* covered = PixelAt(shot, Vector3(scene.uiMask.x + 12, scene.uiMask.y + 32, 0));
  expect(Near(covered, scene.uiMaskColor, 2), "a coverage mask draws its colour where covered", covered);
  const uint8_t* clear = PixelAt(shot, Vector3(scene.uiMask.x + 52, scene.uiMask.y + 32, 0));
  expect(clear[2] > 150, "a coverage mask lets the sky show where clear", clear);

  const Bitmap& map = *scene.miniMap->GetImage();
  // A target that was cleared but never drawn into would count as a single colour.
  expect(CountColors(map) >= 8, "the mini-map render texture holds a picture", nullptr);
  int colors = CountColors(shot);
  expect(colors >= 64, "the screenshot has many colours (" + std::to_string(colors) + ")", nullptr);
  return failures;
}

}  // namespace

// Returns 0 on success, 1 when setup, a check or the saving fails, and 2 for a bad command line.
// The window comes first because the renderer needs its context.
int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    // An option that lacks its value fails this test and falls through to the usage message.
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
      options.frames = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
      options.screenshot = argv[++i];
    else if (!std::strcmp(argv[i], "--check"))
      options.check = true;
    else {
      std::fprintf(stderr, "usage: render_smoke [--frames N] [--screenshot FILE] [--check]\n");
      return 2;
    }
  }
  // A screenshot is taken on the last frame, so an endless run has to be given an end.
  if (!options.screenshot.empty() && options.frames <= 0) options.frames = 10;

  WindowSettings settings;
  settings.title = "render_smoke";
  settings.vsync = options.frames == 0;
  settings.targetFrameRate = options.frames == 0 ? 60 : 0;
  std::unique_ptr<IWindow> window = CreateSdlWindow(settings);
  if (!window) return 1;
  std::unique_ptr<IRenderer> renderer = CreateGlRenderer();
  if (!renderer) return 1;
  std::printf("render_smoke: %s\n", renderer->Name().c_str());
  int exitCode = 0;
  {
    // Linked programs keep no shader attached: the driver frees the shaders' compiled code then.
    int programs = 0, attached = 0;
    // OpenGL has no call that lists programs, so the low names are probed one by one. This runs
    // before anything is drawn and so covers the programs that exist once the renderer is created.
    for (GLuint name = 1; name < 1024; ++name) {
      if (!glIsProgram(name)) continue;
      GLint count = 0;
      glGetProgramiv(name, GL_ATTACHED_SHADERS, &count);
      ++programs;
      attached += count;
    }
    // Finding no program at all also fails, since the probe would then have proved nothing.
    if (programs == 0 || attached != 0) {
      std::fprintf(stderr, "render_smoke: check failed: %d shaders stay attached to %d programs\n", attached, programs);
      exitCode = 1;
    }
  }

  // The process id keeps runs at the same time from sharing a file.
  const std::filesystem::path faceFile =
      std::filesystem::temp_directory_path() / ("render_smoke-face-" + std::to_string(::getpid()) + ".png");
  Scene scene(faceFile.string());
  // Delays the plain quads to the last frame, so the frame that is checked is also the first to
  // draw them. A one-frame run shows neither these quads nor the billboard, so the check needs at
  // least two frames.
  if (options.frames > 1) scene.plainFrom = options.frames - 1;
  if (!scene.face) {
    std::fprintf(stderr, "render_smoke: could not write and read back %s\n", faceFile.c_str());
    return 1;
  }
  Camera camera;
  camera.position = Vector3(0, 6, -9);
  camera.rotation = glm::quatLookAtLH(glm::normalize(Vector3(0, 1.2f, 7) - camera.position), Vector3(0, 1, 0));
  camera.fieldOfView = 60;
  // Fog starts 25 units away, while the farthest checked point in the scene, hiddenPoint, is about
  // 16 from the camera, so fog does not shift the tested colours.
  camera.fog = true;
  camera.fogStart = 25;
  camera.fogEnd = 70;

  Camera top;
  top.position = Vector3(0, 30, 10);
  // The view direction is straight down, so the up vector cannot be world y, which is parallel to
  // it; +z becomes the top of the map.
  top.rotation = glm::quatLookAtLH(Vector3(0, -1, 0), Vector3(0, 0, 1));
  top.orthographic = true;
  top.orthographicSize = 14;
  top.clearColor = Color(0.1f, 0.1f, 0.12f, 1);

  InputState input;
  for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
    window->PollEvents(input);
    // Leaving early skips the last frame, so no screenshot or check is made and the exit code
    // stays as it is.
    if (window->QuitRequested() || input.KeyPressed(Key::Escape)) break;
    Vector2 size = window->Size();
    renderer->SetScreenSize(size, window->DrawableSize());

    renderer->BeginFrame(top, scene.miniMap);
    scene.Draw(*renderer, frame, true);
    renderer->EndFrame();

    renderer->BeginFrame(camera);
    scene.Draw(*renderer, frame);
    renderer->DrawUi(scene.Ui(size));
    renderer->EndFrame();

    bool last = options.frames > 0 && frame == options.frames - 1;
    if (last && (!options.screenshot.empty() || options.check)) {
      // The pixels are read before SwapBuffers, because the back buffer's contents are undefined
      // after a swap.
      ImagePtr shot = renderer->ReadPixels();
      if (!shot) {
        std::fprintf(stderr, "render_smoke: could not read the window's pixels\n");
        exitCode = 1;
        break;
      }
      // Saved before the check runs, so a failing picture is there to look at.
      if (!options.screenshot.empty() && !SavePng(*shot, options.screenshot)) {
        exitCode = 1;
        break;
      }
      if (options.check && Check(*shot, scene, camera, window->DrawableSize()) > 0) exitCode = 1;
      const RenderStats& s = renderer->Stats();
      std::printf("render_smoke: %d meshes (%d culled), %d draw calls, %d triangles\n", s.meshesSubmitted, s.meshesCulled,
                  s.drawCalls, s.triangles);
    }
    window->SwapBuffers();
  }
  renderer.reset();  // before the window's context goes
  std::error_code ec;
  // The file has to last as long as frames are drawn, since the renderer may read the face again.
  // The error_code overload reports a failed removal without throwing.
  std::filesystem::remove(faceFile, ec);
  return exitCode;
}
