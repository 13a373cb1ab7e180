#pragma once
// The widgets of the user interface: pictures, texts, controls, scroll views, layout and masks,
// and the per-frame entry points the app calls (UserInterface).
//
// Every widget lives on an object with a RectTransform below a Canvas (platform/ui_rect.h).
// Graphics are drawn in tree order (a child over its parent, a later sibling over an earlier one);
// canvases by sort order. Colours are multiplied by the CanvasGroup alpha above them. Pointer
// events: platform/ui_events.h. The same tree runs headless: layout and events work, nothing is
// drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui_draw.h"
#include "platform/ui_events.h"
#include "platform/ui_rect.h"

class RenderTexture;
struct InputState;

// ---------------------------------------------------------------------------------------------
// Events of the controls

// A list of callbacks raised together (a button's onClick, a slider's onValueChanged).
// Listeners may add or remove listeners while it is raised; those changes apply from the next call.
template <class... Args> class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;
  // Adds a callback; the returned id removes it.
  int AddListener(Callback callback) {
    listeners_.push_back({++lastId_, std::move(callback)});
    return lastId_;
  }
  void RemoveListener(int id) {
    for (size_t i = 0; i < listeners_.size(); ++i)
      if (listeners_[i].first == id) { listeners_.erase(listeners_.begin() + static_cast<long>(i)); return; }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& l : copy)
      if (l.second) l.second(args...);
  }

 private:
  std::vector<std::pair<int, Callback>> listeners_;
  int lastId_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Sprites

// A picture cut from a texture: a pixel rectangle of it and, for sliced drawing, its borders.
struct Sprite {
  ImagePtr texture;
  Rect rect;                 // pixels of the texture, origin lower-left
  Vector4 border{0};         // left, bottom, right, top, in pixels, kept unstretched when sliced
  float pixelsPerUnit = 100;
  std::string path;          // where it was loaded from ("Textures/Icons/Coin"); empty when made
  Vector2 Size() const { return {rect.width, rect.height}; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

// The whole texture under resources/ as a sprite, shared by path; null when missing (logged once).
SpritePtr LoadSprite(const std::string& path);
// A sprite of a whole image.
SpritePtr MakeSprite(const ImagePtr& image, Vector4 border = Vector4(0));

// Triangles of one graphic in its own rectangle's space (canvas units, relative to the pivot),
// before they are mapped to the window.
struct UiMesh {
  std::vector<UiVertex> vertices;  // triangle list; x, y in local space
  void Clear() { vertices.clear(); }
  // Two triangles; uv given at the lower-left and upper-right corners.
  void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color);
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
};
UiVertex MakeUiVertex(Vector2 position, Vector2 uv, const Color& color);

// ---------------------------------------------------------------------------------------------
// Graphics

// Base of what is drawn: a colour, whether it takes pointer events, and its triangles.
class Graphic : public UiBehaviour {
 public:
  Color color{1, 1, 1, 1};
  // Pointer events stop at this graphic (and go to it or its parents).
  bool raycastTarget = true;

  Color GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }
  // Keeps the colour and sets its alpha.
  void SetAlpha(float alpha) { color.a = alpha; }
  // The tint of a control's transition, multiplied into the drawn colour (white when none).
  Color TintColor() const { return tint_; }
  // Fades the tint to `target` in `duration` seconds (real time when ignoreTimeScale); 0: at once.
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale = true);

  // Builds the triangles in local space (colours before tint and group alpha).
  virtual void PopulateMesh(UiMesh& mesh) const = 0;
  // The texture the triangles sample; null for plain colour.
  virtual ImagePtr MainTexture() const { return nullptr; }
  // Whether a window point hits this graphic (inside its turned rectangle by default).
  virtual bool Raycast(Vector2 screenPoint) const;
  // What this graphic asks of a layout (canvas units); -1: nothing.
  virtual float PreferredWidth() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  // Sizes the rectangle to PreferredWidth/Height.
  void SetNativeSize();

  void Update() override;

 protected:
  void Announce(RectTransform::Parts& parts, bool present) override;

 private:
  Color tint_{1, 1, 1, 1};
  Color tintFrom_{1, 1, 1, 1};
  Color tintTo_{1, 1, 1, 1};
  float tintTime_ = 0;
  float tintDuration_ = 0;
  bool tintRealTime_ = true;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// Fill origins by method (the int value of fillOrigin).
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// A sprite (or a plain rectangle without one), simple, nine-sliced, tiled or partly filled
// (bars and progress rings).
class Image : public Graphic {
 public:
  SpritePtr sprite;              // authored as a texture path ("Textures/UI/Panel")
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;   // simple and filled: fit the sprite's shape inside the rectangle
  bool fillCenter = true;        // sliced: draw the middle part
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;            // per fill method, see the Origin enums
  float fillAmount = 1;          // 0..1
  bool fillClockwise = true;     // radial fills
  // Sliced borders in sprite pixels when the sprite has none (left, bottom, right, top).
  Vector4 sliceBorder{0};
  // Canvas units per sprite pixel for sliced borders and tiles.
  float pixelsPerUnitMultiplier = 1;

