// Authored fields of the widget components, as screen templates (resources/GUI/*.json) set them.
#include <nlohmann/json.hpp>

#include "platform/component_registry.h"
#include "platform/joystick.h"
#include "platform/render_components.h"
#include "platform/ui.h"
#include "platform/ui_particles.h"
#include "platform/virtual_camera.h"

namespace {
// The index of each name is cast straight to TextAnchor in ReadAnchor, so the order here has to
// follow that enum's values: "MiddleCenter" sits at index 4 and is the same as writing 4.
const char* const kAnchorNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

// A TextAnchor given by number or by name ("MiddleCenter").
std::string ReadAnchor(const Json& j, TextAnchor& out) {
  // Only whole JSON numbers count: 4 is taken, while 4.0 is stored as a float and drops through to
  // the message at the end.
  if (j.is_number_integer()) {
    int v = j.get<int>();
    // An empty string means success here and in the other readers. On a failure the function
    // returns before writing, so the field keeps its earlier value.
    if (v < 0 || v > 8) return "expected 0..8 or an anchor name";
    out = static_cast<TextAnchor>(v);
    return {};
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Names must match exactly, case included. "UpperRight" stops at index 2, while "upperright"
    // matches nothing and ends in the error below.
    for (int i = 0; i < 9; ++i)
      if (s == kAnchorNames[i]) {
        out = static_cast<TextAnchor>(i);
        return {};
      }
  }
  return "expected 0..8 or an anchor name such as \"MiddleCenter\"";
}

// An enumeration given by number or by one of its names (index = value).
template <class E, size_t N>
std::string ReadNamedEnum(const Json& j, E& out, const char* const (&names)[N]) {
  // Numbers and names are checked against the same table. An entry with an empty name marks a
  // value that cannot be authored, either by number or by name.
  if (j.is_number_integer()) {
    int v = j.get<int>();
    // Searching for the index instead of using v as a subscript also rejects values out of range:
    // -1 or 7 equals no index, so the code falls through to the error text.
    for (size_t i = 0; i < N; ++i)
      if (names[i][0] && static_cast<int>(i) == v) {
        out = static_cast<E>(v);
        return {};
      }
  } else if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
      if (names[i][0] && s == names[i]) {
        out = static_cast<E>(i);
        return {};
      }
  }
  // The message is built from the table, so it follows changes to the names. For kImageTypes it
  // reads "expected one of 0 Simple, 1 Sliced, 2 Tiled, 3 Filled".
  std::string known;
  for (size_t i = 0; i < N; ++i)
    if (names[i][0]) known += (known.empty() ? "" : ", ") + std::to_string(i) + " " + names[i];
  return "expected one of " + known;
}
// The position in the list is the value cast to the type of Image::type, so new names belong at
// the index of their enum value.
const char* const kImageTypes[] = {"Simple", "Sliced", "Tiled", "Filled"};
// The same rule ties this order to Image::fillMethod: "Radial90" is authored as 2.
const char* const kFillMethods[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};

// JSON null clears the sprite, a string goes to LoadSprite as a path, and other JSON types are
// refused with the old sprite left in place. ReadValue for SpritePtr also ends up here, so direct
// and list fields follow the same rules.
std::string ReadSprite(const Json& j, SpritePtr& out) {
  if (j.is_null()) {
    out = nullptr;
    return {};
  }
  if (!j.is_string()) return "expected a texture path";
  out = LoadSprite(j.get<std::string>());
  return {};
}

