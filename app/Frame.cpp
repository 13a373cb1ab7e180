#include "app/Frame.h"

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui_draw.h"
#include "platform/virtual_camera.h"

void StepFrame(float dt, const Vector2& /*screenSize*/, const Rect& /*safeArea*/) {
  GetWorld().Step(dt);
  const Camera view = MainCamera();
  Audio().SetListener(view.position, view.Forward(), view.Up());
  Audio().Update(Time::UnscaledDeltaTime());
}

Camera MainCamera() {
  Camera cam;
  if (GameObject* go = GetWorld().Find("MainCamera")) {
    cam.position = go->transform->Position();
    cam.rotation = go->transform->Rotation();
  } else {
    cam.position = Vector3(0, 30, -40);
    cam.rotation = glm::angleAxis(glm::radians(35.0f), Vector3(1, 0, 0));
  }
  if (CameraLens* lens = CameraLens::Main()) {
    cam.fieldOfView = lens->fieldOfView;
    cam.nearClip = lens->nearClip;
    cam.farClip = lens->farClip;
  }
  return cam;
}

void BuildUi(UiDrawList& list) { list.Clear(); }
