#pragma once
// The frame loop of the window picture tools: input, one fixed 1/60 s step of the world, audio,
// the UI, and the main camera's view drawn into the window.
#include <functional>

#include "platform/audio.h"
#include "platform/input_access.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_draw.h"
#include "platform/virtual_camera.h"
#include "platform/window.h"

struct WindowFrames {
  IWindow& window;
  IRenderer& renderer;
  std::function<void()> beforeStep = {};  // runs first in every frame (e.g. closing an ad)
  UiDrawList ui = {};
  long frame = 0;  // frames drawn

  // One frame drawn, not yet shown (a picture is read before the buffers swap).
  void Step() {
    if (beforeStep) beforeStep();
    window.PollEvents(FrameInput());
    renderer.SetScreenSize(window.Size(), window.DrawableSize());
    UserInterface::BeginFrame(FrameInput(), window.Size(), window.SafeArea());
    GetWorld().Step(1.0f / 60);
    Audio().Update(Time::UnscaledDeltaTime());
    ui.Clear();
    UserInterface::Build(ui);
    SceneRenderer::Render(renderer, MainCameraView(), &ui);
    ++frame;
  }
  // n frames drawn and shown.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Step();
      window.SwapBuffers();
    }
  }
  // Frames until done() holds, at most `most`; whether it holds.
  template <class F> bool Until(F done, int most) {
    for (int i = 0; i < most && !done(); ++i) Frames(1);
    return done();
  }
};
