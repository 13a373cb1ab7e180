/*
 * Presents one stored on/off setting and flips it on a click. The setting itself lives in the data
 * manager or the audio manager; isActive is just the copy last read from there. Start and each
 * click both end in SetUp, which reads the value again and redraws, so the display follows the
 * owner of the setting.
 */
#include "screens/settings/SettingButtonVesmar.h"

#include "platform/component_registry.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioManager.h"

HIDEOUT_COMPONENT(SettingButtonVesmar) { SettingButtonVesmar::RegisterFields(type); }

void SettingButtonVesmar::RegisterFields(ComponentType& type) {
  // "type" names the component in a template, so the switch's type is authored as "settingType".
  type.Field("settingType", &SettingButtonVesmar::type)
      .Field("sprites", &SettingButtonVesmar::sprites)
      .Field("colors", &SettingButtonVesmar::colors)
      .Field("mainImage", &SettingButtonVesmar::mainImage)
      .Field("displayText", &SettingButtonVesmar::displayText)
      .Field("stateText", &SettingButtonVesmar::stateText)
      .Field("button", &SettingButtonVesmar::button);
}

// Reports true, meaning on, when the manager that holds the setting doesn't exist or the type is
// none of the four.
bool SettingButtonVesmar::StoredState(SettingTypeNextBot type) {
  AudioManager* audio = AudioManager::Ins();
  switch (type) {
    case SettingTypeNextBot::Vibrate: return DataManagerVesmar::Ins() ? DataManagerVesmar::Ins()->CanVibrate() : true;
    case SettingTypeNextBot::Sfx: return audio ? audio->IsSFXOn() : true;
    case SettingTypeNextBot::Music: return audio ? audio->IsMusicOn() : true;
    case SettingTypeNextBot::AllSound: return audio ? audio->IsAllOn() : true;
  }
  return true;
}

void SettingButtonVesmar::Start() {
  // An authored button wins; otherwise the one on the same object is used, if there is one.
  if (!button) button = gameObject->GetComponent<Button>();
  // Keeps a single listener. Two would flip the switch twice per click and leave it unchanged.
  if (button && !wired) {
    wired = true;
    button->onClick.AddListener([this] { OnClick(); });
  }
  SetUp();
}

void SettingButtonVesmar::SetUp() {
  const char* label = nullptr;
  switch (type) {
    case SettingTypeNextBot::Vibrate: label = "Vibrate:"; break;
    case SettingTypeNextBot::Sfx: label = "Sound:"; break;
    case SettingTypeNextBot::Music: label = "Music:"; break;
    // Two switches would read "Sound:"; the master one says what it covers.
    case SettingTypeNextBot::AllSound: label = "All sound:"; break;
  }
  // A type outside the four has no stored value to read, so the current isActive is drawn and the
  // label text stays as it was.
  if (!label) {
    ShowState();
    return;
  }
  if (displayText) displayText->SetText(label);
  isActive = StoredState(type);
  ShowState();
}

void SettingButtonVesmar::ShowState() {
  // On is index 0 and off is index 1, the reverse of the bool's own value. Sprite and tint are
  // applied independently, so both take effect when both are authored.
  const size_t i = isActive ? 0 : 1;
  if (mainImage) {
    if (i < sprites.size() && sprites[i]) mainImage->SetSprite(sprites[i]);
    if (i < colors.size()) mainImage->SetColor(colors[i]);
  }
  if (stateText) stateText->SetText(GetOnOff(isActive));
}

void SettingButtonVesmar::OnClick() {
  AudioManager* audio = AudioManager::Ins();
  switch (type) {
    case SettingTypeNextBot::Vibrate:
      // Vibration is written as the opposite of the state last shown, while the sound cases below
      // let the audio manager flip its own state.
      if (DataManagerVesmar* store = DataManagerVesmar::Ins()) store->SetCanVibrate(!isActive);
      break;
    case SettingTypeNextBot::Sfx:
      if (audio) audio->TurnOnOffSFX();
      break;
    case SettingTypeNextBot::Music:
      if (audio) audio->TurnOnOffMusic();
      break;
    case SettingTypeNextBot::AllSound:
      if (audio) audio->TurnOnOffAll();
      break;
  }
  // Reads the result back instead of inverting isActive. With no manager to change, the switch
  // therefore keeps showing on.
  SetUp();
}
