/*
 * Passes the data and start pose given to the bot on to its base class, keeping the data pointer
 * and placing the transform, and registers both fakes as components.
 */
#include "tests/match/match_fixture.h"

#include "platform/component_registry.h"

void FakeBotMatch::SetData(CharacterDataVesmar* d, bool canOpenDoor, bool isMainAvatar) {
  data = d;
  CharacterVesmar::SetData(d, canOpenDoor, isMainAvatar);
}

void FakeBotMatch::ResetAllState(Vector3 startPosition, Vector3 startRotate) {
  CharacterVesmar::ResetAllState(startPosition, startRotate);
  transform->SetPosition(startPosition);
}

HIDEOUT_COMPONENT(FakeBotMatch) {}
HIDEOUT_COMPONENT(RecordingGUIMatch) { BaseGUI::RegisterFields(type); }
