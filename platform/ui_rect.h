#pragma once
// Widget rectangles, canvases and the screen they are laid out on.
//
// The widget tree is the Transform hierarchy below a Canvas: every widget object carries a
// RectTransform, which places the object's rectangle inside its parent's rectangle by anchors,
// pivot, anchored position and size delta. Units are canvas units: window pixels divided by the
// canvas scale factor (see CanvasScaler). The y axis points up, like window pixels (origin at the
// lower-left corner).
//
// A RectTransform drives its object's local position: the local position is the pivot's place
// relative to the parent rectangle's pivot. Moving the Transform (a tween, TransformPoint code)
// moves the anchored position by the same amount. The Transform's local rotation and scale turn
// and scale the rectangle about its pivot. A root canvas sets its own Transform so that world
// positions below it are window pixels.
//
// Rectangles are recomputed every frame by the layout pass (Canvas::ForceUpdateCanvases runs it
// at once); the getters below always answer from the current values, layout groups aside.
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

class Canvas;
class CameraLens;
class CanvasGroup;
class CanvasScaler;
class ContentSizeFitter;
class ComponentType;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Mask;
class RectMask2D;
class Shadow;
class Slider;

namespace engine {
class UiSystem;
}

// The window the user interface is laid out on, set by the app (window or headless).
class UiScreen {
 public:
  static void SetSize(float width, float height);
  static float Width();
  static float Height();
  static Vector2 Size();
  // The part of the window free of notches and rounded corners (window pixels); the whole window
  // until set.
  static void SetSafeArea(const Rect& area);
  static Rect SafeArea();
  // Back to 1280 x 720 with the whole window safe (tests).
  static void Reset();
};

// Nine places inside a rectangle (text alignment, layout child alignment).
enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
// Fraction (0, 0.5, 1) of the free width and height an anchor puts left of and below the content.
Vector2 TextAnchorFraction(TextAnchor anchor);

// A 2-D affine map: p' = (a p.x + c p.y + tx, b p.x + d p.y + ty).
struct UiAffine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  UiAffine operator*(const UiAffine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The inverse map; false when this one flattens the plane (a zero scale).
  bool Invert(UiAffine& out) const;
  // Area factor (window pixels per canvas unit, squared, for a scale-only map).
  float Determinant() const { return a * d - b * c; }
};

class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return anchorMin; }
  Vector2 AnchorMax() const { return anchorMax; }
  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 Pivot() const { return pivot; }
  // Changes the pivot; with keepPlace (the default) the anchored position moves by the size times
  // the pivot change, so the rectangle stays where it is on screen.
  void SetPivot(Vector2 value, bool keepPlace = true);
  // Place of the pivot relative to the anchors' reference point (canvas units).
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 value);
  // Size beyond the anchors' span: the whole size when both anchors coincide.
  Vector2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(Vector2 value);
  // Sets the size delta so the rectangle gets this size with the current anchors.
  void SetSize(Vector2 size);
  void SetWidth(float width);
  void SetHeight(float height);
  // Distances of the lower-left and upper-right corners from the anchor corners.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);

  // The rectangle in its own space: x, y of its lower-left corner relative to the pivot.
  Rect GetRect() const;
  Vector2 Size() const;
  // The rectangle in the root canvas's space (canvas units, lower-left of the canvas at 0, 0;
  // bounds of the turned rectangle).
  Rect CanvasRect() const;
  // The rectangle in window pixels (bounds of the turned rectangle).
  Rect ScreenRect() const;
  // Corners in window pixels: lower-left, upper-left, upper-right, lower-right.
  void GetScreenCorners(Vector2 out[4]) const;
  // A point of this rectangle's space (relative to the pivot) in window pixels, and back; the
  // way back fails when the widget is scaled to nothing.
  Vector2 LocalToScreen(Vector2 local) const;
  bool ScreenToLocal(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;
  // Window pixels per canvas unit of this widget's root canvas (1 without a canvas).
  float CanvasScale() const;
  // The top-most canvas above (or on) this object; null when there is none.
  Canvas* RootCanvas() const;
  // The rectangle of the parent object; null at the top of a widget tree.
  RectTransform* ParentRect() const;

  void Awake() override;
  void OnDestroy() override;
  ~RectTransform() override;

  // Widget components on this object register themselves here while enabled (engine use).
  struct Parts {
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    std::vector<Shadow*> effects;
  };
  Parts parts;

  // What the layout of the parent gives a child: the parent rectangle and its map to the window
  // (engine use).
  struct Frame {
    Vector2 size{0};
    Vector2 pivot{0.5f};
    UiAffine toScreen;
    float canvasScale = 1;
  };

  static void RegisterFields(ComponentType& type);

 private:
  friend class engine::UiSystem;
  Frame ParentFrame() const;
  Frame OwnFrame() const;
  // Takes in a move of the Transform made by someone else since the last write.
  void SyncFromTransform() const;
  // The own frame inside `parent`, and where the pivot sits in the parent's space.
  Frame Compute(const Frame& parent, bool isRootCanvas, Vector2& pivotPos) const;
  // Computes the rectangle inside `parent`, writes the local position; returns the own frame.
  Frame Resolve(const Frame& parent, bool isRootCanvas);
  void Apply();

  Vector2 anchorMin{0.5f};
  Vector2 anchorMax{0.5f};
  Vector2 pivot{0.5f};
  mutable Vector2 anchoredPosition{0};
  Vector2 sizeDelta{100, 100};
  mutable Vector2 writtenPosition{0};
  mutable bool written = false;
  // Results of the last layout pass.
  Vector2 size{100, 100};
  UiAffine toScreen;
  // The layout pass's view of the children: their transforms in order and each one's
  // RectTransform (null for none), as of a hierarchy version of this transform.
  std::vector<Transform*> childTransforms;
  std::vector<RectTransform*> childRects;
  uint64_t childrenVersion = 0;
  bool childrenKnown = false;
};