  void SetSprite(SpritePtr value) { sprite = std::move(value); }
  void SetFillAmount(float value);
  // Borders used for slicing (the sprite's, else sliceBorder). Horizontal and vertical fills of an
  // image with borders keep its sliced ends (rounded bars).
  Vector4 SliceBorder() const;
  bool HasSliceBorder() const;

  void PopulateMesh(UiMesh& mesh) const override;
  ImagePtr MainTexture() const override;
  float PreferredWidth() const override;
  float PreferredHeight() const override;

  static void RegisterFields(ComponentType& type);

 private:
  void AddSliced(UiMesh& mesh, Vector2 lo, Vector2 hi) const;
  // The sliced image over lo..hi, only where it lies inside keepLo..keepHi.
  void AddSlicedClipped(UiMesh& mesh, Vector2 lo, Vector2 hi, Vector2 keepLo, Vector2 keepHi) const;
};

// A whole texture or a render texture (the mini-map, a preview), with a uv rectangle.
class RawImage : public Graphic {
 public:
  ImagePtr texture;                            // authored as a texture path
  std::shared_ptr<RenderTexture> renderTexture;  // drawn instead of texture when set
  ::Rect uvRect{0, 0, 1, 1};                    // part of the texture shown (v = 0 at the bottom)

  void PopulateMesh(UiMesh& mesh) const override;
  ImagePtr MainTexture() const override;
  float PreferredWidth() const override;
  float PreferredHeight() const override;
};

enum class FontStyle { Normal = 0, Bold = 1 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// A run of text with one look, as rich-text markup splits it.
struct TextSpan {
  std::string text;
  Color color;
  bool bold = false;
  bool operator==(const TextSpan&) const = default;
};
// Splits markup into runs: <color=#RRGGBB> or <color=#RRGGBBAA> .. </color> (nestable) and
// <b> .. </b>. Unknown or unclosed tags are kept as plain text.
std::vector<TextSpan> ParseRichText(std::string_view text, const Color& baseColor, bool baseBold);

// A label in DejaVu Sans (regular or bold), wrapped and aligned in its rectangle.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 24;               // canvas units from the font's ascent to its descent
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  // Best fit: the largest size from min to max at which the text fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  // The font size drawn (best fit applied).
  int ResolvedFontSize() const;
  // The lines as laid out now (markup removed).
  std::vector<std::string> Lines() const;

  void PopulateMesh(UiMesh& mesh) const override;
  ImagePtr MainTexture() const override;
  // Width of the text on one line, and height of the lines wrapped to the current width.
  float PreferredWidth() const override;
  float PreferredHeight() const override;

  static void RegisterFields(ComponentType& type);

  // The last line layout, kept while the text and its look stay the same (engine use).
  struct LayoutCache;

 private:
  // The largest size from min to max at which the text fits `size`.
  int BestFit(Vector2 size) const;
  mutable std::shared_ptr<LayoutCache> cache_;
};

// A drop shadow (and Outline: four shadows around) behind the graphic on the same object.
class Shadow : public UiBehaviour {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;
  // Adds the copies in front of the graphic's own triangles.
  virtual void ModifyMesh(UiMesh& mesh) const;

 protected:
  void Announce(RectTransform::Parts& parts, bool present) override;
};
class Outline : public Shadow {
 public:
  void ModifyMesh(UiMesh& mesh) const override;
};

