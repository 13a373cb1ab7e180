#pragma once
// Conversions between the platform's glm types and Bullet's.
#include <LinearMath/btTransform.h>

#include "platform/math.h"

namespace engine {

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 ToGlm(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion ToGlm(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine
