#pragma once
// The coin counter: the store's balance as a plain number, following every change.
#include "platform/scene.h"

class Text;

class CoinBarVesmar : public Component {
 public:
  Text* coinText = nullptr;

  void Start() override;
  void OnDestroy() override;
  void Show();

 private:
  int token = 0;
};