// C needs interactable, transition, targetGraphic and a ColorBlock named colors. The members of
// that block are authored as separate keys beside the others, not as a nested "colors" object, so
// each one needs its own custom reader.
template <class C> void SelectableFields(ComponentType& type) {
  type.Field("interactable", &C::interactable);
  type.Field("transition", &C::transition);
  type.Field("targetGraphic", &C::targetGraphic);
  // The outer lambda borrows type, which is enough because it is only called inside this function.
  // The inner one copies member, since that parameter is gone once the outer call returns.
  auto color = [&type](const char* name, Color ColorBlock::*member) {
    type.CustomField(name, [member](Component* c, const Json& j, LoadContext&) {
      // The cast is unchecked: this reader may only be handed components of class C. The member
      // pointer then picks one colour out of the block.
      return engine::ReadValue<Color>(j, static_cast<C*>(c)->colors.*member);
    });
  };
  color("normalColor", &ColorBlock::normalColor);
  color("highlightedColor", &ColorBlock::highlightedColor);
  color("pressedColor", &ColorBlock::pressedColor);
  color("selectedColor", &ColorBlock::selectedColor);
  color("disabledColor", &ColorBlock::disabledColor);
  // The two float settings cannot go through the color helper, which accepts only Color members of
  // the block.
  type.CustomField("colorMultiplier", [](Component* c, const Json& j, LoadContext&) {
    return engine::ReadValue<float>(j, static_cast<C*>(c)->colors.colorMultiplier);
  });
  type.CustomField("fadeDuration", [](Component* c, const Json& j, LoadContext&) {
    return engine::ReadValue<float>(j, static_cast<C*>(c)->colors.fadeDuration);
  });
}

// Shared by the drawable components Image, RawImage, Text and UiParticleEffect. C must expose both
// members under these names.
template <class C> void GraphicFields(ComponentType& type) {
  type.Field("color", &C::color);
  type.Field("raycastTarget", &C::raycastTarget);
}

// Shared by the row, column and grid layouts, which agree on padding and childAlignment but differ
// in their other keys.
template <class C> void PaddingFields(ComponentType& type) {
  type.CustomField("padding", [](Component* c, const Json& j, LoadContext&) {
    // [left, right, top, bottom]
    Vector4 v;
    // The value is read into a local first, so a malformed list leaves the component's padding
    // untouched.
    auto err = engine::ReadValue<Vector4>(j, v);
    if (!err.empty()) return err;
    // Padding is whole numbers, and the casts cut the fraction toward zero: 7.9 becomes 7 and -2.5
    // becomes -2.
    static_cast<C*>(c)->padding = {static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.z),
                                   static_cast<int>(v.w)};
    // The success value is spelled out as std::string because a lambda without a declared return
    // type needs the same type from each return, and err is already a std::string.
    return std::string();
  });
  type.CustomField("childAlignment", [](Component* c, const Json& j, LoadContext&) {
    return ReadAnchor(j, static_cast<C*>(c)->childAlignment);
  });
}

// For layouts that place children along one line. GridLayoutGroup has none of these keys except
// spacing, so it registers that one itself and shares only PaddingFields.
template <class C> void RowFields(ComponentType& type) {
  PaddingFields<C>(type);
  type.Field("spacing", &C::spacing);
  type.Field("childForceExpandWidth", &C::childForceExpandWidth);
  type.Field("childForceExpandHeight", &C::childForceExpandHeight);
  type.Field("childControlWidth", &C::childControlWidth);
  type.Field("childControlHeight", &C::childControlHeight);
  type.Field("childScaleWidth", &C::childScaleWidth);
  type.Field("childScaleHeight", &C::childScaleHeight);
  type.Field("reverseArrangement", &C::reverseArrangement);
}
}  // namespace

// A sprite field of any component (also in lists): a texture path, or null for none.
template <> std::string engine::ReadValue<SpritePtr>(const Json& j, SpritePtr& out) { return ReadSprite(j, out); }

// Called through the class name by the registration block further down. As a member function it
// may also take pointers to non-public fields, which that block could not do.
void RectTransform::RegisterFields(ComponentType& type) {
  type.Field("anchorMin", &RectTransform::anchorMin);
  type.Field("anchorMax", &RectTransform::anchorMax);
  type.Field("pivot", &RectTransform::pivot);
  type.Field("anchoredPosition", &RectTransform::anchoredPosition);
  type.Field("sizeDelta", &RectTransform::sizeDelta);
}

