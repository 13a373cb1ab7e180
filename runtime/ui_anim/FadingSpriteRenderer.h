#pragma once
// A breathing fade of a picture (a world renderer or a widget graphic): from `fade` up to
// `fadeFull` and back, `loop` times (-1: endlessly), on unscaled time.
#include "platform/scene.h"

class Graphic;
class Renderer;

class FadingSpriteRenderer : public Component {
 public:
  bool isAutoPlay = false;
  int loop = -1;
  float timeDo = 1;
  float timeDo2 = 1;
  float fadeFull = 1;
  float fade = 0.5f;
  Renderer* sprite = nullptr;  // the picture; the renderer or graphic on this object when not set

  void Play(int loops);
  // Ends the fade and shows the picture at fadeFull.
  void Stop();
  float Alpha() const;
  void SetAlpha(float alpha);

  void Start() override;
  void OnDestroy() override;

 private:
  Graphic* graphic = nullptr;
  void Find();
};
