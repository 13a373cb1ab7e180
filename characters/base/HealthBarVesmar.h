#pragma once
// The bar floating over a bot: its length follows the health, its picture the side it is on.
#include <string>
#include <vector>

#include "platform/scene.h"

class Renderer;

class HealthBarVesmar : public Component {
 public:
  Transform* hpBar = nullptr;          // node scaled along x with the health
  Renderer* hpBarImage = nullptr;      // the bar's picture
  std::vector<std::string> hpBarSprite;  // [0] ally, [1] enemy (texture paths)

  // Shows the ally or the enemy picture.
  void SetTeam(bool isAlly);
  // Scales the bar to currentPoint / totalPoint (empty bar when totalPoint is not above 0).
  void UpdateHP(float currentPoint, float totalPoint);
};
