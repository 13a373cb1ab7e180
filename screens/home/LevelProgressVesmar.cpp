/*
 * Shows one season of ranks as a strip of items. ShowLevel turns a level counted across the
 * seasons into a season and an index within it, and ShowSeason fills the strip from that season's
 * entries. Items are made from the template when too few exist, kept in spawned and reused by
 * later calls. Seasons loads the authored list on first need and keeps the pointer.
 */
#include "screens/home/LevelProgressVesmar.h"

#include "platform/component_registry.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/log.h"
#include "progression/data/DataAssets.h"
#include "progression/data/ProgressAvatarVesmar.h"
#include "runtime/common/DevMode.h"

HIDEOUT_COMPONENT(ProgressItemVesmar) {
  type.Field("image", &ProgressItemVesmar::image);
  type.Field("levelText", &ProgressItemVesmar::levelText);
}

HIDEOUT_COMPONENT(LevelProgressVesmar) {
  type.Field("itemTemplate", &LevelProgressVesmar::itemTemplate);
  type.Field("seasonsPath", &LevelProgressVesmar::seasonsPath);
  type.Field("currentLevel", &LevelProgressVesmar::currentLevel);
}

void ProgressItemVesmar::SetUp(const SpritePtr& sprite, const std::string& level) {
  if (image) {
    image->SetSprite(sprite);
    image->SetNativeSize();
  }
  if (levelText) levelText->SetText(level);
}

const std::vector<LevelSeason>* LevelProgressVesmar::Seasons() const {
  // Only a non-null result ends the loading, so after a failed load the next call tries again. The
  // member is mutable to let this const getter keep it.
  if (!seasons && !seasonsPath.empty()) seasons = DataAssets::Load<ListLevelSeasonVesmar>(seasonsPath);
  return seasons ? &seasons->Seasons : nullptr;
}

void LevelProgressVesmar::ShowLevel(int level) {
  const std::vector<LevelSeason>* all = Seasons();
  if (!all || level < 0) return;
  for (const LevelSeason& season : *all) {
    const int count = static_cast<int>(season.Progresses.size());
    if (level < count) {
      ShowSeason(season, level);
      return;
    }
    // With seasons of 3 and 4 entries, level 5 is not below 3, becomes 2, and then matches the
    // second season at its index 2.
    level -= count;
  }
  Log::Warning("[LevelProgress] level past the last season's entries");
}

void LevelProgressVesmar::ShowSeason(const LevelSeason& season, int /*level*/) {
  // The pool grows to the largest season shown so far and never shrinks. Each pass must add an
  // item or return, or the loop would not end.
  while (spawned.size() < season.Progresses.size()) {
    GameObject* go = GetWorld().Instantiate(itemTemplate, transform);
    ProgressItemVesmar* item = go ? go->GetComponent<ProgressItemVesmar>() : nullptr;
    if (!item) {
      // Without this, each call with a wrong template would leave another stray object under the
      // strip.
      if (go) GetWorld().Destroy(go);
      Log::Error("[LevelProgress] the item template has no ProgressItemVesmar");
      return;
    }
    spawned.push_back(item);
  }
  for (size_t i = 0; i < spawned.size(); ++i) {
    // Items left over from a longer season are hidden, not destroyed.
    const bool shown = i < season.Progresses.size();
    spawned[i]->gameObject->SetActive(shown);
    if (!shown) continue;
    const ProgressData& entry = season.Progresses[i];
    SpritePtr sprite = entry.Avatar && entry.Avatar->Avatar ? MakeSprite(entry.Avatar->Avatar) : nullptr;
    spawned[i]->SetUp(sprite, entry.Level);
  }
}

void LevelProgressVesmar::Update() {
  if (!DevMode() || !FrameInput().KeyPressed(Key::P)) return;
  ShowLevel(currentLevel);
  ++currentLevel;
}
