#pragma once
// A line of text standing in the world and facing the camera (names over characters). It is
// drawn as a picture of the text, made again only when the text or its look change, and never
// made in a run that draws nothing (headless).
#include <string>

#include "platform/render_components.h"

class WorldText : public Renderer {
 public:
  std::string text;
  float height = 0.32f;    // world height of a line, metres
  int pixelSize = 40;      // rasterised size of the glyphs
  bool bold = true;
  Color outlineColor{0.05f, 0.07f, 0.12f, 0.9f};
  // `color` (of Renderer) tints the letters.

  void SetText(std::string value) { text = std::move(value); }
  void Draw(IRenderer& renderer, const Camera& camera) override;
  Bounds GetBounds() const override;

 private:
  ImagePtr picture;
  std::string pictureText;
  int picturePixelSize = 0;
  bool pictureBold = false;
  Color pictureOutline{0, 0, 0, 0};
};
