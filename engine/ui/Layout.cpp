// Layout groups, size fitters, layout elements and masks.
#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"
#include "platform/ui.h"

// Each of these kinds has one slot in the parts of its rectangle. The layout code below reads
// those slots instead of searching the object for components.
void LayoutElement::Announce(RectTransform::Parts& parts, bool present) { parts.element = present ? this : nullptr; }
void LayoutGroup::Announce(RectTransform::Parts& parts, bool present) { parts.layoutGroup = present ? this : nullptr; }
void ContentSizeFitter::Announce(RectTransform::Parts& parts, bool present) { parts.fitter = present ? this : nullptr; }
void Mask::Announce(RectTransform::Parts& parts, bool present) { parts.mask = present ? this : nullptr; }
void RectMask2D::Announce(RectTransform::Parts& parts, bool present) { parts.rectMask = present ? this : nullptr; }

// ---------------------------------------------------------------------------------------------
// LayoutUtility

namespace {
// Like the two helpers after it, this treats a disabled component as absent, so switching one off
// takes its sizes out of the layout.
const LayoutElement* ElementOf(const RectTransform* r) {
  const LayoutElement* e = r->parts.element;
  return e && e->IsEnabled() ? e : nullptr;
}
const LayoutGroup* GroupOf(const RectTransform* r) {
  const LayoutGroup* g = r->parts.layoutGroup;
  return g && g->IsEnabled() ? g : nullptr;
}
const Graphic* GraphicOf(const RectTransform* r) {
  const Graphic* g = r->parts.graphic;
  return g && g->IsEnabled() ? g : nullptr;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  if (!rect) return 0;
  if (auto* e = ElementOf(rect)) {
    float v = axis == 0 ? e->minWidth : e->minHeight;
    // A negative value means the element leaves this size unset, and the question passes on to the
    // layout group.
    if (v >= 0) return v;
  }
  if (auto* g = GroupOf(rect)) return axis == 0 ? g->MinWidth() : g->MinHeight();
  return 0;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  if (!rect) return 0;
  float min = GetMinSize(rect, axis);
  if (auto* e = ElementOf(rect)) {
    float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
    // An explicit preferred size overrides group and graphic but never goes below the minimum:
    // preferred 50 with minimum 80 gives 80.
    if (v >= 0) return std::max(v, min);
  }
  // Starting from 0 drops the negative sizes with which a graphic says it has no preference. The
  // larger of group and graphic wins.
  float v = 0;
  if (auto* g = GroupOf(rect)) v = std::max(v, axis == 0 ? g->PreferredWidth() : g->PreferredHeight());
  if (auto* gr = GraphicOf(rect)) v = std::max(v, axis == 0 ? gr->PreferredWidth() : gr->PreferredHeight());
  return std::max(v, min);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  if (!rect) return -1;
  if (auto* e = ElementOf(rect)) return axis == 0 ? e->flexibleWidth : e->flexibleHeight;
  // Without an element the result is -1, which callers have to read as not flexible.
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Placing children

namespace {
// Puts a child at `pos` from the parent's left (axis 0) or top (axis 1) edge, `size` long.
void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, bool setSize) {
  Vector2 aMin = child->AnchorMin(), aMax = child->AnchorMax();
  // Both anchors go to the parent's left or top edge, so the size delta equals the size and
  // positions count from that edge. The other axis keeps its anchors.
  aMin[axis] = aMax[axis] = axis == 0 ? 0.0f : 1.0f;
  child->SetAnchors(aMin, aMax);
  if (setSize) {
    Vector2 sd = child->SizeDelta();
    sd[axis] = size;
    child->SetSizeDelta(sd);
  } else {
    size = child->SizeDelta()[axis];
  }
  Vector2 ap = child->AnchoredPosition();
  Vector2 pivot = child->Pivot();
  float scale = axis == 0 ? child->transform->LocalScale().x : child->transform->LocalScale().y;
  // The anchored position is that of the pivot, and y points up, hence the minus signs. With pos
  // 10, size 40, scale 1 and a centred pivot, the result is 30 horizontally and -30 vertically.
  ap[axis] = axis == 0 ? pos + size * scale * pivot.x : -pos - size * scale * (1 - pivot.y);
  child->SetAnchoredPosition(ap);
}

float Scale(const RectTransform* r, int axis, bool useScale) {
  if (!useScale) return 1;
  Vector3 s = r->transform->LocalScale();
  return axis == 0 ? s.x : s.y;
}

// Fraction of the free room that goes before the content along an axis (left or top edge).
float AlignFraction(TextAnchor a, int axis) {
  Vector2 f = TextAnchorFraction(a);
  // The vertical fraction is turned round because children are placed from the top.
  return axis == 0 ? f.x : 1 - f.y;
}
}  // namespace

// Gives the children that take part in layout, in sibling order. Inactive objects, those without a
// RectTransform and those whose enabled element asks to be ignored are left out. The size queries
// and the placement both start from this list, so they agree on the number of gaps.
std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform->Children()) {
    if (!t->gameObject->ActiveSelf()) continue;
    auto* r = t->gameObject->GetComponent<RectTransform>();
    if (!r) continue;
    if (auto* e = ElementOf(r); e && e->ignoreLayout) continue;
    out.push_back(r);
  }
  return out;
}

