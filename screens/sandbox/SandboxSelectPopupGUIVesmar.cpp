/*
 * Lets the player choose the seeker look for the sandbox, and add or remove looks made from
 * pictures. Open fills a pool of cells, first with the seeker looks and then with the picture
 * looks, and marks the one the match controller uses now. A click, an added picture or a removal
 * changes curSelectItem, passes the new look to the controller and refreshes the remove button.
 * Pictures come through the store, either from the photo picker or from a dropped file, and both
 * routes end in AddGalleryLook or ShowMessage.
 */
#include "screens/sandbox/SandboxSelectPopupGUIVesmar.h"

#include <algorithm>
#include <filesystem>

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/photo_picker.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/sandbox/SandboxSelectItemVesmar.h"

HIDEOUT_COMPONENT(SandboxSelectPopupGUIVesmar) { SandboxSelectPopupGUIVesmar::RegisterFields(type); }

void SandboxSelectPopupGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("closeButton", &SandboxSelectPopupGUIVesmar::closeButton)
      .Field("addButton", &SandboxSelectPopupGUIVesmar::addButton)
      .Field("removeButton", &SandboxSelectPopupGUIVesmar::removeButton)
      .Field("itemParent", &SandboxSelectPopupGUIVesmar::itemParent)
      .Field("itemTemplate", &SandboxSelectPopupGUIVesmar::itemTemplate)
      .Field("chooserPanel", &SandboxSelectPopupGUIVesmar::chooserPanel)
      .Field("chooserButtons", &SandboxSelectPopupGUIVesmar::chooserButtons)
      .Field("chooserCancelButton", &SandboxSelectPopupGUIVesmar::chooserCancelButton)
      .Field("chooserHint", &SandboxSelectPopupGUIVesmar::chooserHint)
      .Field("messageText", &SandboxSelectPopupGUIVesmar::messageText);
}

namespace {
GamePlayControllerVesmar* Controller() { return GamePlayControllerVesmar::Ins(); }
// Gives null when the active photo picker is of another kind, so each caller checks the result
// before using the built-in list.
ChooserPhotoPicker* Chooser() { return dynamic_cast<ChooserPhotoPicker*>(&PhotoPicker()); }
}  // namespace

void SandboxSelectPopupGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  if (closeButton) closeButton->onClick.AddListener([this] { OnCloseButtonClick(); });
  if (addButton) addButton->onClick.AddListener([this] { OnAddButtonClick(); });
  if (removeButton) removeButton->onClick.AddListener([this] { OnRemoveButtonClick(); });
  for (size_t i = 0; i < chooserButtons.size(); ++i)
    if (chooserButtons[i])
      chooserButtons[i]->onClick.AddListener([this, i] {
        if (i >= chooserPaths.size()) return;
        // The path is copied first because HideChooser empties chooserPaths.
        const std::string path = chooserPaths[i];
        HideChooser();
        if (ChooserPhotoPicker* chooser = Chooser()) chooser->Choose(path);
      });
  if (chooserCancelButton) chooserCancelButton->onClick.AddListener([this] {
      HideChooser();
      if (ChooserPhotoPicker* chooser = Chooser()) chooser->Cancel();
    });
  HideChooser();
  if (messageText) messageText->gameObject->SetActive(false);
}

// New cells go to the end of items, and cells are hidden rather than destroyed. Open makes the
// seeker cells first, so items[i] belongs to datas[i] and picture cells start at datas.size().
// Moving a cell on screen changes its sibling place, not its index here.
SandboxSelectItemVesmar* SandboxSelectPopupGUIVesmar::MakeItem() {
  if (!itemTemplate.IsSet()) return nullptr;
  GameObject* go = GetWorld().Instantiate(itemTemplate, itemParent ? itemParent : transform);
  auto* item = go ? go->GetComponent<SandboxSelectItemVesmar>() : nullptr;
  if (!item) {
    Log::Error("[SandboxSelect] the cell template has no SandboxSelectItemVesmar");
    return nullptr;
  }
  items.push_back(item);
  return item;
}

void SandboxSelectPopupGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  const bool wasOpen = isOpenning;
  BaseGUI::Open(initParams, std::move(finish));
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  GamePlayControllerVesmar* controller = Controller();
  const std::string dropped = GetGUIParam<std::string>(initParams, 0, std::string());
  if (wasOpen) {  // a picture dropped while the picker is up is added to it
    if (!dropped.empty()) AddPicture(dropped);
    return;
  }
  // The seeker looks are fetched once and kept. If the store was not there or gave none, the next
  // opening tries again.
  if (datas.empty() && store) datas = store->GetListSeekerCharacterData();
  CharacterDataVesmar* current = controller ? controller->CurSpawnBotData() : nullptr;
  const auto found = std::find(datas.begin(), datas.end(), current);
  // An index of -1 means the current look is not a seeker look; only then is it searched for among
  // the picture looks below.
  const int index = found == datas.end() ? -1 : static_cast<int>(found - datas.begin());
  curSelectItem = nullptr;
  auto onClick = [this](SandboxSelectItemVesmar* item) { OnItemClick(item); };

  // Seeker looks first, in order.
  for (size_t i = 0; i < datas.size(); ++i) {
    SandboxSelectItemVesmar* item = i < items.size() ? items[i] : MakeItem();
    if (!item) break;
    item->gameObject->SetActive(true);
    item->Setup(datas[i], onClick, static_cast<int>(i) == index);
    if (static_cast<int>(i) == index) curSelectItem = item;
  }
  // Then the looks made from pictures, re-using the cells after the seeker cells.
  const std::vector<CharacterDataVesmar*> gallery =
      store ? store->GetAllGalleryCharacterData() : std::vector<CharacterDataVesmar*>{};
  const int g = index == -1 && store ? store->GetGallerySeekerIdFromData(current) : -1;
  // With 3 seeker looks and 2 pictures, the pictures use items[3] and items[4], and any cell from
  // items[5] on is hidden after the loop.
  const size_t first = datas.size();
  // Worked out before the loop, since MakeItem makes items longer as it goes. When the cells
  // suffice, each is moved to place 1 in turn, so the last picture of the list ends up nearest the
  // first seeker look.
  const bool reuseOnly = first + gallery.size() <= items.size();
  for (size_t j = 0; j < gallery.size(); ++j) {
    SandboxSelectItemVesmar* item = first + j < items.size() ? items[first + j] : MakeItem();
    if (!item) break;
    item->gameObject->SetActive(true);
    item->Setup(gallery[j], onClick, static_cast<int>(j) == g);
    if (static_cast<int>(j) == g) curSelectItem = item;
    // Picture looks stand right after the first seeker look, the newest first.
    if (reuseOnly) item->transform->SetSiblingIndex(1);
  }
  // Cells left from a longer list are hidden, not removed, and AddGalleryLook takes them up again.
  for (size_t k = first + gallery.size(); k < items.size(); ++k) items[k]->gameObject->SetActive(false);
  UpdateRemoveButton();
  HideChooser();
  if (messageText) messageText->gameObject->SetActive(false);
  // Comes last, so that a refusal reported during the call is not hidden by the line above, and
  // the new look has the filled list to join.
  if (!dropped.empty()) AddPicture(dropped);
}

void SandboxSelectPopupGUIVesmar::Close(std::function<void()> finish) {
  // An unanswered picture request is cancelled, because OnAddButtonClick ignores presses for as
  // long as one is pending.
  if (ChooserPhotoPicker* chooser = Chooser(); chooser && chooser->Pending()) chooser->Cancel();
  HideChooser();
  BaseGUI::Close(std::move(finish));
}

// The old cell loses its mark only if it is a different one, so clicking the selected cell again
// keeps it marked.
void SandboxSelectPopupGUIVesmar::OnItemClick(SandboxSelectItemVesmar* item) {
  if (!item) return;
  if (curSelectItem && curSelectItem != item) curSelectItem->SetSelectState(false);
  curSelectItem = item;
  item->SetSelectState(true);
  if (GamePlayControllerVesmar* controller = Controller()) controller->OnSandboxModeChangeSeekerSpawn(item->GetData());
  UpdateRemoveButton();
}

void SandboxSelectPopupGUIVesmar::UpdateRemoveButton() {
  // A picture look is recognised by its display name, "Gallery". OnRemoveButtonClick makes the
  // same test, so the two must change together.
  const bool gallery = curSelectItem && curSelectItem->GetData() && curSelectItem->GetData()->DisplayName == "Gallery";
  if (removeButton) removeButton->SetInteractable(gallery);
}

void SandboxSelectPopupGUIVesmar::OnAddButtonClick() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!store) return;
  ChooserPhotoPicker* chooser = Chooser();
  if (chooser) {
    if (chooser->Pending()) return;  // the list is up already
    // Set before OpenGallery, so the handler is in place if the picker asks for its list during
    // that call.
    chooser->OnRequest = [this](const std::vector<std::string>& paths) { ShowChooser(paths); };
  }
  store->OpenGallery([this](CharacterDataVesmar* look) { AddGalleryLook(look); },
                     [this](const std::string& why) { ShowMessage("That picture can't be used: " + why + "."); });
}

void SandboxSelectPopupGUIVesmar::AddPicture(const std::string& path) {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!store || path.empty()) return;
  HideChooser();
  // If Add is already waiting for a picture, the dropped file becomes its answer and the callbacks
  // given to OpenGallery report the outcome. Otherwise the store is asked directly, with the same
  // two outcomes.
  if (ChooserPhotoPicker* chooser = Chooser(); chooser && chooser->Pending()) {
    chooser->Choose(path);  // answers the add in progress
    return;
  }
  store->AddGalleryPicture(path, [this](CharacterDataVesmar* look) { AddGalleryLook(look); },
                           [this](const std::string& why) { ShowMessage("That picture can't be used: " + why + "."); });
}

