// Rect transforms, the screen they are laid out on, canvases, scalers and groups.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/ui/UiSystem.h"
#include "platform/ui.h"

namespace {
Vector2 g_screen{1280, 720};
Rect g_safe{0, 0, 1280, 720};
// Until a safe area is set, SafeArea() follows the current screen size.
bool g_safeSet = false;
}  // namespace

void UiScreen::SetSize(float width, float height) { g_screen = {std::max(width, 1.0f), std::max(height, 1.0f)}; }
float UiScreen::Width() { return g_screen.x; }
float UiScreen::Height() { return g_screen.y; }
Vector2 UiScreen::Size() { return g_screen; }
void UiScreen::SetSafeArea(const Rect& area) {
  g_safe = area;
  g_safeSet = true;
}
Rect UiScreen::SafeArea() { return g_safeSet ? g_safe : Rect{0, 0, g_screen.x, g_screen.y}; }
void UiScreen::Reset() {
  g_screen = {1280, 720};
  g_safe = {0, 0, 1280, 720};
  g_safeSet = false;
}

Vector2 TextAnchorFraction(TextAnchor anchor) {
  // Anchors run row by row from the top left, three to a row. Value 5 gives column 2 and row 1,
  // hence (1.0, 0.5); anything outside 0 to 8 is treated as 0, which gives (0, 1).
  int i = static_cast<int>(anchor);
  if (i < 0 || i > 8) i = 0;
  return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

bool UiAffine::Invert(UiAffine& out) const {
  float det = Determinant();
  // A map flattened to a line or point, for example by a zero scale, has no inverse; out is then
  // left untouched.
  if (std::fabs(det) < 1e-12f) return false;
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  return true;
}

// ---------------------------------------------------------------------------------------------
// RectTransform

void RectTransform::Awake() { engine::UiSystem::Get().TrackObject(gameObject, true); }
void RectTransform::OnDestroy() { engine::UiSystem::Get().TrackObject(gameObject, false); }
RectTransform::~RectTransform() {
  // Covers deletion without OnDestroy, so that the system does not keep a pointer to a dead
  // object.
  if (gameObject) engine::UiSystem::Get().TrackObject(gameObject, false);
}

// Picks up moves made directly on the Transform. If (100, 50) was written last and the Transform
// now says (110, 50), anchoredPosition grows by (10, 0). Before the first write there is nothing
// to compare with.
void RectTransform::SyncFromTransform() const {
  if (!written || !transform) return;
  Vector3 p = transform->LocalPosition();
  Vector2 now{p.x, p.y};
  if (now != writtenPosition) {
    anchoredPosition += now - writtenPosition;
    writtenPosition = now;
  }
}

void RectTransform::SetAnchorMin(Vector2 value) {
  // The setters sync first, because Apply writes the Transform and would otherwise overwrite a
  // move made there.
  SyncFromTransform();
  anchorMin = value;
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 value) {
  SyncFromTransform();
  anchorMax = value;
  Apply();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  SyncFromTransform();
  anchorMin = min;
  anchorMax = max;
  Apply();
}
void RectTransform::SetPivot(Vector2 value, bool keepPlace) {
  SyncFromTransform();
  if (keepPlace) anchoredPosition += (value - pivot) * Size();
  pivot = value;
  Apply();
}
Vector2 RectTransform::AnchoredPosition() const {
  SyncFromTransform();
  return anchoredPosition;
}
void RectTransform::SetAnchoredPosition(Vector2 value) {
  SyncFromTransform();
  anchoredPosition = value;
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 value) {
  SyncFromTransform();
  sizeDelta = value;
  Apply();
}
void RectTransform::SetSize(Vector2 s) {
  Frame parent = ParentFrame();
  // Inverts the size formula in Compute. In a parent 800 wide, anchors at 0.25 and 0.75 span 400,
  // so a width of 300 needs a sizeDelta of -100.
  SetSizeDelta(s - (anchorMax - anchorMin) * parent.size);
}
void RectTransform::SetWidth(float width) { SetSize({width, Size().y}); }
void RectTransform::SetHeight(float height) { SetSize({Size().x, height}); }

// The offsets measure from the lower-left and upper-right corners of the anchor area to the same
// corners of the rect.
Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }
Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta * (Vector2(1) - pivot); }
void RectTransform::SetOffsetMin(Vector2 value) {
  // OffsetMin() also syncs from the Transform, so no separate call is needed. With pivot 0.5,
  // raising the offset by 10 changes sizeDelta by -10 and the position by +5, which leaves
  // OffsetMax where it was.
  Vector2 offset = value - OffsetMin();
  sizeDelta -= offset;
  anchoredPosition += offset * (Vector2(1) - pivot);
  Apply();
}
void RectTransform::SetOffsetMax(Vector2 value) {
  Vector2 offset = value - OffsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
  Apply();
}