float HorizontalOrVerticalLayoutGroup::Total(int axis, bool preferred) const {
  // True for the width of a row and the height of a column, the axis on which children follow one
  // another.
  bool along = (axis == 1) == isVertical_;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  float pad = axis == 0 ? static_cast<float>(padding.Horizontal()) : static_cast<float>(padding.Vertical());
  auto children = Children();
  float total = 0;
  for (RectTransform* c : children) {
    float size = control ? (preferred ? LayoutUtility::GetPreferredSize(c, axis) : LayoutUtility::GetMinSize(c, axis))
                         : c->SizeDelta()[axis];
    size *= Scale(c, axis, useScale);
    // Sizes add up along the layout and the largest counts across it. Children 50 and 70 wide with
    // spacing 10 and padding 5 on both sides need 140 as a row and 80 as a column.
    total = along ? total + size : std::max(total, size);
  }
  if (along && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
  return total + pad;
}

float HorizontalOrVerticalLayoutGroup::PreferredWidth() const { return Total(0, true); }
float HorizontalOrVerticalLayoutGroup::PreferredHeight() const { return Total(1, true); }

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  auto children = Children();
  if (children.empty()) return;
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  Vector2 size = Rect()->Size();
  // Width is settled before height, so a child whose preferred height depends on its width is
  // measured with the new width when its size is controlled.
  for (int axis = 0; axis < 2; ++axis) {
    bool along = (axis == 1) == isVertical_;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    float start = axis == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
    float available = size[axis] - (axis == 0 ? padding.Horizontal() : padding.Vertical());
    float align = AlignFraction(childAlignment, axis);
    if (!along) {
      for (RectTransform* c : children) {
        float s = Scale(c, axis, useScale);
        float childSize = c->SizeDelta()[axis];
        if (control) {
          float min = LayoutUtility::GetMinSize(c, axis);
          float pref = LayoutUtility::GetPreferredSize(c, axis);
          float flex = LayoutUtility::GetFlexibleSize(c, axis);
          // Dividing by the scale gives the unscaled size that fills the room. A child that does
          // not expand keeps its preferred size, cut to the room but never below its minimum.
          childSize = (expand || flex > 0) ? std::max(min, available / s) : std::clamp(pref, min, std::max(min, available / s));
        }
        float offset = start + (available - childSize * s) * align;
        SetChildAlongAxis(c, axis, offset, childSize, control);
      }
      continue;
    }
    // Along the row or column.
    size_t n = children.size();
    std::vector<float> sizes(n), flexes(n);
    float totalMin = 0, totalPref = 0, totalFlex = 0;
    std::vector<float> mins(n), prefs(n);
    for (size_t i = 0; i < n; ++i) {
      RectTransform* c = children[i];
      float s = Scale(c, axis, useScale);
      if (control) {
        mins[i] = LayoutUtility::GetMinSize(c, axis) * s;
        // Keeping the preferred size at or above the minimum keeps the blend below from running
        // backwards.
        prefs[i] = std::max(mins[i], LayoutUtility::GetPreferredSize(c, axis) * s);
      } else {
        mins[i] = prefs[i] = c->SizeDelta()[axis] * s;
      }
      float flex = LayoutUtility::GetFlexibleSize(c, axis);
      // Force-expand gives each child a weight of at least 1, even one without a layout element.
      flexes[i] = std::max(flex, expand ? 1.0f : 0.0f);
      totalMin += mins[i];
      totalPref += prefs[i];
      totalFlex += flexes[i];
    }
    float gaps = spacing * static_cast<float>(n - 1);
    float room = available - gaps;
    if (control) {
      if (room < totalPref) {
        // When room is short, all children move from preferred towards minimum by the same
        // fraction. Minimums 20 and 20, preferred 60 and 100 and a room of 100 give t = 60 / 120 =
        // 0.5 and sizes 40 and 60. Below the total minimum t is 0, and the children overflow.
        float t = totalPref > totalMin ? std::clamp((room - totalMin) / (totalPref - totalMin), 0.0f, 1.0f) : 0.0f;
        for (size_t i = 0; i < n; ++i) sizes[i] = mins[i] + (prefs[i] - mins[i]) * t;
      } else {
        float extra = room - totalPref;
        // Spare room is shared by weight: 90 over weights 1 and 2 adds 30 and 60. If no child is
        // flexible, the room stays free and the alignment places it.
        for (size_t i = 0; i < n; ++i) sizes[i] = prefs[i] + (totalFlex > 0 ? extra * flexes[i] / totalFlex : 0);
      }
    } else {
      sizes = prefs;
    }
    float used = gaps;
    for (float s : sizes) used += s;
    float free = available - used;
    // Without size control, force-expand shares the free room out as equal slots.
    bool slots = !control && expand && free > 0;
    // Flexible children have already used up the free room, and slots align inside themselves, so
    // both start at the padding. Otherwise the content moves as one block. A negative free room is
    // shared out too: centred content that is 40 too long starts 20 before the padding edge.
    float pos = start + (slots || (control && totalFlex > 0 && free >= -1e-3f) ? 0.0f : free * align);
    float slotExtra = slots ? free / static_cast<float>(n) : 0.0f;
    for (size_t i = 0; i < n; ++i) {
      RectTransform* c = children[i];
      float s = Scale(c, axis, useScale);
      // With 90 free over three centred children, each slot is 30 longer than its child, which
      // sits 15 into it.
      float inSlot = slots ? slotExtra * align : 0.0f;
      // The sizes here include the scale, which SetChildAlongAxis multiplies in again, so it is
      // divided out first.
      SetChildAlongAxis(c, axis, pos + inSlot, sizes[i] / s, control);
      pos += sizes[i] + slotExtra + spacing;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// GridLayoutGroup

void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
  int n = static_cast<int>(Children().size());
  Vector2 size = Rect()->Size();
  int count = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    columns = count;
    // Adding columns - 1 rounds the division up: 7 children in 3 columns need 3 rows.
    rows = std::max(1, (n + columns - 1) / columns);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count;
    columns = std::max(1, (n + rows - 1) / rows);
  } else if (startAxis == Axis::Horizontal) {
    float width = size.x - padding.Horizontal();
    // One spacing is added to the width because the last cell has none after it. A width of 320
    // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small extra keeps an exact
    // fit from losing a column to rounding.
    columns = std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    rows = std::max(1, (n + columns - 1) / columns);
  } else {
    float height = size.y - padding.Vertical();
    rows = std::max(1, static_cast<int>(std::floor((height + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    columns = std::max(1, (n + rows - 1) / rows);
  }
}

void GridLayoutGroup::SetLayout() {
  auto children = Children();
  if (children.empty()) return;
  int columns = 1, rows = 1;
  CellCounts(columns, rows);
  int n = static_cast<int>(children.size());
  // The block is measured by the cells in use, not by those that would fit. Two children in a grid
  // with room for four columns are therefore aligned as a block two columns wide.
  int usedColumns = startAxis == Axis::Horizontal ? std::min(columns, n) : std::max(1, (n + rows - 1) / rows);
  int usedRows = startAxis == Axis::Horizontal ? std::max(1, (n + columns - 1) / columns) : std::min(rows, n);
  usedColumns = std::min(usedColumns, columns);
  usedRows = std::min(usedRows, rows);
  Vector2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x, usedRows * cellSize.y + (usedRows - 1) * spacing.y};
  Vector2 size = Rect()->Size();
  float startX = padding.left + (size.x - padding.Horizontal() - block.x) * AlignFraction(childAlignment, 0);
  float startY = padding.top + (size.y - padding.Vertical() - block.y) * AlignFraction(childAlignment, 1);
  bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    // The start axis fills up first. With 3 columns and a horizontal start, child 4 goes to column
    // 1 of row 1, both counted from 0.
    int x = startAxis == Axis::Horizontal ? i % columns : i / rows;
    int y = startAxis == Axis::Horizontal ? i / columns : i % rows;
    // Mirroring stays within the used cells, so the first child sits on the outer edge of the
    // aligned block.
    if (right) x = usedColumns - 1 - x;
    if (lower) y = usedRows - 1 - y;
    SetChildAlongAxis(children[i], 0, startX + x * (cellSize.x + spacing.x), cellSize.x, true);
    SetChildAlongAxis(children[i], 1, startY + y * (cellSize.y + spacing.y), cellSize.y, true);
  }
}

float GridLayoutGroup::PreferredWidth() const {
  int n = static_cast<int>(Children().size());
  int columns = 1;
  if (constraint == Constraint::FixedColumnCount) columns = std::max(1, constraintCount);
  else if (constraint == Constraint::FixedRowCount) columns = std::max(1, (n + constraintCount - 1) / std::max(1, constraintCount));
  else columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
  return padding.Horizontal() + columns * cellSize.x + (columns - 1) * spacing.x;
}

float GridLayoutGroup::PreferredHeight() const {
  int columns = 1, rows = 1;
  // In the free layout the row count comes from the current width or height, so this answer is
  // right only after the width has been set.
  CellCounts(columns, rows);
  return padding.Vertical() + rows * cellSize.y + (rows - 1) * spacing.y;
}

// ---------------------------------------------------------------------------------------------
// ContentSizeFitter

void ContentSizeFitter::SetLayout() {
  RectTransform* r = Rect();
  RectTransform* parent = r->ParentRect();
  // Without a parent rectangle the anchors span the screen.
  Vector2 parentSize = parent ? parent->Size() : UiScreen::Size();
  Vector2 sd = r->SizeDelta();
  bool changed = false;
  FitMode modes[2] = {horizontalFit, verticalFit};
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == FitMode::Unconstrained) continue;
    float want = modes[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(r, axis) : LayoutUtility::GetPreferredSize(r, axis);
    // The size of a rectangle is its anchor span times the parent's size plus the size delta, so
    // the span is taken off. To be 300 wide with anchors from 0 to 1 in a parent of 500, the delta
    // must be -200.
    float v = want - (r->AnchorMax()[axis] - r->AnchorMin()[axis]) * parentSize[axis];
    if (v != sd[axis]) {
      sd[axis] = v;
      changed = true;
    }
  }
  // Both axes are measured before this single write, and a rectangle that already fits is not
  // touched.
  if (changed) r->SetSizeDelta(sd);
}
