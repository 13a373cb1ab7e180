// Closed forms of the easing curves.
#include <cmath>
#include <numbers>

#include "platform/tween.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Four parabolas that touch 1 where they meet. N is D squared, so the first arc reaches 1 at t =
// 1/D. The second is centred on 1.5/D with half-width 0.5/D: it dips to 0.75 and rises by N *
// (0.5/D)^2 = 0.25, back to 1.
float OutBounce(float t) {
  constexpr float N = 7.5625f;
  constexpr float D = 2.75f;
  if (t < 1 / D) return N * t * t;
  if (t < 2 / D) {
    t -= 1.5f / D;
    return N * t * t + 0.75f;
  }
  if (t < 2.5f / D) {
    t -= 2.25f / D;
    return N * t * t + 0.9375f;
  }
  t -= 2.625f / D;
  return N * t * t + 0.984375f;
}

struct EaseEntry {
  Ease ease;
  const char* name;
};
// Serves both directions, EaseName and ParseEase. A curve missing here would be named "Linear" and
// could not be parsed.
constexpr EaseEntry EASE_NAMES[] = {
    {Ease::Linear, "Linear"},       {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InCirc, "InCirc"},       {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"}, {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"}, {Ease::InBounce, "InBounce"},     {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

}  // namespace

// The ends are exact for every curve, but values between them may leave 0..1. `s` matters only to
// the Back curves: InBack with s = 2 at t = 0.5 gives 0.25 * (1.5 - 2) = -0.125.
float EvaluateEase(Ease ease, float t, float s) {
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * PI / 2);
    case Ease::OutSine: return std::sin(t * PI / 2);
    case Ease::InOutSine: return (1 - std::cos(PI * t)) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 2 * t - 2;
      return u * u * u / 2 + 1;
    }
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
      const float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
      const float u = 2 * t - 2;
      return (std::sqrt(1 - u * u) + 1) / 2;
    }
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      // The halves meet at 0.5 whatever k is: at t = 0.5, u is -1 and the second formula gives (-1
      // + 2) / 2.
      const float k = s * 1.525f;
      if (t < 0.5f) {
        const float u = 2 * t;
        return u * u * ((k + 1) * u - k) / 2;
      }
      const float u = 2 * t - 2;
      return (u * u * ((k + 1) * u + k) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half is a full bounce at half size. At t = 0.25, OutBounce(0.5) is 0.765625, so the
    // result is about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

const char* EaseName(Ease ease) {
  for (const EaseEntry& e : EASE_NAMES)
    if (e.ease == ease) return e.name;
  return "Linear";
}

// Matches the exact spelling, case included. `out` is left untouched when the name is unknown, so
// a caller can preset a fallback.
bool ParseEase(std::string_view name, Ease& out) {
  for (const EaseEntry& e : EASE_NAMES)
    if (name == e.name) {
      out = e.ease;
      return true;
    }
  return false;
}