// Combines the shared graphic keys with the image's own. Enums that should accept names use custom
// readers, and the remaining members go through the plain Field path.
void Image::RegisterFields(ComponentType& type) {
  GraphicFields<Image>(type);
  type.CustomField("sprite", [](Component* c, const Json& j, LoadContext&) {
    return ReadSprite(j, static_cast<Image*>(c)->sprite);
  });
  // "type" names the component in content, so the image's type is authored as imageType.
  type.CustomField("imageType", [](Component* c, const Json& j, LoadContext&) {
    // Accepts 1 or "Sliced" alike; an unknown value leaves the type as it was and returns the list
    // of choices.
    return ReadNamedEnum(j, static_cast<Image*>(c)->type, kImageTypes);
  });
  type.Field("preserveAspect", &Image::preserveAspect);
  type.Field("fillCenter", &Image::fillCenter);
  // Names come from kFillMethods, so 4 and "Radial360" select the same method.
  type.CustomField("fillMethod", [](Component* c, const Json& j, LoadContext&) {
    return ReadNamedEnum(j, static_cast<Image*>(c)->fillMethod, kFillMethods);
  });
  type.Field("fillOrigin", &Image::fillOrigin);
  type.Field("fillAmount", &Image::fillAmount);
  type.Field("fillClockwise", &Image::fillClockwise);
  type.Field("sliceBorder", &Image::sliceBorder);
  type.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

void Text::RegisterFields(ComponentType& type) {
  GraphicFields<Text>(type);
  type.Field("text", &Text::text);
  type.Field("fontSize", &Text::fontSize);
  type.Field("fontStyle", &Text::fontStyle);
  // Uses ReadAnchor, so text alignment takes the same numbers and names as childAlignment on the
  // layout groups.
  type.CustomField("alignment", [](Component* c, const Json& j, LoadContext&) {
    return ReadAnchor(j, static_cast<Text*>(c)->alignment);
  });
  type.Field("supportRichText", &Text::supportRichText);
  type.Field("horizontalOverflow", &Text::horizontalOverflow);
  type.Field("verticalOverflow", &Text::verticalOverflow);
  type.Field("lineSpacing", &Text::lineSpacing);
  type.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
  type.Field("resizeTextMinSize", &Text::resizeTextMinSize);
  type.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

void UiParticleEffect::RegisterFields(ComponentType& type) {
  GraphicFields<UiParticleEffect>(type);
  // Follows the sprite rules of Image: a path loads one, null removes it.
  type.CustomField("sprite", [](Component* c, const Json& j, LoadContext&) {
    return ReadSprite(j, static_cast<UiParticleEffect*>(c)->sprite);
  });
  type.Field("burst", &UiParticleEffect::burst);
  type.Field("rate", &UiParticleEffect::rate);
  type.Field("duration", &UiParticleEffect::duration);
  type.Field("loop", &UiParticleEffect::loop);
  type.Field("lifetime", &UiParticleEffect::lifetime);
  type.Field("speed", &UiParticleEffect::speed);
  type.Field("speedRandomness", &UiParticleEffect::speedRandomness);
  type.Field("angle", &UiParticleEffect::angle);
  type.Field("spreadAngle", &UiParticleEffect::spreadAngle);
  type.Field("startSize", &UiParticleEffect::startSize);
  type.Field("endSize", &UiParticleEffect::endSize);
  type.Field("gravity", &UiParticleEffect::gravity);
  type.Field("startColor", &UiParticleEffect::startColor);
  type.Field("endColor", &UiParticleEffect::endColor);
  type.Field("playOnEnable", &UiParticleEffect::playOnEnable);
  type.Field("useUnscaledTime", &UiParticleEffect::useUnscaledTime);
}

HIDEOUT_COMPONENT(RectTransform) { RectTransform::RegisterFields(type); }

// Registration blocks receive the ComponentType to fill as type; the macro supplies that name,
// which is why it is not declared here.
HIDEOUT_COMPONENT(Canvas) {
  type.Field("sortOrder", &Canvas::sortOrder);
  type.Field("overrideSorting", &Canvas::overrideSorting);
  type.Field("renderMode", &Canvas::renderMode);
  type.Field("worldCamera", &Canvas::worldCamera);
}

HIDEOUT_COMPONENT(CanvasScaler) {
  type.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
  type.Field("referenceResolution", &CanvasScaler::referenceResolution);
  type.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  type.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

HIDEOUT_COMPONENT(CanvasGroup) {
  type.Field("alpha", &CanvasGroup::alpha);
  type.Field("interactable", &CanvasGroup::interactable);
  type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

HIDEOUT_COMPONENT(Image) { Image::RegisterFields(type); }

HIDEOUT_COMPONENT(RawImage) {
  GraphicFields<RawImage>(type);
  type.CustomField("texture", [](Component* c, const Json& j, LoadContext&) {
    // Null is accepted without an error and changes nothing: texture keeps the value it had.
    if (j.is_null()) return std::string();
    // The literal is wrapped in std::string so that it agrees with the lambda's other returns; a
    // bare literal would not compile.
    if (!j.is_string()) return std::string("expected a texture path");
    static_cast<RawImage*>(c)->texture = LoadTexture(j.get<std::string>());
    return std::string();
  });
  type.CustomField("uvRect", [](Component* c, const Json& j, LoadContext&) {
    Vector4 v;
    auto err = engine::ReadValue<Vector4>(j, v);
    // Four numbers are passed on in the order written, and only after the whole list was read
    // without an error.
    if (err.empty()) static_cast<RawImage*>(c)->uvRect = {v.x, v.y, v.z, v.w};
    return err;
  });
}

HIDEOUT_COMPONENT(Text) { Text::RegisterFields(type); }

HIDEOUT_COMPONENT(Shadow) {
  type.Field("effectColor", &Shadow::effectColor);
  type.Field("effectDistance", &Shadow::effectDistance);
  type.Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}
// Takes the same three keys as Shadow, registered again because the block above fills only the
// Shadow type.
HIDEOUT_COMPONENT(Outline) {
  type.Field("effectColor", &Outline::effectColor);
  type.Field("effectDistance", &Outline::effectDistance);
  type.Field("useGraphicAlpha", &Outline::useGraphicAlpha);
}

// Button has no authored keys beyond the shared ones. Its clicks are connected in code, as
// ScrollSnapRect::Start does through onClick.
HIDEOUT_COMPONENT(Button) { SelectableFields<Button>(type); }

HIDEOUT_COMPONENT(Toggle) {
  SelectableFields<Toggle>(type);
  type.Field("isOn", &Toggle::isOn);
  type.Field("graphic", &Toggle::graphic);
  type.Field("group", &Toggle::group);
}

HIDEOUT_COMPONENT(ToggleGroup) { type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

// The shared selectable keys come first, then the slider's own; the same pattern is used for
// Toggle.
HIDEOUT_COMPONENT(Slider) {
  SelectableFields<Slider>(type);
  type.Field("fillRect", &Slider::fillRect);
  type.Field("handleRect", &Slider::handleRect);
  type.Field("direction", &Slider::direction);
  type.Field("minValue", &Slider::minValue);
  type.Field("maxValue", &Slider::maxValue);
  type.Field("wholeNumbers", &Slider::wholeNumbers);
  type.Field("value", &Slider::value);
}

HIDEOUT_COMPONENT(ScrollRect) {
  type.Field("content", &ScrollRect::content);
  // May be left out: ScrollRect::Viewport then uses the component's own rectangle.
  type.Field("viewport", &ScrollRect::viewport);
  type.Field("horizontal", &ScrollRect::horizontal);
  type.Field("vertical", &ScrollRect::vertical);
  type.Field("movementType", &ScrollRect::movementType);
  // The approximate time in seconds for an elastic view to return to its edge; LateUpdate passes
  // it to SmoothDamp as the smoothing time.
  type.Field("elasticity", &ScrollRect::elasticity);
  type.Field("inertia", &ScrollRect::inertia);
  // The share of the speed left after one second of coasting, so a smaller number stops the
  // content sooner.
  type.Field("decelerationRate", &ScrollRect::decelerationRate);
  type.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

HIDEOUT_COMPONENT(ScrollSnapRect) {
  // Counted from 0 and clamped to the existing pages when Start passes it to GoToPage.
  type.Field("startingPage", &ScrollSnapRect::startingPage);
  type.Field("fastSwipeThresholdTime", &ScrollSnapRect::fastSwipeThresholdTime);
  // Compared with the drag distance after division by the canvas scale, so it is not in raw screen
  // pixels.
  type.Field("fastSwipeThresholdDistance", &ScrollSnapRect::fastSwipeThresholdDistance);
  // Unlike the ScrollRect key of the same name, this is an easing speed: a larger number reaches
  // the page sooner.
  type.Field("decelerationRate", &ScrollSnapRect::decelerationRate);
  // Both buttons are optional; ScrollSnapRect tests them for null before use.
  type.Field("prevButton", &ScrollSnapRect::prevButton);
  type.Field("nextButton", &ScrollSnapRect::nextButton);
}

HIDEOUT_COMPONENT(HorizontalLayoutGroup) { RowFields<HorizontalLayoutGroup>(type); }
HIDEOUT_COMPONENT(VerticalLayoutGroup) { RowFields<VerticalLayoutGroup>(type); }

// Registers its own spacing instead of calling RowFields, which would demand the childForceExpand,
// childControl and childScale members as well.
HIDEOUT_COMPONENT(GridLayoutGroup) {
  PaddingFields<GridLayoutGroup>(type);
  type.Field("cellSize", &GridLayoutGroup::cellSize);
  type.Field("spacing", &GridLayoutGroup::spacing);
  type.Field("startCorner", &GridLayoutGroup::startCorner);
  type.Field("startAxis", &GridLayoutGroup::startAxis);
  type.Field("constraint", &GridLayoutGroup::constraint);
  type.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

HIDEOUT_COMPONENT(ContentSizeFitter) {
  type.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
  type.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

HIDEOUT_COMPONENT(LayoutElement) {
  type.Field("ignoreLayout", &LayoutElement::ignoreLayout);
  type.Field("minWidth", &LayoutElement::minWidth);
  type.Field("minHeight", &LayoutElement::minHeight);
  type.Field("preferredWidth", &LayoutElement::preferredWidth);
  type.Field("preferredHeight", &LayoutElement::preferredHeight);
  type.Field("flexibleWidth", &LayoutElement::flexibleWidth);
  type.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

HIDEOUT_COMPONENT(Mask) { type.Field("showMaskGraphic", &Mask::showMaskGraphic); }
// A plain field read by its declared type, without the conversion to whole numbers that
// PaddingFields does for layout groups.
HIDEOUT_COMPONENT(RectMask2D) { type.Field("padding", &RectMask2D::padding); }

// Callbacks are bound by the screens' code.
HIDEOUT_COMPONENT(EventTrigger) {}

HIDEOUT_COMPONENT(Joystick) {
  type.Field("background", &Joystick::background);
  type.Field("handle", &Joystick::handle);
  type.Field("joystickType", &Joystick::joystickType);
  type.Field("axisOptions", &Joystick::axisOptions);
  type.Field("handleRange", &Joystick::handleRange);
  type.Field("deadZone", &Joystick::deadZone);
  type.Field("snapX", &Joystick::snapX);
  type.Field("snapY", &Joystick::snapY);
  type.Field("moveThreshold", &Joystick::moveThreshold);
}

HIDEOUT_COMPONENT(UiParticleEffect) { UiParticleEffect::RegisterFields(type); }
