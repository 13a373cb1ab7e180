/*
 * Adds a boss health read-out, a match-ending death and quest credit to a seeker. Health changes
 * go through the usual bot path first and are then sent to one static callback, shared by all
 * bosses.
 */
#include "characters/bots/SeekerBossVesmar.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"

void SeekerBossVesmar::RegisterFields(ComponentType& type) {
  BotSeekerVesmar::RegisterFields(type);
  type.Field("killQuestId", &SeekerBossVesmar::killQuestId);
}

void SeekerBossVesmar::SetData(CharacterDataVesmar* data, bool canOpenDoor, bool isMainAvatar) {
  BotSeekerVesmar::SetData(data, canOpenDoor, isMainAvatar);
  // The search runs only while no quest is set, so a quest assigned directly is kept. The loop
  // does not stop at a match: with duplicate IDs the last one wins.
  if (!killQuest && !killQuestId.empty())
    if (DataManagerVesmar* store = DataManagerVesmar::Ins())
      if (ListDailyQuestDataVesmar* quests = store->DailyQuestDatas())
        for (DailyQuestDataVesmar* q : quests->Datas)
          if (q && q->ID == killQuestId) killQuest = q;
  if (UpdateBossHP && data) UpdateBossHP(curHP, data->HP);
}

void SeekerBossVesmar::UpdateHP(float hp) {
  BotSeekerVesmar::UpdateHP(hp);
  // The cast drops the fraction, so 12.9 is shown as 12.
  if (UpdateBossHP && CurrentData()) UpdateBossHP(static_cast<int32_t>(hp), CurrentData()->HP);
}

void SeekerBossVesmar::BeKilled(CharacterVesmar* agent) {
  // The base makes the same test, but its return would not stop this method: a second hit would
  // finish the match and credit the quest again.
  if (!IsAlive()) return;
  BotSeekerVesmar::BeKilled(agent);
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins())
    controller->FinishGame(TeamNextBot::Hider, true);
  // A boss that falls with its losing team has no killer and credits nothing.
  if (agent && agent->IsPlayer() && killQuest) killQuest->AddProgress(1);
}

HIDEOUT_COMPONENT(SeekerBossVesmar) { SeekerBossVesmar::RegisterFields(type); }