// The origin is the pivot: a 200 by 100 rect with a centred pivot gives (-100, -50, 200, 100).
Rect RectTransform::GetRect() const {
  Vector2 s = Size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}
// Computed afresh up the parent chain, not read from the stored size, so it is right between
// layout passes but costs more the deeper the rect sits.
Vector2 RectTransform::Size() const { return OwnFrame().size; }

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
  Frame f = OwnFrame();
  Vector2 lo = -f.pivot * f.size;
  Vector2 hi = lo + f.size;
  // Order: lower left, upper left, upper right, lower right, as seen in the rect's own space
  // before any rotation.
  out[0] = f.toScreen.Apply(lo);
  out[1] = f.toScreen.Apply({lo.x, hi.y});
  out[2] = f.toScreen.Apply(hi);
  out[3] = f.toScreen.Apply({hi.x, lo.y});
}

namespace {
// The upright box around the corners; for a rotated rect it is larger than the rect itself.
Rect BoundsOf(const Vector2 c[4]) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect RectTransform::ScreenRect() const {
  Vector2 c[4];
  GetScreenCorners(c);
  return BoundsOf(c);
}
Rect RectTransform::CanvasRect() const {
  Rect r = ScreenRect();
  float s = CanvasScale();
  return {r.x / s, r.y / s, r.width / s, r.height / s};
}
Vector2 RectTransform::LocalToScreen(Vector2 local) const { return OwnFrame().toScreen.Apply(local); }
bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
  UiAffine inv;
  if (!OwnFrame().toScreen.Invert(inv)) return false;
  local = inv.Apply(screen);
  return true;
}
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  // A rect whose map cannot be inverted contains no point.
  if (!ScreenToLocal(screen, local)) return false;
  return GetRect().Contains(local);
}
float RectTransform::CanvasScale() const {
  Canvas* c = RootCanvas();
  return c ? c->ScaleFactor() : 1.0f;
}
Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  for (Transform* t = transform; t; t = t->Parent()) {
    // The walk goes on after a match, so the topmost enabled canvas wins.
    if (auto* c = t->gameObject->GetComponent<Canvas>(); c && c->IsEnabled()) found = c;
  }
  return found;
}
RectTransform* RectTransform::ParentRect() const {
  Transform* p = transform ? transform->Parent() : nullptr;
  return p ? p->gameObject->GetComponent<RectTransform>() : nullptr;
}

// Looks at the direct parent alone. If that has no RectTransform the window is used, even when an
// object higher up has one.
RectTransform::Frame RectTransform::ParentFrame() const {
  if (RectTransform* p = ParentRect()) return p->OwnFrame();
  // Above the widget tree: the window in pixels, origin at its lower-left corner.
  Frame f;
  f.size = UiScreen::Size();
  f.pivot = Vector2(0);
  f.canvasScale = 1;
  return f;
}

namespace {
bool IsRootCanvasObject(const RectTransform* r) {
  auto* c = r->gameObject->GetComponent<Canvas>();
  return c && c->IsEnabled() && c->IsRootCanvas();
}

// The Transform's own turn and scale, as a map of the plane.
UiAffine LocalTurnAndScale(const Transform* t, Vector2 pivotPos) {
  Quaternion q = t->LocalRotation();
  Vector3 s = t->LocalScale();
  // Keeps the x and y of the turned axes and drops depth. A turn of 60 degrees about the y axis
  // therefore halves the width.
  Vector3 ex = q * Vector3(s.x, 0, 0);
  Vector3 ey = q * Vector3(0, s.y, 0);
  return {ex.x, ex.y, ey.x, ey.y, pivotPos.x, pivotPos.y};
}
}  // namespace

