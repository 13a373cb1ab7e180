/*
 * Runs six small screen components: team counts, a turning arrow, a hint hand, a touch hole, a
 * boss health bar and a count-down. They don't call one another; outside code or events drive
 * them, and most hand their motion to tweens. Those tweens capture raw pointers, so the handles
 * are kept and killed before a new motion starts or when the owner goes away. The arrow is the
 * exception and turns itself frame by frame in Update.
 */
#include "match/gui/HudWidgetsVesmar.h"

#include <cmath>
#include <string>

#include "characters/base/CharacterVesmar.h"
#include "characters/bots/SeekerBossVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/time.h"
#include "progression/data/CharacterDataVesmar.h"
#include "services/RemoteConfigManager.h"

// --- GameStatusBarVesmar ---
void GameStatusBarVesmar::Awake() {
  // Changes reach this bar only between Awake and OnDestroy, which removes the callback by this
  // id.
  subscription = GameCharactersControllerVesmar::UpdateCharacterNum.Add(
      [this](CharacterVesmar* c, TeamNextBot team, int delta) { UpdateCharacterNum(c, team, delta); });
}
void GameStatusBarVesmar::OnDestroy() {
  GameCharactersControllerVesmar::UpdateCharacterNum.Remove(subscription);
  // The tween writes to progressBar through a raw pointer, so it must not outlive this component.
  currentTween.Kill();
}
float GameStatusBarVesmar::Ratio() const {
  const float total = static_cast<float>(numOfSeeker + numOfHider);
  // Hiders over everyone: 6 hiders and 2 seekers give about 0.75. The small addend keeps the
  // result just above zero when no hider is left, and an empty match counts as full.
  return total > 0 ? (numOfHider + 0.0001f) / total : 1.0f;
}
void GameStatusBarVesmar::ShowCounts() {
  if (numOfHiderText) numOfHiderText->SetText(std::to_string(numOfHider));
  if (numOfSeekerText) numOfSeekerText->SetText(std::to_string(numOfSeeker));
}
void GameStatusBarVesmar::SetUp(const std::vector<CharacterVesmar*>& hiders, const std::vector<CharacterVesmar*>& seekers) {
  numOfHider = static_cast<int32_t>(hiders.size());
  numOfSeeker = static_cast<int32_t>(seekers.size());
  ShowCounts();
  // Killed before the fill is set, or the old tween would pull the bar away from the new match's
  // share.
  currentTween.Kill();
  if (progressBar) progressBar->SetFillAmount(Ratio());
  // One setting, read once per SetUp, picks the full-body or the other picture for the whole row.
  const bool fullBody = RemoteConfigManager::ReadBool(6, true);
  for (size_t i = 0; i < seekerAvatarImages.size(); ++i) {
    Image* avatar = seekerAvatarImages[i];
    if (!avatar) continue;
    const bool shown = i < seekers.size();
    avatar->gameObject->SetActive(shown);
    // The slot is already switched on or off here; without a character it keeps the sprite it had.
    if (!shown || !seekers[i]) continue;
    if (const CharacterDataVesmar* data = seekers[i]->CurrentData()) {
      const ImagePtr& picture = fullBody ? data->FullBodyAvatar : data->NewAvatar;
      if (picture) avatar->SetSprite(MakeSprite(picture));
    }
  }
}
void GameStatusBarVesmar::UpdateCharacterNum(CharacterVesmar* character, TeamNextBot team, int delta) {
  // delta is signed: with 5 hiders, a delta of -1 leaves 4.
  if (team == TeamNextBot::Hider) numOfHider += delta;
  else numOfSeeker += delta;
  ShowCounts();
  // Only a lost seeker changes the pictures; a seeker added later raises the count but lights no
  // slot.
  if (team == TeamNextBot::Seeker && delta < 0 && character) {
    const int index = character->CreateIndex();
    // The index comes from the character, not from this list, so both ends are checked before it
    // is used.
    if (index >= 0 && static_cast<size_t>(index) < seekerAvatarImages.size() && seekerAvatarImages[index])
      seekerAvatarImages[index]->gameObject->SetActive(false);
  }
  currentTween.Kill();
  if (progressBar) {
    Image* bar = progressBar;
    // The end value is worked out now from the updated counts, while the start is read from the
    // bar's present fill.
    currentTween = Tweens::To([bar] { return bar->fillAmount; }, [bar](float v) { bar->SetFillAmount(v); }, Ratio(),
                              timeDoProgress)
                       .SetTarget(this);
  }
}