// ---------------------------------------------------------------------------------------------
// Controls

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

enum class SelectableTransition { None = 0, ColorTint = 1 };
enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

// Base of the controls: interactable or not (also through CanvasGroups above), and the colour
// tint of its target graphic by state.
class Selectable : public UiBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  Graphic* targetGraphic = nullptr;  // the graphic on this object when not set

  bool IsInteractable() const;
  void SetInteractable(bool value);
  SelectionState CurrentState() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void ApplyState(bool instant);
  bool pressed_ = false;
  int hovered_ = 0;  // pointers over it (the mouse and fingers each enter and exit)
  SelectionState shown_ = SelectionState::Normal;
  bool shownOnce_ = false;
  mutable CanvasGroupChain groups_;
};

// Raises onClick when a finger that went down on it lifts on it, while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  // Clicks it as a finger would (when interactable).
  void Press();
};

class Toggle;
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public UiBehaviour {
 public:
  bool allowSwitchOff = false;
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Turns the others off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  const std::vector<Toggle*>& Toggles() const { return toggles_; }

 private:
  std::vector<Toggle*> toggles_;
};

// On or off: a click flips it; `graphic` (the check mark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = true;
  Graphic* graphic = nullptr;
  ToggleGroup* group = nullptr;
  UiEvent<bool> onValueChanged;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void SetGroup(ToggleGroup* value);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void Set(bool value, bool notify);
  void ShowGraphic();
};

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value between minValue and maxValue, shown by a fill rectangle and a handle, set by pressing
// or dragging along its rectangle.
class Slider : public Selectable, public IDragHandler {
 public:
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  UiEvent<float> onValueChanged;

  float Value() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float v);

  void Start() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vector2 screen);
  float shownValue_ = -1e30f;
};

enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// Moves its content inside a viewport by dragging or the wheel, with inertia and elastic edges.
class ScrollRect : public UiBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // this object's rectangle when not set
  bool horizontal = true;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::Elastic;
  float elasticity = 0.1f;       // seconds to come back from beyond an edge
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second
  float scrollSensitivity = 20;  // canvas units per wheel step
  Vector2 velocity{0};           // canvas units per second
  UiEvent<Vector2> onValueChanged;  // the normalized position after a move

  // 0..1 per axis: x = 0 at the content's left edge, y = 0 at its bottom (1 at the top).
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);
  void StopMovement() { velocity = Vector2(0); }
  bool IsDragging() const { return dragging_; }
  RectTransform* Viewport() const;

  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  // How far the content sits outside the allowed range (canvas units; zero when inside).
  Vector2 Overshoot(Vector2 contentPosition) const;
  void SetContentPosition(Vector2 position);
  bool dragging_ = false;
  Vector2 pointerStart_{0};
  Vector2 contentStart_{0};
  Vector2 prevPosition_{0};
  bool hasPrev_ = false;
};

// Page snapping for a horizontal or vertical ScrollRect on the same object: the content's active
// children are its pages, each one viewport wide (or high); a drag ends on the nearest page, or
// on the next one after a fast swipe.
class ScrollSnapRect : public UiBehaviour, public IBeginDragHandler, public IEndDragHandler,
                       public IDragHandler {
 public:
  int startingPage = 0;
  float fastSwipeThresholdTime = 0.3f;      // seconds
  float fastSwipeThresholdDistance = 100;   // canvas units
  float decelerationRate = 10;              // lerp speed towards the page
  Button* prevButton = nullptr;
  Button* nextButton = nullptr;
  UiEvent<int> onPageChanged;

  int CurrentPage() const { return currentPage_; }
  int PageCount() const;
  // Moves to a page (clamped), gliding unless `instant`.
  void GoToPage(int page, bool instant = false);
  void NextPage() { GoToPage(currentPage_ + 1); }
  void PreviousPage() { GoToPage(currentPage_ - 1); }
  // Lines the pages up again (done by itself when the number of active pages changes).
  void Refresh();
  ScrollRect* Scroll() const;

  void Start() override;
  void LateUpdate() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  bool Horizontal() const;
  // The content position that shows page `page`.
  float PagePosition(int page) const;
  int NearestPage() const;
  int currentPage_ = 0;
  bool lerping_ = false;
  float target_ = 0;
  double dragStartTime_ = 0;
  float dragStartPosition_ = 0;
  bool hooked_ = false;
  int knownPages_ = -1;
};