// Base of the widget components: they need the object's RectTransform (added when missing) and
// announce themselves on it while enabled.
class UiBehaviour : public Component {
 public:
  RectTransform* Rect() const;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Sets or clears this component's slot on the RectTransform.
  virtual void Announce(RectTransform::Parts& /*parts*/, bool /*present*/) {}

 private:
  mutable RectTransform* rect = nullptr;
  bool announced = false;
};

enum class CanvasRenderMode { ScreenSpaceOverlay = 0 };

// The root of a widget tree, drawn over the scene. Canvases are drawn by sort order (higher on
// top), equal orders by the order they were enabled (the last one on top). A canvas inside
// another one is part of it unless overrideSorting is set.
class Canvas : public UiBehaviour {
 public:
  int sortOrder = 0;
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  bool overrideSorting = false;
  // The camera the screens hand their canvas (overlay canvases draw without it).
  CameraLens* worldCamera = nullptr;

  // Window pixels per canvas unit (from the CanvasScaler on this object, 1 without one).
  float ScaleFactor() const;
  // No canvas above this one.
  bool IsRootCanvas() const;
  // Lays out every canvas now (widget rectangles, layout groups, size fitters).
  static void ForceUpdateCanvases();

 protected:
  void Announce(RectTransform::Parts& parts, bool present) override;
};

// How a root canvas maps canvas units to window pixels.
class CanvasScaler : public UiBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  // The screen size the layout was made for.
  Vector2 referenceResolution{1920, 1080};
  // 0 follows the width ratio, 1 the height ratio, between: a blend of the two in log space.
  float matchWidthOrHeight = 0;
  // The factor of ConstantPixelSize.
  float scaleFactor = 1;

  // Window pixels per canvas unit for a window of this size.
  float ScaleFactorFor(Vector2 screen) const;

 protected:
  void Announce(RectTransform::Parts& parts, bool present) override;
};

// Fades and locks a widget subtree: alpha multiplies down the tree, interactable and
// blocksRaycasts are and-ed down it (a group with ignoreParentGroups starts afresh).
class CanvasGroup : public UiBehaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

 protected:
  void Announce(RectTransform::Parts& parts, bool present) override;
};

// Effective group state of a widget: the product of the groups on it and above it.
struct UiGroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
UiGroupState GroupStateOf(const GameObject* object);

// GroupStateOf for one object asked every frame: the canvas groups above it are looked up again
// only when its tree changes (an object or component joins or leaves it, or it moves to another);
// their settings are read at each ask.
class CanvasGroupChain {
 public:
  UiGroupState StateOf(const GameObject* object);

 private:
  const Transform* root_ = nullptr;
  uint64_t rootVersion_ = 0;
  const GameObject* object_ = nullptr;
  std::vector<CanvasGroup*> groups_;  // the first on each object from `object_` up, nearest first
};
