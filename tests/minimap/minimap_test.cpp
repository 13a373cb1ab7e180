/*
 * Checks the minimap from both ends: the picture baked from the scene and the icons laid over it.
 * The first test builds a small scene of coloured boxes, measures its drawn area, bakes that area
 * into a bitmap and reads single pixels back; the same area then maps world points into the
 * picture. The second follows one icon through death, removal and reuse by way of its object's
 * active state. The world is global, so it is reset around each test.
 */
#include <gtest/gtest.h>

#include "platform/minimap.h"
#include "platform/render_components.h"
#include "platform/scene.h"

namespace {
class MinimapTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorld(); }
  void TearDown() override { ResetWorld(); }
  MeshRenderer* Box(Vector3 at, Vector3 scale, Color color, float yaw = 0) {
    GameObject* go = GetWorld().CreateObject("Box");
    go->transform->SetPosition(at);
    go->transform->SetLocalScale(scale);
    go->transform->SetRotation(glm::angleAxis(glm::radians(yaw), Vector3(0, 1, 0)));
    auto* r = go->AddComponent<MeshRenderer>();
    r->GetMaterial()->SetColor(color);
    return r;
  }
  static Color Pixel(const Bitmap& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
  }
};
}  // namespace

TEST_F(MinimapTest, PictureShowsTopFacesHighestOnTopNorthUp) {
  Box({0, -0.5f, 0}, {40, 1, 20}, Color(0, 0, 1, 1));     // floor, 40 x 20 m
  Box({10, 1.5f, 5}, {2, 3, 2}, Color(1, 0, 0, 1));       // a pillar in the north-east
  Box({-10, 1.5f, 0}, {8, 3, 1}, Color(0, 1, 0, 1), 90);  // a wall turned to run north-south
  Bounds area = SceneDrawnArea(-1, 0);
  EXPECT_NEAR(area.Size().x, 40, 1e-3);
  EXPECT_NEAR(area.Size().z, 20, 1e-3);

  ImagePtr img = BakeMinimapPicture(area, 200);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 200);
  EXPECT_EQ(img->height, 100);  // 5 px per metre
  // Turns world metres into a pixel at 5 per metre, with row 0 at the largest z. The pillar at
  // (10, 5) gives column (10 + 20) * 5 = 150 and row (10 - 5) * 5 = 25.
  auto at = [&](float x, float z) { return Pixel(*img, static_cast<int>((x + 20) * 5), static_cast<int>((10 - z) * 5)); };
  EXPECT_GT(at(0, 0).b, 0.5f);
  EXPECT_GT(at(10, 5).r, 0.9f) << "the pillar is drawn over the floor, lighter for being higher";
  EXPECT_LT(at(10, -5).r, 0.1f) << "south of it is floor: north is the top of the picture";
  // Turned by 90 degrees, the 8 m wall covers z from -4 to 4. Unturned it would miss this point
  // and cover (-13, 0), which is checked next.
  EXPECT_GT(at(-10, 3.5f).g, 0.5f) << "the turned wall runs north-south";
  EXPECT_LT(at(-13, 0).g, 0.1f);

  Minimap::SetMapPicture(img, area);
  Vector2 p = Minimap::ToPicture({20, 0, 10});
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 1, 1e-4);
}

TEST_F(MinimapTest, IconsFollowTheirObjectsLifecycle) {
  GameObject* bot = GetWorld().CreateObject("Bot");
  auto* icon = bot->AddComponent<MinimapIcon>();
  ASSERT_EQ(MinimapIcon::Live().size(), 1u);
  icon->SetIconColor(Color(0, 1, 0, 1));
  EXPECT_TRUE(icon->IsShown());
  icon->DestroyIcon(false);  // a fallen bot stays on the map, greyed
  EXPECT_TRUE(icon->IsShown());
  EXPECT_EQ(icon->DrawColor(), icon->deadColor);
  icon->DestroyIcon(true);
  EXPECT_FALSE(icon->IsShown());

  bot->SetActive(false);  // recycled into the pool
  EXPECT_TRUE(MinimapIcon::Live().empty());
  bot->SetActive(true);  // reused: shown again in its colour
  EXPECT_TRUE(icon->IsShown());
  EXPECT_FALSE(icon->IsDead());
}