HIDEOUT_COMPONENT(GameStatusBarVesmar) {
  type.Field("progressBar", &GameStatusBarVesmar::progressBar)
      .Field("timeDoProgress", &GameStatusBarVesmar::timeDoProgress)
      .Field("seekerAvatarImages", &GameStatusBarVesmar::seekerAvatarImages)
      .Field("numOfSeekerText", &GameStatusBarVesmar::numOfSeekerText)
      .Field("numOfHiderText", &GameStatusBarVesmar::numOfHiderText);
}

// --- TargetArrowControllerVesmar ---
namespace {
Quaternion RollZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3(0, 0, 1)); }
}  // namespace

float TargetArrowControllerVesmar::CurrentAngle() const {
  if (!targetArrow) return 0;
  const Quaternion q = targetArrow->LocalRotation();
  // The arrow only ever turns about z: read the angle from the turned x axis.
  const Vector3 x = q * Vector3(1, 0, 0);
  // atan2 gives -180 to 180 degrees, the same signed range that UpdateTargetAngle compares
  // against.
  return glm::degrees(std::atan2(x.y, x.x));
}
void TargetArrowControllerVesmar::SetAngle(float z) {
  if (targetArrow) targetArrow->SetLocalRotation(RollZ(z));
}
// Takes a new direction in signed degrees and decides whether the arrow shows. It stores the goal
// and sets the rotation only when a jump is wanted; otherwise Update does the turning.
void TargetArrowControllerVesmar::UpdateTargetAngle(float angle) {
  if (!targetArrow) return;
  const float a = std::fabs(angle);
  // Only directions to the sides show an arrow: 90 and -90 do, 30 and 150 don't. Both limits, 45
  // and 135, still show.
  if (a < 45 || a > 135) {
    targetArrow->gameObject->SetActive(false);
    return;
  }
  targetAngle = angle;
  if (!targetArrow->gameObject->ActiveSelf()) {
    targetArrow->gameObject->SetActive(true);
    // A hidden arrow may hold an old rotation, so it appears already pointing the right way.
    SetAngle(angle);
  } else if (angle < 0 && CurrentAngle() > 0) {
    SetAngle(angle);  // across the back: jump rather than sweep over the top of the screen
  }
}
void TargetArrowControllerVesmar::Update() {
  // IsActive stops only the turning; UpdateTargetAngle still shows, hides and jumps the arrow
  // without it.
  if (!IsActive || !targetArrow) return;
  const float z = CurrentAngle();
  const float gap = targetAngle - z;
  // Within half a degree counts as arrived, so the rotation isn't rewritten each frame for a tiny
  // difference.
  if (std::fabs(gap) <= 0.5f) return;
  // Degrees for this frame: a speed of 360 and a frame of 0.02 seconds give 7.2.
  const float step = arrowRotateSpeed * Time::DeltaTime();
  // Landing exactly on the goal prevents overshooting it and swinging back.
  if (std::fabs(gap) < step) SetAngle(targetAngle);
  else SetAngle(z + (gap < 0 ? -step : step));
}

HIDEOUT_COMPONENT(TargetArrowControllerVesmar) {
  type.Field("targetArrow", &TargetArrowControllerVesmar::targetArrow)
      .Field("arrowRotateSpeed", &TargetArrowControllerVesmar::arrowRotateSpeed);
}

// --- HintHandControllerVesmar ---
void HintHandControllerVesmar::OnEnable() {
  // The authored rectangle wins; without one the object's own is used, and with neither nothing
  // moves but the hide delay still runs.
  RectTransform* rect = rectTrans ? rectTrans : gameObject->GetComponent<RectTransform>();
  if (rect) {
    rect->SetAnchoredPosition(startPos);
    // The endless Yoyo loop goes to endPos and back, each way taking moveTime seconds, until
    // OnDisable kills it.
    moveTween = Tweens::To([rect] { return rect->AnchoredPosition(); }, [rect](Vector2 p) { rect->SetAnchoredPosition(p); },
                           endPos, moveTime)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetUpdate(isTimeScale)
                    .SetTarget(this);
  }
  if (totalShowTime > 0) {
    GameObject* go = gameObject;
    // Switches off the whole object, not just the hand's rectangle.
    hideCall = Tweens::DelayedCall(totalShowTime, [go] { go->SetActive(false); }).SetTarget(this);
  }
}
void HintHandControllerVesmar::OnDisable() {
  moveTween.Kill();
  hideCall.Kill();
}

HIDEOUT_COMPONENT(HintHandControllerVesmar) {
  type.Field("startPos", &HintHandControllerVesmar::startPos)
      .Field("endPos", &HintHandControllerVesmar::endPos)
      .Field("rectTrans", &HintHandControllerVesmar::rectTrans)
      .Field("moveTime", &HintHandControllerVesmar::moveTime)
      .Field("totalShowTime", &HintHandControllerVesmar::totalShowTime)
      .Field("isTimeScale", &HintHandControllerVesmar::isTimeScale);
}

