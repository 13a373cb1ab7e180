#pragma once
// What both backends do each frame around the world's step.
#include "platform/math.h"
#include "platform/render.h"
#include "runtime/common/DevMode.h"

struct UiDrawList;

// Feeds the frame's input to the user interface, steps the world and the services.
void StepFrame(float dt, const Vector2& screenSize, const Rect& safeArea);
// The main camera's view (the object named "MainCamera" and its lens), or an overview default.
Camera MainCamera();
// The user interface of this frame.
void BuildUi(UiDrawList& list);
