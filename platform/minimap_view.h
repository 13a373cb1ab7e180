#pragma once
// The mini-map widget: the part of the map picture around a followed object (turned with its
// heading, so up on the widget is where it looks), the shown icons over it and a marker for the
// followed object in the middle. Where the map ends nothing is drawn: a backdrop behind the
// widget shows through.
#include "platform/minimap.h"
#include "platform/ui.h"

class MinimapView : public Graphic {
 public:
  // Authored.
  float range = 30;              // metres from the middle to the widget's edge (the shorter half)
  bool rotateWithFollow = true;  // up is the followed object's heading; else north is up
  float iconSize = 16;           // canvas units of an icon of size 1
  Color markerColor{1, 1, 1, 1};

  Transform* follow = nullptr;  // set by the screen (the player)

  void PopulateMesh(UiMesh& mesh) const override;
  ImagePtr MainTexture() const override { return Minimap::MapPicture(); }

  // Widget space (relative to the pivot) of a world point, and whether it falls inside the widget.
  bool WorldToWidget(const Vector3& world, Vector2& out) const;
  static void RegisterFields(ComponentType& type);
};

// The icons of the mini-map, drawn over a MinimapView on the same rectangle (a child stretched
// over it): round dots, or arrows for icons that turn with their objects.
class MinimapIconLayer : public Graphic {
 public:
  MinimapView* view = nullptr;  // authored (else the view on the parent)
  std::string dotSprite = "Textures/UI/Circle";

  void Awake() override;
  void PopulateMesh(UiMesh& mesh) const override;
  ImagePtr MainTexture() const override;

 private:
  SpritePtr dot;
};
