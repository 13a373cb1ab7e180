#pragma once
// The result screens until their own screens land: their leave buttons end the match and go home
// (close this screen and the in-match screen, quit the match, open the home screen).
#include <vector>

#include "screens/framework/PlainGUI.h"

class Button;

class PlaceholderResultGUI : public PlainGUI {
 public:
  std::vector<Button*> homeButtons;

  void SetUp() override;
  void GoHome();

  static void RegisterFields(ComponentType& type);
};