RectTransform::Frame RectTransform::OwnFrame() const {
  bool root = IsRootCanvasObject(this);
  Frame parent = root ? Frame{} : ParentFrame();
  RectTransform* self = const_cast<RectTransform*>(this);
  Vector2 pivotPos;
  return self->Compute(parent, root, pivotPos);
}

// Works out the frame without writing the Transform; Resolve does the writing. It may still update
// anchoredPosition through the sync.
RectTransform::Frame RectTransform::Compute(const Frame& parent, bool isRootCanvas, Vector2& pivotPos) const {
  Frame f;
  f.pivot = pivot;
  if (isRootCanvas) {
    // The lower limit keeps the division below from dividing by zero.
    float s = std::max(gameObject->GetComponent<Canvas>()->ScaleFactor(), 1e-4f);
    f.canvasScale = s;
    // A 1280 by 720 window at scale 2 gives a canvas of 640 by 360 units.
    f.size = UiScreen::Size() / s;
    // Lower-left of the canvas at the window's lower-left; the origin at the pivot.
    f.toScreen = {s, 0, 0, s, pivot.x * f.size.x * s, pivot.y * f.size.y * s};
    pivotPos = pivot * f.size * s;
    return f;
  }
  SyncFromTransform();
  Vector2 parentMin = -parent.pivot * parent.size;
  Vector2 aMin = parentMin + anchorMin * parent.size;
  Vector2 aMax = parentMin + anchorMax * parent.size;
  f.size = (anchorMax - anchorMin) * parent.size + sizeDelta;
  // The pivot picks its reference point between the anchors. In a parent 800 wide with its minimum
  // at 0, anchors at 0.25 and 0.75 lie at 200 and 600; pivot 0.5 gives 400, and an
  // anchoredPosition of 10 puts the pivot at 410.
  Vector2 reference = aMin + (aMax - aMin) * pivot;
  pivotPos = reference + anchoredPosition;
  f.canvasScale = parent.canvasScale;
  f.toScreen = parent.toScreen * LocalTurnAndScale(transform, pivotPos);
  return f;
}

RectTransform::Frame RectTransform::Resolve(const Frame& parent, bool isRootCanvas) {
  Vector2 pivotPos;
  Frame f = Compute(parent, isRootCanvas, pivotPos);
  size = f.size;
  toScreen = f.toScreen;
  Vector3 p = transform->LocalPosition();
  if (isRootCanvas) {
    // World positions below a root canvas are window pixels.
    transform->SetLocalPosition({pivotPos.x, pivotPos.y, p.z});
    transform->SetLocalScale({f.canvasScale, f.canvasScale, 1});
    // The window dictates a root's position, so it must not be read back later as a move by hand.
    written = false;
  } else if (!written || p.x != pivotPos.x || p.y != pivotPos.y) {
    transform->SetLocalPosition({pivotPos.x, pivotPos.y, p.z});
    // Remembered so that the next sync can tell this write from an outside move.
    writtenPosition = pivotPos;
    written = true;
  }
  return f;
}

void RectTransform::Apply() {
  // During a layout pass the setters just store their values. Outside it this rect alone is
  // resolved; the stored size and toScreen of its children stay as they were.
  if (!transform || !gameObject || engine::UiSystem::Get().InLayoutPass()) return;
  bool root = IsRootCanvasObject(this);
  Resolve(root ? Frame{} : ParentFrame(), root);
}

// ---------------------------------------------------------------------------------------------
// UiBehaviour

