#pragma once
// A cheap proof that two convex shapes overlap, for trigger tests that would otherwise run the
// full penetration solver on shapes sunk deep into each other (a bobbing pickup in the floor, a
// character inside a zone).
#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace engine {

// True only when the cores of both shapes (each shape less its collision margin) overlap by
// more than a millimetre wherever a separating plane could lie; the shapes then touch. Boxes
// against boxes, and any shape whose core centre lies that deep inside a box's core. False
// means "not shown", never "apart".
bool CoresSurelyOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                        const btTransform& tb);

}  // namespace engine
