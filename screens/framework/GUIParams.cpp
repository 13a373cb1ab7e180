/*
 * Reads a number out of a std::any by trying one concrete type after another, because any_cast
 * matches only the exact stored type.
 */
#include "screens/framework/GUIParams.h"

namespace engine {
namespace {
template <class T> bool TryNumber(const std::any& box, double& out) {
  if (const T* v = std::any_cast<T>(&box)) {
    out = static_cast<double>(*v);
    return true;
  }
  return false;
}
}  // namespace

// On false `out` is left untouched. Integers beyond 2^53 can lose their lowest digits in the
// double.
bool UnboxNumber(const std::any& box, double& out) {
  return TryNumber<int>(box, out) || TryNumber<float>(box, out) || TryNumber<double>(box, out) ||
         TryNumber<bool>(box, out) || TryNumber<int64_t>(box, out) || TryNumber<uint32_t>(box, out) ||
         TryNumber<int16_t>(box, out) || TryNumber<uint64_t>(box, out);
}
}  // namespace engine