RectTransform* UiBehaviour::Rect() const {
  if (!rect) {
    rect = gameObject->GetComponent<RectTransform>();
    if (!rect) {
      // A missing RectTransform is added on first use, so Rect()->parts can be used by OnEnable
      // and OnDisable.
      rect = gameObject->AddComponent<RectTransform>();
    }
  }
  return rect;
}
void UiBehaviour::Awake() { Rect(); }
void UiBehaviour::OnEnable() {
  // The flag pairs each announcement with one withdrawal, so OnDestroy may call OnDisable again
  // without effect.
  if (!announced) {
    Announce(Rect()->parts, true);
    announced = true;
    engine::UiSystem::Get().Invalidate();
  }
}
void UiBehaviour::OnDisable() {
  if (announced) {
    Announce(Rect()->parts, false);
    announced = false;
    engine::UiSystem::Get().Invalidate();
  }
}
void UiBehaviour::OnDestroy() { OnDisable(); }

// ---------------------------------------------------------------------------------------------
// Canvas, CanvasScaler, CanvasGroup

float Canvas::ScaleFactor() const {
  auto* scaler = gameObject->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->IsEnabled()) return 1;
  return scaler->ScaleFactorFor(UiScreen::Size());
}
bool Canvas::IsRootCanvas() const {
  // Disabled canvases above do not count, so a nested canvas becomes a root when those around it
  // are disabled.
  for (Transform* t = transform->Parent(); t; t = t->Parent())
    if (auto* c = t->gameObject->GetComponent<Canvas>(); c && c->IsEnabled()) return false;
  return true;
}
void Canvas::ForceUpdateCanvases() { engine::UiSystem::Get().Layout(); }
void Canvas::Announce(RectTransform::Parts& parts, bool present) {
  parts.canvas = present ? this : nullptr;
  engine::UiSystem::Get().TrackCanvas(this, present);
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
  Vector2 ref = glm::max(referenceResolution, Vector2(1));
  float logW = std::log2(std::max(screen.x, 1.0f) / ref.x);
  float logH = std::log2(std::max(screen.y, 1.0f) / ref.y);
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blends in log space so that opposite changes cancel. With a screen twice the reference width
  // and half its height, match 0.5 gives 2^0 = 1, where a plain average of 2 and 0.5 would give
  // 1.25.
  return std::exp2(logW + (logH - logW) * m);
}
void CanvasScaler::Announce(RectTransform::Parts& parts, bool present) { parts.scaler = present ? this : nullptr; }

void CanvasGroup::Announce(RectTransform::Parts& parts, bool present) { parts.group = present ? this : nullptr; }

namespace {
// Folds one group into the state; false once it ignores the groups above.
bool Fold(UiGroupState& s, const CanvasGroup* g) {
  // A missing or disabled group changes nothing and does not stop the walk upwards.
  if (!g || !g->IsEnabled()) return true;
  s.alpha *= g->alpha;
  s.interactable = s.interactable && g->interactable;
  s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
  // The group's own values are already folded in; the flag cuts off just those above it.
  return !g->ignoreParentGroups;
}
}  // namespace

UiGroupState GroupStateOf(const GameObject* object) {
  UiGroupState s;
  for (const Transform* t = object ? object->transform : nullptr; t; t = t->Parent())
    if (!Fold(s, t->gameObject->GetComponent<CanvasGroup>())) break;
  return s;
}

// Caches which groups lie above the object, not their values, so a changed alpha shows without a
// rebuild. Gives the same result as GroupStateOf without looking up components on each call.
UiGroupState CanvasGroupChain::StateOf(const GameObject* object) {
  if (!object) return {};
  const Transform* root = object->transform;
  while (root->Parent()) root = root->Parent();
  // Any change of the objects or components in the tree moves its root's version.
  if (object != object_ || root != root_ || root->HierarchyVersion() != rootVersion_) {
    // Disabled groups are listed too, since Fold checks that on each call.
    groups_.clear();
    for (const Transform* t = object->transform; t; t = t->Parent())
      if (auto* g = t->gameObject->GetComponent<CanvasGroup>()) groups_.push_back(g);
    object_ = object;
    root_ = root;
    rootVersion_ = root->HierarchyVersion();
  }
  UiGroupState s;
  for (const CanvasGroup* g : groups_)
    if (!Fold(s, g)) break;
  return s;
}
