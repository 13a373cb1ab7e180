// Draws the character content in a window: two humans in different skins and hats, three seeker
// monsters, a bullet in flight with its trail, and a character behind a wall in the scan view.
//   character_showcase [--frames N] [--screenshot FILE] [--view scene|arms|claws]
// The arms and claws views show the first-person models as the player sees them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "characters/model/CharacterAnimationControllerVesmar.h"
#include "characters/model/CharacterFullBodyModelVesmar.h"
#include "characters/model/ModelRendererVesmar.h"
#include "characters/model/RagDollVesmar.h"
#include "characters/weapons/HunterArmGunHolderInfoVesmar.h"
#include "platform/physics_components.h"
#include "characters/weapons/BulletVesmar.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/window.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/HatDataVesmar.h"
#include "progression/data/SkinDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "runtime/common/PoolObjects.h"

namespace {

// The world advances by this fixed step whatever the real frame time is, so a given frame number
// shows the same moment of the scene on a slow and on a fast machine.
constexpr float kFrame = 1.0f / 60;

// A stand-in face when the face pictures have not been generated: a pale disc with dark eyes
// and a wide mouth, tinted per monster.
ImagePtr StandInFace(Color tint) {
  auto image = std::make_shared<Bitmap>();
  const int n = 128;
  image->width = image->height = n;
  // The picture starts fully transparent, and pixels outside the disc are skipped below, so they
  // keep alpha 0.
  image->rgba.assign(static_cast<size_t>(n * n * 4), 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres are mapped to -0.5..0.5 with v growing upwards while the rows run downwards:
      // the first pixel of 128 gets u = 0.5 / 128 - 0.5 = -0.496 and v = 0.496.
      float u = (x + 0.5f) / n - 0.5f, v = 0.5f - (y + 0.5f) / n;
      // The squared radius 0.23 gives a disc of radius 0.48, just inside the picture's border.
      if (u * u + v * v > 0.23f) continue;
      Color c = tint;
      // Taking the absolute value of u mirrors one eye into two, centred at u = -0.17 and u =
      // 0.17.
      bool eye = std::hypot(std::fabs(u) - 0.17f, v - 0.12f) < 0.08f;
      // The upper lip is straight at v = -0.12 and the lower one is a parabola: the mouth is 0.18
      // high in the middle (down to -0.3) and about 0.02 high at u = 0.28, where the lower edge
      // has risen to -0.143.
      bool mouth = std::fabs(u) < 0.28f && v < -0.12f && v > -0.3f + u * u * 2;
      if (eye || mouth) c = Color(0.08f, 0.03f, 0.05f, 1);
      uint8_t* p = &image->rgba[static_cast<size_t>((y * n + x) * 4)];
      // The channels must lie in 0..1, as a larger value times 255 would not fit the byte.
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  return image;
}

// The position is the centre of the box and the size is its scale, so the floor at y = -0.05 with
// a height of 0.1 has its top at 0, where the characters stand.
GameObject* Box(const std::string& name, Vector3 position, Vector3 size, Color color) {
  GameObject* go = GetWorld().CreateObject(name);
  go->transform->SetPosition(position);
  go->transform->SetLocalScale(size);
  auto* r = go->AddComponent<MeshRenderer>();
  r->color = color;
  if (Material* m = r->GetMaterial()) m->SetColor(color);  // its material was made on Awake
  return go;
}

// Gives null when the template cannot be spawned, so a caller that keeps the result must check it.
// The skin and hat numbers go into throwaway records, while the weapon record belongs to the
// caller.
CharacterFullBodyModelVesmar* Human(PoolObjects& pool, Vector3 at, float yaw, int skin, int hat,
                                    CharacterAnimStateVesmar state, WeaponDataVesmar* weapon) {
  auto* m = pool.SpawnObject<CharacterFullBodyModelVesmar>(Prefab{"Templates/Characters/HumanBody"}, at, nullptr);
  if (!m) return nullptr;
  // A model re-centres itself on its parent when spawned; these stand on their own.
  m->transform->SetPosition(at);
  m->transform->SetEulerAngles(Vector3(0, yaw, 0));
  SkinDataVesmar s;
  s.SkinTurnOnId = skin;
  HatDataVesmar h;
  h.SkinTurnOnId = hat;
  m->MainRenderer()->SetRendererMainTexture(&s);
  m->SetHat(&h);
  m->SetWeapon(weapon, true, false, nullptr);
  m->animator->ChangeAnimation(state);
  return m;
}

CharacterFullBodyModelVesmar* Monster(PoolObjects& pool, Vector3 at, const std::string& face, Color tint, float size) {
  auto* m = pool.SpawnObject<CharacterFullBodyModelVesmar>(Prefab{"Templates/Characters/SeekerBody"}, at, nullptr);
  if (!m) return nullptr;
  m->transform->SetPosition(at);
  m->transform->SetLocalScale(Vector3(size));
  // The model is handed the address of its record, so the records must outlive this call. Holding
  // them by unique_ptr keeps each address fixed when the vector grows and moves its elements.
  static std::vector<std::unique_ptr<CharacterDataVesmar>> records;
  records.push_back(std::make_unique<CharacterDataVesmar>());
  CharacterDataVesmar& data = *records.back();
  data.BaseDamage = 10;
  data.BaseAttackRange = 2;
  data.FullBodyAvatar = LoadTexture("Textures/Faces/" + face + ".png");
  if (!data.FullBodyAvatar) data.FullBodyAvatar = StandInFace(tint);
  m->SetSeeker(&data, true);
  m->animator->ChangeAnimation(CharacterAnimStateVesmar::Run);
  return m;
}

// Both are set by BuildScene and used by main on frame 2. They stay null in the first-person views
// or when the template fails to spawn, hence the checks there.
CharacterFullBodyModelVesmar* scanned = nullptr;
CharacterFullBodyModelVesmar* fallen = nullptr;

void BuildScene() {
  GameObject* settings = GetWorld().CreateObject("RenderSettings");
  settings->AddComponent<RenderSettings>();
  // Of the three boxes this one alone gets a collider: the rag doll needs ground to land on, while
  // the walls are just for show.
  Box("Floor", Vector3(0, -0.05f, 6), Vector3(40, 0.1f, 30), Color(0.55f, 0.6f, 0.52f))->AddComponent<BoxCollider>();
  Box("Wall", Vector3(4.6f, 1.3f, 7), Vector3(3.2f, 2.6f, 0.3f), Color(0.82f, 0.78f, 0.7f));
  Box("BackWall", Vector3(0, 2, 16), Vector3(30, 4, 0.3f), Color(0.75f, 0.72f, 0.66f));

  auto* pool = GetWorld().CreateObject("Pool")->AddComponent<PoolObjects>();
  // Static, because the models receive pointers to these records and live on after this function
  // returns.
  static WeaponDataVesmar pistol, bat;
  pistol.ID = "Pistol";
  pistol.TurnOnItemId = {0};
  pistol.FullBRunAnimation = "Animations/Pistol";
  pistol.Damage = 10;
  pistol.AttackRange = 20;
  bat.ID = "Bat";
  bat.IsMeele = true;
  bat.TurnOnItemId = {1};
  bat.FullBRunAnimation = "Animations/Melee";

  // The humans' yaws lie around 180 degrees, which turns them towards the camera at z = -2 looking
  // along +z.
  Human(*pool, Vector3(-3.2f, 0, 4), 160, 1, 0, CharacterAnimStateVesmar::Idle, &pistol);
  Human(*pool, Vector3(-1.2f, 0, 5), 200, 5, 3, CharacterAnimStateVesmar::Run, &bat);
  Monster(*pool, Vector3(-6, 0, 11), "Brute", Color(0.92f, 0.86f, 0.78f), 1.0f);
  Monster(*pool, Vector3(0.5f, 0, 12), "Screamer", Color(0.75f, 0.9f, 0.8f), 1.3f);
  Monster(*pool, Vector3(8.5f, 0, 11), "Phantom", Color(0.85f, 0.78f, 0.95f), 0.85f);

  // Behind the wall, seen through it in the scan view (switched on after the renderer's first
  // frame, which puts every material back to normal).
  scanned = Human(*pool, Vector3(4.6f, 0, 8.2f), 190, 2, 4, CharacterAnimStateVesmar::Idle, &pistol);
  // Knocked down: its rag doll takes over and falls under the kill impulse.
  fallen = Human(*pool, Vector3(2.4f, 0, 9.5f), 150, 6, 7, CharacterAnimStateVesmar::Idle, &pistol);
}

// The first-person model under a parent placed as the player places it, seen from its anchor.
Camera BuildFirstPerson(bool claws) {
  Box("Floor", Vector3(0, -0.05f, 6), Vector3(40, 0.1f, 30), Color(0.55f, 0.6f, 0.52f));
  Box("BackWall", Vector3(0, 2, 12), Vector3(30, 4, 0.3f), Color(0.75f, 0.72f, 0.66f));
  GetWorld().CreateObject("RenderSettings")->AddComponent<RenderSettings>();
  auto* pool = GetWorld().CreateObject("Pool")->AddComponent<PoolObjects>();
  GameObject* head = GetWorld().CreateObject("Head");
  head->transform->SetPosition(Vector3(0, 1.6f, 0));
  GameObject* armsParent = GetWorld().CreateObject("Arms");
  armsParent->transform->SetParent(head->transform, false);
  auto* arms = pool->SpawnObject<CharacterModelVesmar>(
      Prefab{claws ? "Templates/Characters/SeekerArms" : "Templates/Characters/HumanArms"}, armsParent->transform);
  Camera cam;
  cam.fieldOfView = 60;
  // The arms are very close to the eye, and a farther near plane would cut into them.
  cam.nearClip = 0.05f;
  if (!arms) return cam;
  // The parent sits at the head's height of 1.6, so the model's root ends up at 1.6 - 2 = -0.4.
  arms->transform->SetLocalPosition(Vector3(0, -2, 0));
  if (!claws) {
    static WeaponDataVesmar rifle;
    rifle.ID = rifle.gunName = "Rifle";
    rifle.gunType = "Rifle";
    arms->SetWeapon(&rifle, false, false, nullptr);
    for (auto* h : arms->gunModelTypes) h->gameObject->SetActive(h->gunType == rifle.gunType);
    // The holder is picked by position, so this relies on the template listing its Rifle holder
    // third; the line above picks the visible holder by type.
    HunterArmGunHolderInfoVesmar* holder = arms->gunModelTypes[2];
    if (GameObject* gun = holder->FindGun("Rifle")) gun->SetActive(true);
    SkinDataVesmar skin;
    skin.SkinTurnOnId = 4;
    holder->mainRend->SetRendererMainTexture(&skin);
  }
  // The anchor is read last because it belongs to the arms and moves with them; read before the
  // model was lowered, it would be 2 m too high.
  cam.position = arms->FpsCFT()->Position();
  cam.rotation = arms->FpsCFT()->Rotation();
  return cam;
}

void FireBullet() {
  auto* pool = PoolObjects::Ins();
  if (!pool) return;
  auto* b = pool->SpawnObject<BulletVesmar>(Prefab{"Templates/Weapons/Bullet"}, Vector3(-4.5f, 1.35f, 3), nullptr);
  // The direction (1, 0, 0.35) is about 1.06 long and is brought to unit length, roughly (0.94, 0,
  // 0.33): the bullet crosses the picture from the left and drifts away from the camera.
  if (b) b->Shoot(nullptr, b->transform, glm::normalize(Vector3(1, 0, 0.35f)), 16, 0);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 0;
  std::string screenshot, view = "scene";
  for (int i = 1; i < argc; ++i) {
    // An option without a value after it is ignored. A count that is not a number becomes 0, which
    // means running until the window is closed.
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) screenshot = argv[++i];
    else if (!std::strcmp(argv[i], "--view") && i + 1 < argc) view = argv[++i];
  }
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
  ResetWorld();
  // The window comes before the renderer because GL calls need the context that belongs to a
  // window.
  auto window = CreateSdlWindow();
  if (!window) return 1;
  auto renderer = CreateGlRenderer();
  if (!renderer) return 1;
  Camera cam;
  if (view == "scene") {
    BuildScene();
    cam.position = Vector3(1.0f, 2.6f, -2.0f);
    cam.rotation = glm::angleAxis(glm::radians(10.0f), Vector3(1, 0, 0));
    cam.fieldOfView = 55;
  } else {
    // Any view name other than scene and claws ends up showing the arms.
    cam = BuildFirstPerson(view == "claws");
  }
  for (long frame = 1; !window->QuitRequested(); ++frame) {
    window->PollEvents(FrameInput());
    renderer->SetScreenSize(window->Size(), window->DrawableSize());
    // A new shot every second, so a trail is always in the air.
    if (frame % 60 == 20 && view == "scene") FireBullet();
    if (frame == 2 && scanned) scanned->MainRenderer()->TurnOnOffScan(true, false);
    if (frame == 2 && fallen)
      if (auto* doll = fallen->GetComponent<RagDollVesmar>()) {
        doll->TurnOnOff(true);
        doll->AddForce(Vector3(0, 10, -10), ForceMode::Impulse);  // a killed bot's push
      }
    GetWorld().Step(kFrame);
    SceneRenderer::Render(*renderer, cam);
    // The picture is read before the buffers are swapped, since the back buffer's content is
    // undefined afterwards. Without a frame count this branch is not entered, so a screenshot
    // needs --frames as well. A failed read or write ends with exit code 1 for the calling script.
    if (frames > 0 && frame >= frames) {
      if (!screenshot.empty()) {
        ImagePtr shot = renderer->ReadPixels();
        if (!shot || !SavePng(*shot, screenshot)) return 1;
      }
      break;
    }
    window->SwapBuffers();
  }
  return 0;
}