// ---------------------------------------------------------------------------------------------
// Layout

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

// Sizes a layout asks for: -1 for a value it does not set.
class LayoutElement : public UiBehaviour {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;

 protected:
  void Announce(RectTransform::Parts& parts, bool present) override;
};

// Base of the layout groups: places the active children that do not ignore layout.
class LayoutGroup : public UiBehaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now (the layout pass calls it, parents before children).
  virtual void SetLayout() = 0;
  // The size the children need (canvas units).
  virtual float PreferredWidth() const = 0;
  virtual float PreferredHeight() const = 0;
  virtual float MinWidth() const { return padding.Horizontal(); }
  virtual float MinHeight() const { return padding.Vertical(); }
  // The children this group places, in order.
  std::vector<RectTransform*> Children() const;

 protected:
  void Announce(RectTransform::Parts& parts, bool present) override;
};

// A row (horizontal) or a column (vertical) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = false;   // the group sets the children's widths
  bool childControlHeight = false;
  bool childScaleWidth = false;     // children's scales count in their sizes
  bool childScaleHeight = false;
  bool reverseArrangement = false;

  void SetLayout() override;
  float PreferredWidth() const override;
  float PreferredHeight() const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : isVertical_(isVertical) {}

 private:
  float Total(int axis, bool preferred) const;
  bool isVertical_;
};
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size in rows or columns.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  // Columns and rows for the current children and width.
  void CellCounts(int& columns, int& rows) const;
  void SetLayout() override;
  float PreferredWidth() const override;
  float PreferredHeight() const override;
};

// Sizes its own rectangle to what its content asks for (a layout group, a text or an image).
class ContentSizeFitter : public UiBehaviour {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  // Applies the fit now (the layout pass calls it).
  void SetLayout();

 protected:
  void Announce(RectTransform::Parts& parts, bool present) override;
};

// What a rectangle asks of a layout, from its LayoutElement, layout group and graphic.
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  // -1 when nothing sets it.
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
  static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
};

// ---------------------------------------------------------------------------------------------
// Masks

// Clips the subtree below it to its rectangle (the bounds of its rectangle on screen); the mask
// graphic itself is drawn when showMaskGraphic.
class Mask : public UiBehaviour {
 public:
  bool showMaskGraphic = true;

 protected:
  void Announce(RectTransform::Parts& parts, bool present) override;
};
// Clips the subtree below it to its rectangle, without a graphic.
class RectMask2D : public UiBehaviour {
 public:
  Vector4 padding{0};  // left, bottom, right, top, canvas units inside the rectangle

 protected:
  void Announce(RectTransform::Parts& parts, bool present) override;
};

// ---------------------------------------------------------------------------------------------
// The frame

struct UiStats {
  int canvases = 0;
  int graphics = 0;    // graphics drawn last frame
  int batches = 0;
  int vertices = 0;
  int rectsLaidOut = 0;
};

// Drawing straight into a list, outside any canvas (developer overlays): a filled rectangle, and a
// text whose first line's top-left corner is at `topLeft` (window pixels); `\n` starts a line.
// The text call returns the size it took.
void UiDrawRect(UiDrawList& list, const ::Rect& rect, const Color& color);
Vector2 UiDrawText(UiDrawList& list, std::string_view text, Vector2 topLeft, float pixelSize, const Color& color,
                   bool bold = false);

// What the app calls around the world's step.
class UserInterface {
 public:
  // Takes the window's size and safe area, lays the canvases out and runs the pointer events of
  // the frame (before the world's Update).
  static void BeginFrame(const InputState& input, Vector2 screenSize, const Rect& safeArea);
  // Lays out every canvas now.
  static void Layout();
  // Lays out again and builds the frame's triangles into the list, canvases by sort order.
  static void Build(UiDrawList& list);
  static const UiStats& Stats();
  // Active root canvases in drawing order (the last on top).
  static std::vector<Canvas*> CanvasesInOrder();
};
