/*
 * Checks the parts of rendering that need no window: how material properties resolve to drawing
 * state, the camera's projection and view volume, which picture files are accepted, and how
 * mipmaps are computed. Most tests run a table of inputs with expected results and print the
 * case's label or path on failure. Each builds its own objects, so they share no state and can run
 * in any order. Only the picture test touches the disk, in a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/render/mip_chain.h"
#include "platform/camera_math.h"
#include "platform/image.h"
#include "platform/render.h"

#include <stb_image_write.h>

// The material properties the characters' look relies on resolve to the drawing state.
TEST(MaterialContract, SurfaceAndThroughWallProperties) {
  // The first two numbers are inputs and the rest is expected. The rows cover all four
  // combinations, which shows that showing through walls and transparency do not affect each
  // other.
  struct Case {
    const char* what;
    float surface;
    float alwaysShow;
    bool transparent, depthWrite, backToFront, through;
    int queue;
  } cases[] = {
      {"opaque", 0, 0, false, true, false, false, RENDER_QUEUE_GEOMETRY},
      {"transparent", 1, 0, true, false, true, false, 3000},
      {"scan view", 0, 1, false, true, false, true, RENDER_QUEUE_GEOMETRY},
      {"transparent in scan view", 1, 1, true, false, true, true, 3000},
  };
  for (const Case& c : cases) {
    Material m;
    m.SetFloat(MAT_SURFACE, c.surface);
    m.SetFloat(MAT_USE_ALWAY_SHOW, c.alwaysShow);
    // An alpha of 0.4 is set even in the opaque rows, which proves that the surface property
    // decides transparency and not the colour's alpha.
    m.SetColor(MAT_BASE_COLOR, Color(1, 0, 0, 0.4f));
    m.SetColor("_AlwayShowColor", Color(0, 1, 0, 1));
    const MaterialRenderState& s = m.RenderState();
    EXPECT_EQ(s.transparentSurface, c.transparent) << c.what;
    EXPECT_EQ(s.depthWrite, c.depthWrite) << c.what;
    EXPECT_EQ(s.sortBackToFront, c.backToFront) << c.what;
    EXPECT_EQ(s.alwaysShow, c.through) << c.what;
    EXPECT_EQ(s.queue, c.queue) << c.what;
    EXPECT_FLOAT_EQ(s.baseColor.a, 0.4f) << c.what;
    if (c.through) {
      EXPECT_EQ(s.alwaysShowColor, Color(0, 1, 0, 1)) << c.what;
    }
  }
}

// Reads the state between writes, so a state worked out once and never refreshed would fail here.
TEST(MaterialContract, ChangingAPropertyChangesTheState) {
  Material m;
  EXPECT_FALSE(m.RenderState().transparentSurface);
  m.SetFloat(MAT_SURFACE, 1);
  EXPECT_TRUE(m.RenderState().transparentSurface);
  m.SetInt("_ZWrite", 1);
  EXPECT_TRUE(m.RenderState().depthWrite) << "an explicit _ZWrite wins over the transparent default";
}

// The view-volume test the off-screen arrows use.
TEST(CameraView, BoxInsideOrOutsideTheViewVolume) {
  Camera cam;  // at the origin looking along +z, 60 degrees, far clip 1000
  // At depth 10 a vertical angle of 60 degrees gives a half-height of 10 * tan 30 = 5.8 and a
  // half-width of 5.8 * 16 / 9 = 10.3, so the boxes 40 up and 60 to the right are well outside.
  FrustumPlanes planes = CalculateFrustumPlanes(cam, 16.0f / 9.0f);
  struct Case {
    const char* what;
    Vector3 centre;
    bool visible;
  } cases[] = {
      {"ahead", {0, 0, 10}, true},
      {"behind", {0, 0, -10}, false},
      {"beyond the far plane", {0, 0, 1100}, false},
      {"far to the right", {60, 0, 10}, false},
      {"straddling the left edge", {-17.5f, 0, 20}, true},
      {"above the view", {0, 40, 10}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TestPlanesAABB(planes, Bounds::FromCenterSize(c.centre, Vector3(1))), c.visible) << c.what;
}

TEST(CameraView, ScreenPointsRoundTrip) {
  Camera cam;
  cam.position = Vector3(3, 5, -2);
  cam.rotation = glm::angleAxis(glm::radians(30.0f), Vector3(0, 1, 0));
  const Vector2 screen(1280, 720);
  Vector3 world(4, 6, 12);
  Vector3 s = WorldToScreenPoint(cam, screen, world);
  // The point lies about 0.5 * 1 + 0.87 * 14 = 12.6 units along the view direction, hence in
  // front. The way back needs this z, since a pixel alone fixes a ray and not a point.
  EXPECT_GT(s.z, 0);
  Vector3 back = ScreenToWorldPoint(cam, screen, s);
  EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
  Vector3 centre = WorldToScreenPoint(cam, screen, cam.position + cam.Forward() * 10.0f);
  EXPECT_NEAR(centre.x, 640, 0.01);
  EXPECT_NEAR(centre.y, 360, 0.01);
}

// Picture files: PNG and JPEG up to MAX_IMAGE_SIDE a side are decoded; a larger picture or another
// format is refused from its header, before any decoding (a TGA header of 18 bytes claiming
// 30000x30000 pixels would otherwise be decoded pixel by pixel from nothing).
TEST(PictureFiles, OnlyPngOrJpegWithinTheSideLimitAreDecoded) {
  // mkdtemp replaces the X characters in place, so it needs a writable string, and dir is copied
  // only after the call.
  std::string folder = (std::filesystem::temp_directory_path() / "hideout-pictures-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string dir = folder;
  auto png = [&](const char* name, int width, int height) {
    Bitmap image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 200);
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(SavePng(image, path)) << name;
    return path;
  };
  const std::string tga = dir + "/huge.tga";
  {
    const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x75, 0x30, 0x75, 32, 0};
    std::FILE* f = std::fopen(tga.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(header, 1, sizeof header, f);
    std::fclose(f);
  }
  auto write = [&](const char* name, const std::vector<unsigned char>& bytes) {
    const std::string path = dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // This lambda returns a value, and GoogleTest's ASSERT macros work only in functions returning
    // void, hence EXPECT with an explicit test.
    EXPECT_NE(f, nullptr);
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return path;
  };
  std::vector<unsigned char> jpeg;
  {
    std::vector<unsigned char> pixels(16 * 8 * 3);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
    // The writer hands over its output in pieces, so the callback appends each one to the vector
    // passed as context.
    stbi_write_jpg_to_func([](void* out, void* data, int n) {
      auto* bytes = static_cast<std::vector<unsigned char>*>(out);
      bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + n);
    }, &jpeg, 16, 8, 3, pixels.data(), 90);
  }
  // A Huffman table of 596 codes after a comment and fill bytes: the decoder would write past it.
  const std::vector<unsigned char> badTable = {0xff, 0xd8, 0xff, 0xfe, 0x00, 0x04, 0x00, 0xd8, 0xff, 0xff, 0xff,
                                               0xff, 0xff, 0xff, 0xc4, 0xc4, 0xc4, 0x00, 0xff, 0xff, 0x56, 0x00};
  // The files are written while this table is being built. Pictures exactly at the limit and one
  // pixel past it pin the boundary, and a second side of 1 keeps them small.
  struct Case {
    std::string path;
    int width, height;  // 0: refused
  } cases[] = {
      {write("photo.jpg", jpeg), 16, 8},
      {write("bad-table.jpg", badTable), 0, 0},
      {png("small.png", 4, 2), 4, 2},
      {png("widest.png", MAX_IMAGE_SIDE, 1), MAX_IMAGE_SIDE, 1},
      {png("too-wide.png", MAX_IMAGE_SIDE + 1, 1), 0, 0},
      {png("too-tall.png", 1, MAX_IMAGE_SIDE + 1), 0, 0},
      {tga, 0, 0},
  };
  for (const Case& c : cases) {
    ImagePtr image = LoadImageFile(c.path);
    if (c.width == 0) {
      EXPECT_EQ(image, nullptr) << c.path;
    } else {
      // ASSERT ends the test here, before a null image could be dereferenced.
      ASSERT_NE(image, nullptr) << c.path;
      EXPECT_EQ(image->width, c.width) << c.path;
      EXPECT_EQ(image->height, c.height) << c.path;
    }
  }
  std::filesystem::remove_all(dir);
}

// --- mipmaps built on the CPU ---

TEST(MipChain, EachLevelAveragesTheTexelsItCovers) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<uint8_t> rgba;
    int outWidth, outHeight;
    std::vector<uint8_t> expected;
  };
  // Channels are averaged separately and rounded: in the first case red is (0 + 1 + 2 + 3) / 4 =
  // 1.5, giving 2, and green 61 / 4 = 15.25, giving 15. Weighting by alpha would make that red 1,
  // so the table also rules that out.
  const std::vector<Case> cases = {
      {"2x2 to one texel, rounded", 2, 2, {0, 10, 255, 255, 1, 10, 255, 0, 2, 20, 0, 255, 3, 21, 0, 0}, 1, 1, {2, 15, 128, 128}},
      {"a column of 1 repeats its texel across", 1, 2, {100, 0, 0, 255, 200, 0, 0, 255}, 1, 1, {150, 0, 0, 255}},
      {"an odd width drops its last column", 3, 2,
       {0, 0, 0, 0, 40, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 40, 0, 0, 0, 255, 255, 255, 255}, 1, 1, {20, 0, 0, 0}},
      {"4x2 to two texels, left and right halves", 4, 2,
       {8, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 80, 0, 0, 0, 80, 8, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 80, 0, 0, 0, 80}, 2, 1,
       {8, 0, 0, 0, 0, 0, 0, 80}},
  };
  for (const Case& c : cases) {
    engine::MipLevel level = engine::HalveLevel(c.rgba.data(), c.width, c.height);
    EXPECT_EQ(level.width, c.outWidth) << c.what;
    EXPECT_EQ(level.height, c.outHeight) << c.what;
    EXPECT_EQ(level.rgba, c.expected) << c.what;
  }
}

// Counts the halvings until both sides are 1, leaving out the picture itself. Sides round down and
// stop at 1, so 3x5 goes to 1x2 and then 1x1, which is 2 levels, and the longer side decides the
// number.
TEST(MipChain, LevelsBelowAPicture) {
  const struct {
    int width, height, levels;
  } cases[] = {{1, 1, 0}, {2, 2, 1}, {2, 1, 1}, {3, 5, 2}, {1024, 512, 10}, {512, 399, 9}};
  for (const auto& c : cases)
    EXPECT_EQ(engine::MipLevelsBelow(c.width, c.height), c.levels) << c.width << "x" << c.height;
}
