#pragma once
// Base of every screen: the open/close protocol, an optional open/close animation and an optional
// background-music clip. Concrete screens override Open and Close, call the base first, then fill
// or clear their widgets.
//
// Opening a screen that is open does nothing (its `finish` is not called). Without an animation,
// Open runs `finish` before it activates the object and Close runs it before it deactivates the
// object; with one, both run `finish` when the animation completes.
#include <functional>

#include "platform/audio.h"
#include "platform/scene.h"
#include "screens/framework/GUIParams.h"

class Canvas;
class ComponentType;
class GUIAnim;

class BaseGUI : public Component {
 public:
  GUIAnim* anim = nullptr;      // set on the template; opening and closing run through it
  AudioClipPtr bgAudioClip;     // set on the template; handed to the music change on open by
                                // the screens that own music
  bool isAnimating = false;     // an open or close animation runs
  Canvas* mainCanvas = nullptr;  // see MainCanvas()
  bool isOpenning = false;      // from Open until Close

  virtual void Close(std::function<void()> finish = {});
  // `initParams`: positions defined by each screen; empty for none.
  virtual void Open(const GUIParams& initParams, std::function<void()> finish = {});
  // The creation step: runs SetUp.
  void Awake() override;
  // Empty in the base.
  virtual void SetUp() {}

  // The canvas on the screen object (or below it), looked up on first use and kept.
  Canvas* MainCanvas();

  // Adds the authored fields of BaseGUI to a derived screen's registration.
  static void RegisterFields(ComponentType& type);
};
