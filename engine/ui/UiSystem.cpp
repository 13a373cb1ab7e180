// The layout pass, the drawing order and the drawing of the widget tree.
#include "engine/ui/UiSystem.h"

#include "engine/ui/Font.h"

#include <algorithm>

#include "platform/input.h"

namespace engine {

UiSystem& UiSystem::Get() {
  // Never destroyed: components may be torn down during static destruction.
  static UiSystem* system = [] {
    auto* s = new UiSystem();
    // A fresh world starts with no widgets and no fingers held.
    AddWorldResetHook([s] {
      s->live_.clear();
      s->canvases_.clear();
      s->lists_.clear();
      s->items_.clear();
      // The list was just emptied, but an empty list marked valid would be handed out by Items()
      // as it is; clearing the flag makes the next reader lay out first.
      s->itemsValid_ = false;
      EventSystem::Reset();
    });
    return s;
  }();
  return *system;
}

// Either change makes the item list stale, since its items hold pointers into the tree; Items()
// then runs a layout before handing them out.
void UiSystem::TrackObject(const GameObject* object, bool live) {
  if (live) live_.insert(object);
  else live_.erase(object);
  itemsValid_ = false;
}

// Every enabling takes the next counter value, which settles the drawing order among canvases of
// equal sortOrder. With A = 1 and B = 2, switching A off and on gives it 3, so it now draws after
// B.
void UiSystem::TrackCanvas(Canvas* canvas, bool present) {
  if (present) canvases_[canvas] = ++canvasCounter_;
  else {
    canvases_.erase(canvas);
    lists_.erase(canvas);
  }
  itemsValid_ = false;
}

namespace {
// The window-aligned box round a rectangle that may be rotated: any corner can become the extreme
// one, so all four are mapped. The inset is taken off in local space, before the mapping. Size 100
// x 50 with pivot (0.5, 0.5) spans (-50, -25) to (50, 25); an inset of 10 on each side leaves
// (-40, -15) to (40, 15).
Rect FrameBounds(const RectTransform::Frame& f, Vector4 inset = Vector4(0)) {
  Vector2 lo = -f.pivot * f.size + Vector2(inset.x, inset.y);
  Vector2 hi = -f.pivot * f.size + f.size - Vector2(inset.z, inset.w);
  Vector2 c[4] = {f.toScreen.Apply(lo), f.toScreen.Apply({lo.x, hi.y}), f.toScreen.Apply(hi),
                  f.toScreen.Apply({hi.x, lo.y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Rectangles that do not meet give a zero size, not a negative one: x ranges 0..10 and 20..30 give
// x0 = 20, x1 = 10 and width 0, which Build() skips.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsOverrideCanvas(const RectTransform* rect) {
  Canvas* c = rect->parts.canvas;
  return c && c->overrideSorting && !c->IsRootCanvas();
}
}  // namespace

// Depth first, a graphic before its children, so that children draw over it. `state` and `list`
// are passed by value: what a rectangle changes holds for its own subtree and does not leak to its
// siblings.
void UiSystem::Visit(RectTransform* rect, const RectTransform::Frame& parent, bool isRoot, State state,
                     std::vector<Item>* list) {
  ++stats_.rectsLaidOut;
  // The fitter runs before this rectangle is resolved and the layout group before the children are
  // visited, so what they set is read by the Resolve() that follows.
  if (rect->parts.fitter && rect->parts.fitter->IsEnabled()) rect->parts.fitter->SetLayout();
  RectTransform::Frame frame = rect->Resolve(parent, isRoot);
  if (rect->parts.layoutGroup && rect->parts.layoutGroup->IsEnabled()) rect->parts.layoutGroup->SetLayout();

  // From here down the graphics collect under the nested canvas, while alpha and clip still come
  // from the parents. Adding a key may rehash lists_, but unordered_map keeps element addresses,
  // so the `list` pointers of outer calls stay valid.
  if (!isRoot && IsOverrideCanvas(rect)) list = &lists_[rect->parts.canvas];
  if (CanvasGroup* g = rect->parts.group; g && g->IsEnabled()) {
    // A group of 0.5 inside one of 0.8 gives 0.4; with ignoreParentGroups the product restarts at
    // 1 and gives 0.5.
    state.alpha = (g->ignoreParentGroups ? 1.0f : state.alpha) * g->alpha;
    state.blocks = (g->ignoreParentGroups ? true : state.blocks) && g->blocksRaycasts;
  }
  if (Graphic* gr = rect->parts.graphic; gr && gr->IsEnabled()) {
    // A hidden mask graphic is still listed, so raycasts can find it. The item is pushed before
    // the mask's own clip is added below, so a mask does not clip its own graphic.
    bool hidden = rect->parts.mask && rect->parts.mask->IsEnabled() && !rect->parts.mask->showMaskGraphic;
    list->push_back({gr, rect, state.alpha, state.blocks, state.clip, state.clipRect, !hidden, frame.canvasScale});
  }
  Mask* mask = rect->parts.mask && rect->parts.mask->IsEnabled() ? rect->parts.mask : nullptr;
  RectMask2D* rectMask = rect->parts.rectMask && rect->parts.rectMask->IsEnabled() ? rect->parts.rectMask : nullptr;
  if (mask || rectMask) {
    Rect r = FrameBounds(frame, rectMask ? rectMask->padding : Vector4(0));
    state.clipRect = state.clip ? Intersect(state.clipRect, r) : r;
    state.clip = true;
  }
  // Each child's RectTransform is looked up again only when the children or anything below
  // changed (a component added below moves the hierarchy version; a reordering shows in the list).
  const std::vector<Transform*>& children = rect->transform->Children();
  if (!rect->childrenKnown || rect->childrenVersion != rect->transform->HierarchyVersion() ||
      rect->childTransforms != children) {
    rect->childTransforms = children;
    rect->childRects.clear();
    for (Transform* child : children) rect->childRects.push_back(child->gameObject->GetComponent<RectTransform>());
    rect->childrenVersion = rect->transform->HierarchyVersion();
    rect->childrenKnown = true;
  }
  for (RectTransform* cr : rect->childRects) {
    // A child without a RectTransform is cached as null and its whole branch is left out. Active
    // state is not cached, so it is tested on each pass.
    if (!cr || !cr->gameObject->ActiveSelf()) continue;
    Visit(cr, frame, false, state, list);
  }
}

void UiSystem::Layout() {
  if (inLayout_) return;
  inLayout_ = true;
  stats_.rectsLaidOut = 0;
  items_.clear();
  for (auto& [canvas, l] : lists_) l.clear();
  // Root canvases, laid out from the top; nested sorted canvases collect their own lists.
  std::vector<Canvas*> roots;
  for (auto& [canvas, order] : canvases_)
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
  // The roots were copied out first, so component code run by Visit() cannot disturb a loop over
  // canvases_. Their order here does not matter: DrawRoots() sorts the finished lists.
  for (Canvas* c : roots) {
    RectTransform* rect = c->Rect();
    Visit(rect, RectTransform::Frame{}, true, State{}, &lists_[c]);
  }
  std::vector<Canvas*> order = DrawRoots();
  for (Canvas* c : order) {
    auto& l = lists_[c];
    items_.insert(items_.end(), l.begin(), l.end());
  }
  stats_.canvases = static_cast<int>(order.size());
  itemsValid_ = true;
  inLayout_ = false;
}

std::vector<Canvas*> UiSystem::DrawRoots() const {
  std::vector<Canvas*> out;
  for (auto& [canvas, order] : canvases_) {
    if (!canvas->IsActiveAndEnabled()) continue;
    if (canvas->IsRootCanvas() || canvas->overrideSorting) out.push_back(canvas);
  }
  // Counter values are unique, so no two canvases compare equal and neither the hash order nor the
  // unstable sort can show in the result.
  std::sort(out.begin(), out.end(), [this](Canvas* a, Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return canvases_.at(a) < canvases_.at(b);
  });
  return out;
}

::Rect UiSystem::RectOf(const RectTransform* rect) {
  // building_ is set only while Build() fills a graphic's mesh. The rectangle is local, with the
  // pivot at the origin: size 100 x 50 and pivot (0.5, 0.5) give (-50, -25, 100, 50).
  const Item* b = Get().building_;
  if (b && b->rect == rect) {
    Vector2 lo = -rect->Pivot() * rect->size;
    return {lo.x, lo.y, rect->size.x, rect->size.y};
  }
  return rect->GetRect();
}

float UiSystem::CanvasScaleOf(const RectTransform* rect) {
  const Item* b = Get().building_;
  if (b && b->rect == rect) return b->canvasScale;
  return rect->CanvasScale();
}

// The point is taken back into local space, so a rotated rectangle is tested exactly, edges
// included. A map without an inverse contains nothing.
bool UiSystem::ContainsCached(const RectTransform* rect, Vector2 screenPoint) {
  UiAffine inv;
  if (!rect->toScreen.Invert(inv)) return false;
  Vector2 local = inv.Apply(screenPoint);
  Vector2 lo = -rect->Pivot() * rect->size;
  return local.x >= lo.x && local.y >= lo.y && local.x <= lo.x + rect->size.x && local.y <= lo.y + rect->size.y;
}

const std::vector<UiSystem::Item>& UiSystem::Items() {
  if (!itemsValid_) Layout();
  return items_;
}

namespace {
// Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp comes first because
// converting an out-of-range float to uint8_t is undefined.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void UiSystem::Build(UiDrawList& list) {
  list.Clear();
  Layout();
  int graphics = 0, vertices = 0;
  for (const Item& item : items_) {
    if (!item.draw) continue;
    if (item.clip && (item.clipRect.width <= 0 || item.clipRect.height <= 0)) continue;
    Color tint = item.graphic->TintColor();
    float alpha = item.alpha * tint.a;
    if (alpha <= 0.0f) continue;
    mesh_.Clear();
    building_ = &item;
    item.graphic->PopulateMesh(mesh_);
    building_ = nullptr;
    for (Shadow* effect : item.rect->parts.effects)
      if (effect->IsEnabled()) effect->ModifyMesh(mesh_);
    if (mesh_.vertices.empty()) continue;
    ++graphics;
    ImagePtr texture = item.graphic->MainTexture();
    // Plain colour samples the atlas's white corner, so it batches with the texts around it.
    bool plain = !texture;
    if (plain) texture = Font::Atlas();
    // Only the last batch is tried, which keeps the drawing order: textures A, B, A make three
    // batches. The clip rectangle is compared only when clipping is on.
    bool same = !list.batches.empty() && list.batches.back().texture == texture &&
                list.batches.back().clip == item.clip &&
                (!item.clip || list.batches.back().clipRect == item.clipRect);
    if (!same) {
      list.batches.push_back({});
      list.batches.back().texture = texture;
      list.batches.back().clip = item.clip;
      list.batches.back().clipRect = item.clipRect;
    }
    auto& out = list.batches.back().vertices;
    const UiAffine& m = item.rect->toScreen;
    const Vector2 white = Font::WhiteUv();
    for (UiVertex v : mesh_.vertices) {
      if (plain) v.u = white.x, v.v = white.y;
      Vector2 p = m.Apply({v.x, v.y});
      v.x = p.x;
      v.y = p.y;
      // Vertex colours are multiplied by the tint: 200 under a tint of 0.5 becomes 100. Alpha also
      // carries the canvas groups' product.
      v.r = ToByte(v.r / 255.0f * tint.r);
      v.g = ToByte(v.g / 255.0f * tint.g);
      v.b = ToByte(v.b / 255.0f * tint.b);
      v.a = ToByte(v.a / 255.0f * alpha);
      out.push_back(v);
    }
    vertices += static_cast<int>(mesh_.vertices.size());
  }
  stats_.graphics = graphics;
  stats_.batches = static_cast<int>(list.batches.size());
  stats_.vertices = vertices;
}

}  // namespace engine

// Screen size and safe area are set before the layout, and the layout runs before the events, so
// pointers meet this frame's rectangles.
void UserInterface::BeginFrame(const InputState& input, Vector2 screenSize, const Rect& safeArea) {
  UiScreen::SetSize(screenSize.x, screenSize.y);
  UiScreen::SetSafeArea(safeArea);
  engine::UiSystem::Get().Layout();
  EventSystem::Process(input);
}
void UserInterface::Layout() { engine::UiSystem::Get().Layout(); }
void UserInterface::Build(UiDrawList& list) { engine::UiSystem::Get().Build(list); }
const UiStats& UserInterface::Stats() { return engine::UiSystem::Get().Stats(); }
std::vector<Canvas*> UserInterface::CanvasesInOrder() { return engine::UiSystem::Get().DrawRoots(); }
