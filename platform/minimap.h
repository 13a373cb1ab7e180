#pragma once
// The mini-map: a top-down picture of the current map and an icon per character or item on it.
//
// A `MinimapIcon` sits on the object it marks; while it is shown, the mini-map screen draws it at
// the object's place over the picture. The picture is baked from the map's drawn geometry
// (`BakeMinimapPicture`) or set from an authored image, together with the world area it covers.
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/scene.h"

class MinimapIcon : public Component {
 public:
  // Authored.
  Color color{1, 1, 1, 1};
  std::string sprite;        // texture path ("Textures/..."); empty: a round dot
  float size = 1;            // relative to the screen's standard icon size
  bool rotateWithObject = false;  // an arrow that turns with the object's heading
  bool startShown = true;
  Color deadColor{0.55f, 0.55f, 0.55f, 0.8f};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetIconColor(const Color& value) { color = value; }
  // Shows or hides the icon (a pooled object shows it again when reused).
  void ShowIcon(bool show);
  // `immediately`: the icon goes now; otherwise it stays, greyed, until the object goes (a fallen
  // character).
  void DestroyIcon(bool immediately);
  bool IsShown() const { return shown && !destroyed; }
  bool IsDead() const { return dead; }
  // The colour to draw: the dead colour once destroyed without `immediately`.
  Color DrawColor() const { return dead ? deadColor : color; }

  // Every enabled icon (shown or not), in enable order.
  static const std::vector<MinimapIcon*>& Live();

 private:
  bool shown = true;
  bool destroyed = false;
  bool dead = false;
};

class Minimap {
 public:
  // The picture of the current map and the world area (x and z) it covers.
  static void SetMapPicture(ImagePtr picture, const Bounds& worldArea);
  static const ImagePtr& MapPicture();
  static const Bounds& MapArea();
  // Whether the match shows the mini-map (only in normal gameplay).
  static void SetVisible(bool visible);
  static bool Visible();
  // A world point as a point of the picture, 0..1 on both axes (x east, y north).
  static Vector2 ToPicture(const Vector3& world);
};

// A top-down picture, `pixels` on its longer side, of the enabled mesh renderers of scene
// `sceneIndex` (every scene when -1) inside `worldArea`: each box drawn by its top face in its
// colour, higher surfaces lighter and drawn over lower ones. Works headless (no GPU).
ImagePtr BakeMinimapPicture(const Bounds& worldArea, int pixels, int sceneIndex = -1);
// The area of the scene's renderers (x and z), grown by `margin` metres.
Bounds SceneDrawnArea(int sceneIndex, float margin = 2);
