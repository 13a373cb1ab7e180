#pragma once
// The sandbox look picker: the seeker looks, then the looks made from the player's pictures.
// Add picks a picture (the picture chooser below, or a file dropped on the window), Remove takes
// the selected picture look away again.
#include <string>
#include <vector>

#include "screens/framework/BaseGUI.h"

class Button;
class CharacterDataVesmar;
class SandboxSelectItemVesmar;
class Text;

class SandboxSelectPopupGUIVesmar : public BaseGUI {
 public:
  static constexpr float MESSAGE_SECONDS = 4;

  Button* closeButton = nullptr;
  Button* addButton = nullptr;
  Button* removeButton = nullptr;
  Transform* itemParent = nullptr;
  Prefab itemTemplate;
  std::vector<SandboxSelectItemVesmar*> items;
  SandboxSelectItemVesmar* curSelectItem = nullptr;
  std::vector<CharacterDataVesmar*> datas;  // the seeker looks, taken on the first opening
  // The picture chooser: a panel listing the player's Pictures folder.
  GameObject* chooserPanel = nullptr;
  std::vector<Button*> chooserButtons;      // one per listed picture (label: the file name)
  Button* chooserCancelButton = nullptr;
  Text* chooserHint = nullptr;
  Text* messageText = nullptr;              // why a picture was refused

  void SetUp() override;
  // Parameter 0 (optional): the path of a picture dropped on the window, added at once.
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;
  void OnItemClick(SandboxSelectItemVesmar* item);
  void OnAddButtonClick();
  void OnRemoveButtonClick();
  void OnCloseButtonClick();
  // Makes a look of the picture at path, as Add does once the picture is chosen.
  void AddPicture(const std::string& path);

  static void RegisterFields(ComponentType& type);

 private:
  SandboxSelectItemVesmar* MakeItem();
  void AddGalleryLook(CharacterDataVesmar* look);
  void ShowMessage(const std::string& text);
  void ShowChooser(const std::vector<std::string>& paths);
  void HideChooser();
  void UpdateRemoveButton();
  std::vector<std::string> chooserPaths;
  uint64_t messageToken = 0;
};
