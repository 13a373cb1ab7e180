#pragma once
// The engine side of the widget tree: which objects and canvases are alive, the layout pass, the
// list of graphics in drawing order (shared by drawing and pointer raycasts), and drawing.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ui.h"

namespace engine {

class UiSystem {
 public:
  static UiSystem& Get();

  // Objects carrying a RectTransform; event targets are checked against them before use.
  void TrackObject(const GameObject* object, bool live);
  bool IsLive(const GameObject* object) const { return live_.count(object) != 0; }
  void TrackCanvas(Canvas* canvas, bool present);
  // Something was added, removed, enabled or disabled: the next raycast lays out first.
  void Invalidate() { itemsValid_ = false; }

  struct Item {
    Graphic* graphic;
    RectTransform* rect;
    float alpha;          // product of the canvas groups above
    bool blocksRaycasts;
    bool clip;
    Rect clipRect;        // window pixels
    bool draw;            // false for a mask's hidden graphic
    float canvasScale;
  };
  // Lays out every active canvas and rebuilds the drawing order.
  void Layout();
  // While the pass runs, rectangle setters leave the placing to it (it visits children next).
  bool InLayoutPass() const { return inLayout_; }
  // A graphic's rectangle and canvas scale: from the pass just run while the list is built,
  // else computed now.
  static ::Rect RectOf(const RectTransform* rect);
  static float CanvasScaleOf(const RectTransform* rect);
  // Graphics in drawing order (laid out first when something changed since).
  const std::vector<Item>& Items();
  void Build(UiDrawList& list);
  std::vector<Canvas*> DrawRoots() const;
  UiStats& Stats() { return stats_; }
  // Whether a window point lies in the rectangle as the last layout pass placed it.
  static bool ContainsCached(const RectTransform* rect, Vector2 screenPoint);
  // The rectangle's map to the window from the last layout pass.
  static const UiAffine& CachedToScreen(const RectTransform* rect) { return rect->toScreen; }

 private:
  struct State {
    float alpha = 1;
    bool blocks = true;
    bool clip = false;
    Rect clipRect;
  };
  void Visit(RectTransform* rect, const RectTransform::Frame& parent, bool isRoot, State state,
             std::vector<Item>* list);
  std::unordered_set<const GameObject*> live_;
  std::unordered_map<Canvas*, long> canvases_;  // enabled canvases by enable order
  long canvasCounter_ = 0;
  std::vector<Item> items_;
  std::unordered_map<Canvas*, std::vector<Item>> lists_;
  bool itemsValid_ = false;
  bool inLayout_ = false;
  const Item* building_ = nullptr;
  UiStats stats_;
  UiMesh mesh_;
};

}  // namespace engine