// --- TutorialHoleControllerVesmar ---
bool TutorialHoleControllerVesmar::Raycast(Vector2 screenPoint) const {
  // True means the touch is taken here, so an inactive hole blocks the whole screen.
  if (!isActive) return true;
  // The base test is inverted: a hit on the rectangle is reported as a miss and falls through to
  // what lies below.
  return !Image::Raycast(screenPoint);
}

HIDEOUT_COMPONENT(TutorialHoleControllerVesmar) {
  // The inherited Image fields are registered first; without this only isActive would be known for
  // this type.
  Image::RegisterFields(type);
  type.Field("isActive", &TutorialHoleControllerVesmar::isActive);
}

// --- BossHPBarVesmar ---
void BossHPBarVesmar::Start() {
  // This is a plain assignment, not an added subscriber, so it replaces any handler set before.
  SeekerBossVesmar::UpdateBossHP = [this](int32_t current, int32_t total) { OnBossHP(current, total); };
  subscribed = true;
}
void BossHPBarVesmar::OnDestroy() {
  // A bar destroyed before its Start never set the handler and must leave it alone.
  if (subscribed) SeekerBossVesmar::UpdateBossHP = nullptr;
  currentTween.Kill();
}
void BossHPBarVesmar::ResetBar() {
  currentTween.Kill();
  if (barGroup) barGroup->SetActive(false);
  // Full again, so the first report of the next match drains the bar from the top.
  if (progressBar) progressBar->SetFillAmount(1);
}
void BossHPBarVesmar::OnBossHP(int32_t current, int32_t total) {
  currentTween.Kill();
  if (barGroup && !barGroup->ActiveSelf()) barGroup->SetActive(true);
  // The group is already visible by now; a total of zero or less only skips the fill and the
  // division.
  if (!progressBar || total <= 0) return;
  Image* bar = progressBar;
  // 50 of 200 gives about 0.25. The float addend also makes this a float division.
  const float target = (current + 0.0001f) / static_cast<float>(total);
  currentTween = Tweens::To([bar] { return bar->fillAmount; }, [bar](float v) { bar->SetFillAmount(v); }, target,
                            timeDoProgress)
                     .SetTarget(this);
}

HIDEOUT_COMPONENT(BossHPBarVesmar) {
  type.Field("progressBar", &BossHPBarVesmar::progressBar)
      .Field("timeDoProgress", &BossHPBarVesmar::timeDoProgress)
      .Field("barGroup", &BossHPBarVesmar::barGroup);
}

// --- StartGameCountDownVesmar ---
void StartGameCountDownVesmar::Awake() {
  // Hidden when created, unless the first activation is a count-down's own.
  if (!showing) gameObject->SetActive(false);
}
namespace {
// Shared by both count-downs: runs a value from time down to 0 at an even rate, writes it to the
// text and calls end on completion.
TweenRef RunCount(StartGameCountDownVesmar* self, Text* text, float time, std::function<void()> end) {
  // Rounding up makes a count from 3 show 3, 2, 1 for a second each, with 0 only at the very end.
  return Tweens::Virtual(time, 0, time, [text](float v) {
           if (text) text->SetText(std::to_string(static_cast<int>(std::ceil(v))));
         })
      .SetEase(Ease::Linear)
      .SetTarget(self)
      .OnComplete(std::move(end));
}
}  // namespace
void StartGameCountDownVesmar::CountDown(float time, std::function<void()> finish) {
  IsRunning = true;
  // Must be set before SetActive: if this is the first activation, Awake runs and would hide the
  // overlay again.
  showing = true;
  gameObject->SetActive(true);
  // A new count replaces the old one, whose finish is then not called.
  tween.Kill();
  tween = RunCount(this, countDownText, time, [this, finish = std::move(finish)] {
    // State is cleared and the overlay hidden before finish, so finish may start another count
    // without it being undone.
    IsRunning = false;
    showing = false;
    gameObject->SetActive(false);
    if (finish) finish();
  });
}
void StartGameCountDownVesmar::CoutDownShowFull(float time, std::function<void()> finish) {
  showing = true;
  gameObject->SetActive(true);
  tween.Kill();
  tween = RunCount(this, countDownText, time, [this, finish = std::move(finish)] {
    // The overlay is still up while finish runs, and is hidden straight afterwards whatever finish
    // did to it.
    if (finish) finish();
    showing = false;
    gameObject->SetActive(false);
  });
}

HIDEOUT_COMPONENT(StartGameCountDownVesmar) {
  type.Field("countDownText", &StartGameCountDownVesmar::countDownText);
}
