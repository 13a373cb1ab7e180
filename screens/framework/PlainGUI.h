#pragma once
// A screen with no behaviour of its own beyond navigation: a close button and buttons that open
// other screens by name. Screens whose own classes come later use it on their templates, so they
// open, close and lead on cleanly meanwhile.
#include <string>
#include <vector>

#include "screens/framework/BaseGUI.h"

class Button;

class PlainGUI : public BaseGUI {
 public:
  Button* closeButton = nullptr;          // closes this screen
  std::vector<Button*> linkButtons;       // each opens the screen named at the same position
  std::vector<std::string> linkScreens;   // GUINamesVesmar names
  bool closeOnLink = true;                // a link also closes this screen

  void SetUp() override;

  static void RegisterFields(ComponentType& type);

 protected:
  // The name this screen was loaded under (its object's name).
  const std::string& ScreenName() const { return gameObject->name; }
};