void SandboxSelectPopupGUIVesmar::AddGalleryLook(CharacterDataVesmar* look) {
  // The result may arrive after the picker has closed; the cells are then left alone, and the next
  // opening reads the picture looks from the store.
  if (!look || !isOpenning) return;
  // The first hidden cell after the seeker cells, or a new one.
  SandboxSelectItemVesmar* item = nullptr;
  // Starting at datas.size() keeps seeker cells out of the search. With 3 seeker looks and 5 cells
  // of which items[3] was removed, items[3] is used again and no new cell is made.
  for (size_t k = datas.size(); k < items.size() && !item; ++k)
    if (!items[k]->gameObject->ActiveSelf()) item = items[k];
  if (!item) item = MakeItem();
  if (!item) return;
  item->gameObject->SetActive(true);
  item->Setup(look, [this](SandboxSelectItemVesmar* cell) { OnItemClick(cell); }, true);
  // Puts the new picture right after the first seeker look, ahead of earlier pictures.
  item->transform->SetSiblingIndex(1);
  if (curSelectItem && curSelectItem != item) curSelectItem->SetSelectState(false);
  curSelectItem = item;
  if (GamePlayControllerVesmar* controller = Controller()) controller->OnSandboxModeChangeSeekerSpawn(look);
  UpdateRemoveButton();
}

void SandboxSelectPopupGUIVesmar::OnRemoveButtonClick() {
  if (!curSelectItem || !curSelectItem->GetData() || curSelectItem->GetData()->DisplayName != "Gallery") return;
  // The store drops the look while the cell is still selected, since the look is read from
  // curSelectItem, which is cleared just below.
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) store->RemoveGalleryCharacter(curSelectItem->GetData());
  curSelectItem->gameObject->SetActive(false);
  curSelectItem = nullptr;
  if (!items.empty()) {
    // The first seeker look is at place 0 of the list (picture looks move to place 1).
    SandboxSelectItemVesmar* first = items.front();
    // Selection falls back to the first cell, and the controller receives its look in place of the
    // removed one.
    first->SetSelectState(true);
    curSelectItem = first;
    if (GamePlayControllerVesmar* controller = Controller()) controller->OnSandboxModeChangeSeekerSpawn(first->GetData());
  }
  UpdateRemoveButton();
}

void SandboxSelectPopupGUIVesmar::OnCloseButtonClick() { Close(); }

// The paths are kept in button order, so button i stands for paths[i]. With 8 buttons and 3 paths,
// buttons 0 to 2 are shown and the rest hidden; paths beyond the last button get no entry. An
// empty list still opens the panel, with a hint to drop a picture.
void SandboxSelectPopupGUIVesmar::ShowChooser(const std::vector<std::string>& paths) {
  chooserPaths = paths;
  if (chooserPanel) chooserPanel->SetActive(true);
  for (size_t i = 0; i < chooserButtons.size(); ++i) {
    Button* b = chooserButtons[i];
    if (!b) continue;
    const bool shown = i < paths.size();
    b->gameObject->SetActive(shown);
    if (!shown) continue;
    if (Text* label = b->gameObject->GetComponentInChildren<Text>())
      label->SetText(std::filesystem::path(paths[i]).filename().string());
  }
  if (chooserHint) {
    const std::string folder = Chooser() ? (Chooser()->Folder().empty() ? PicturesFolder() : Chooser()->Folder())
                                         : PicturesFolder();
    chooserHint->SetText(paths.empty() ? "No PNG or JPEG pictures in " + folder + ". Drop one on the window."
                                       : "Pick a picture from " + folder + ", or drop one on the window.");
  }
}

void SandboxSelectPopupGUIVesmar::HideChooser() {
  chooserPaths.clear();
  if (chooserPanel) chooserPanel->SetActive(false);
}

void SandboxSelectPopupGUIVesmar::ShowMessage(const std::string& text) {
  if (!messageText) return;
  messageText->SetText(text);
  messageText->gameObject->SetActive(true);
  GameObject* shown = messageText->gameObject;
  // Each message takes a new number, and a delayed hide acts only if its number is still the
  // latest. If a second message comes 3 seconds after the first, the first call, at 4 seconds,
  // does nothing, and the second message stays until 7.
  const uint64_t token = ++messageToken;
  Tweens::DelayedCall(MESSAGE_SECONDS, [this, shown, token] {
    if (token == messageToken) shown->SetActive(false);
  }).SetUpdate(true).SetTarget(this);
}
