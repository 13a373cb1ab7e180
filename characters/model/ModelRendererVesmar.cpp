/*
 * Switches groups of renderers on and off for a skin, a hat and a held weapon, and rewrites the
 * materials of the parts on show for invisibility and the scan view. ShowSkinGroup and
 * ShowHatGroup record what they enabled in skinRenderers and hatRenderers; the next call hides
 * those, and SetVisible and TurnOnOffScan work from the same lists. Material changes therefore
 * reach the groups on show at the time of the call, not ones shown later.
 */
#include "characters/model/ModelRendererVesmar.h"

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/render_components.h"
#include "progression/data/HatDataVesmar.h"
#include "progression/data/SkinDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"

namespace {
// A group list is authored as a list of renderer lists: [[{"ref": "Body/Red"}], [...]].
std::string ReadGroups(const Json& j, ModelExtraObject& out, LoadContext& ctx) {
  if (!engine::JsonIsArray(j)) return "expected a list of renderer lists";
  out.data.clear();
  // Sized up front, so the inner vectors stay in place while they are filled: [[a], [b, c]] gives
  // two groups, and group 1 holds b and c.
  out.data.resize(engine::JsonSize(j));
  for (size_t i = 0; i < out.data.size(); ++i) {
    auto err = engine::ReadField(engine::JsonAt(j, i), out.data[i].ExtraSkinRenderer, ctx);
    if (!err.empty()) return "group " + std::to_string(i) + ": " + err;
  }
  return {};
}

// The base colour is a model part's paint here (not a tint over a texture): invisibility keeps
// it aside and becoming visible puts it back, or the part would stay white for good.
constexpr const char* VISIBLE_COLOR = "_VisibleBaseColor";
// A flag on the material itself: 1 while a saved colour waits to be put back, 0 once it has been.
constexpr const char* VISIBLE_COLOR_KEPT = "_VisibleBaseColorKept";

void Enable(Renderer* r, bool on) {
  if (r) r->SetEnabled(on);
}

// Null renderers and materials are skipped. A material reached through two renderers is passed
// twice, so f must tolerate being repeated.
template <class F> void ForMaterials(const std::vector<Renderer*>& list, F&& f) {
  for (Renderer* r : list)
    if (r)
      for (const MaterialPtr& m : r->GetMaterials())
        if (m) f(*m);
}

// Adds r to list unless it is there already, so a renderer shared by two groups is listed once.
void AddOnce(std::vector<Renderer*>& list, Renderer* r) {
  if (!r) return;
  for (Renderer* x : list)
    if (x == r) return;
  list.push_back(r);
}
}  // namespace

HIDEOUT_COMPONENT(ModelRendererVesmar) {
  type.Field("alwayRenderers", &ModelRendererVesmar::alwayRenderers);
  type.CustomField("skinObject", [](Component* c, const Json& j, LoadContext& ctx) {
    return ReadGroups(j, static_cast<ModelRendererVesmar*>(c)->skinObject, ctx);
  });
  type.CustomField("hatObject", [](Component* c, const Json& j, LoadContext& ctx) {
    return ReadGroups(j, static_cast<ModelRendererVesmar*>(c)->hatObject, ctx);
  });
  type.Field("extraRenderers", &ModelRendererVesmar::extraRenderers);
  type.Field("attackEffect", &ModelRendererVesmar::attackEffect);
  type.Field("gunRender", &ModelRendererVesmar::gunRender);
}

// Groups start hidden so that only the chosen one shows later; the always-on parts and weapon
// extras keep their authored state here.
void ModelRendererVesmar::Awake() {
  for (auto& group : hatObject.data)
    for (Renderer* r : group.ExtraSkinRenderer) Enable(r, false);
  for (auto& group : skinObject.data)
    for (Renderer* r : group.ExtraSkinRenderer) Enable(r, false);
}

void ModelRendererVesmar::Start() { TurnOnOffScan(false, true); }

void ModelRendererVesmar::SetRendererMainTexture(SkinDataVesmar* skinData) {
  if (!skinData) return;
  ShowSkinGroup(skinData->SkinTurnOnId);
}

// Hides the whole previous set before building the new one, so a renderer in both ends up enabled.
// The always-on parts go in before the index check: with 3 groups, index 3 logs a warning and
// still leaves them shown.
void ModelRendererVesmar::ShowSkinGroup(int skinTurnOnId) {
  for (Renderer* r : skinRenderers) Enable(r, false);
  skinRenderers.clear();
  for (Renderer* r : alwayRenderers) {
    Enable(r, true);
    AddOnce(skinRenderers, r);
  }
  if (skinTurnOnId < 0 || skinTurnOnId >= static_cast<int>(skinObject.data.size())) {
    Log::Warning("[ModelRendererVesmar] " + gameObject->name + " has no skin group " + std::to_string(skinTurnOnId));
    return;
  }
  for (Renderer* r : skinObject.data[skinTurnOnId].ExtraSkinRenderer) {
    Enable(r, true);
    AddOnce(skinRenderers, r);
  }
}

void ModelRendererVesmar::SetHat(HatDataVesmar* hatData) { ShowHatGroup(hatData ? hatData->SkinTurnOnId : -1); }

void ModelRendererVesmar::ShowHatGroup(int hatTurnOnId) {
  for (Renderer* r : hatRenderers) Enable(r, false);
  hatRenderers.clear();
  if (hatTurnOnId < 0) return;
  // The old hat is already hidden here, so an index past the end leaves no hat on show.
  if (hatTurnOnId >= static_cast<int>(hatObject.data.size())) {
    Log::Warning("[ModelRendererVesmar] " + gameObject->name + " has no hat group " + std::to_string(hatTurnOnId));
    return;
  }
  for (Renderer* r : hatObject.data[hatTurnOnId].ExtraSkinRenderer) {
    Enable(r, true);
    AddOnce(hatRenderers, r);
  }
}

void ModelRendererVesmar::SetWeapon(WeaponDataVesmar* data) {
  if (!data) return;
  ShowWeaponExtras(data->TurnOnItemId, data->IsMeele);
}

// Hides the extras first, so nothing remains from the last weapon. Indices outside the list are
// skipped: with 3 extras, {0, 5} shows only extra 0.
void ModelRendererVesmar::ShowWeaponExtras(const std::vector<int32_t>& turnOnItemId, bool isMelee) {
  for (Renderer* r : extraRenderers) Enable(r, false);
  if (attackEffect) attackEffect->SetActive(!isMelee);
  for (int32_t index : turnOnItemId)
    if (index >= 0 && index < static_cast<int32_t>(extraRenderers.size())) Enable(extraRenderers[index], true);
}

// The always-on parts are reached through skinRenderers, so a skin must be shown first; isAlly
// matters only when switching on.
void ModelRendererVesmar::TurnOnOffScan(bool isVisible, bool isAlly) {
  const Color color = isAlly ? SCAN_ALLY_COLOR : SCAN_ENEMY_COLOR;
  auto apply = [&](Material& m) {
    if (isVisible)
      SetMatLookThrowWall(m, color);
    else
      SetMatNormal(m);
  };
  ForMaterials(extraRenderers, apply);
  ForMaterials(skinRenderers, apply);
  ForMaterials(hatRenderers, apply);
}

void ModelRendererVesmar::SetVisible(bool isVisible) {
  auto apply = [isVisible](Material& m) {
    if (isVisible)
      SetMatVisible(m);
    else
      SetMatInvisible(m);
  };
  ForMaterials(extraRenderers, apply);
  ForMaterials(skinRenderers, apply);
  ForMaterials(hatRenderers, apply);
  auto applyLogged = [&](Material& m) {
    apply(m);
    if (!isVisible) Log::Info("SETTING INVISIBLE");
  };
  // After ShowSkinGroup the always-on parts are in skinRenderers too and get the change twice; the
  // kept flag stops the second pass from losing their saved colour.
  ForMaterials(gunRender, applyLogged);
  ForMaterials(alwayRenderers, applyLogged);
}

void ModelRendererVesmar::SetMatLookThrowWall(Material& mat, const Color& setColor) {
  mat.SetColor("_AlwayShowColor", setColor);
  mat.SetFloat("_UseAlwayShow", 1);
}

void ModelRendererVesmar::SetMatNormal(Material& mat) { mat.SetFloat("_UseAlwayShow", 0); }

void ModelRendererVesmar::SetMatInvisible(Material& mat) {
  // Kept once: a second invisibility must not keep the see-through colour as the paint.
  if (mat.GetFloat(VISIBLE_COLOR_KEPT) != 1) {
    // Must come before _BaseColor is overwritten below.
    mat.SetColor(VISIBLE_COLOR, mat.GetColor());
    mat.SetFloat(VISIBLE_COLOR_KEPT, 1);
  }
  mat.SetFloat("_Surface", 1);
  mat.SetColor("_BaseColor", INVISIBLE_COLOR);
  mat.SetInt("_SrcBlend", 1);
  mat.SetInt("_DstBlend", 10);
  mat.SetInt("_ZWrite", 0);
  mat.DisableKeyword("_ALPHATEST_ON");
  mat.DisableKeyword("_ALPHABLEND_ON");
  mat.EnableKeyword("_ALPHAPREMULTIPLY_ON");
  mat.SetRenderQueue(3000);
}

void ModelRendererVesmar::SetMatVisible(Material& mat) {
  mat.SetFloat("_Surface", 0);
  mat.SetInt("_SrcBlend", 1);
  mat.SetInt("_DstBlend", 0);
  mat.SetInt("_ZWrite", 1);
  mat.DisableKeyword("_ALPHATEST_ON");
  mat.DisableKeyword("_ALPHABLEND_ON");
  mat.DisableKeyword("_ALPHAPREMULTIPLY_ON");
  mat.SetRenderQueue(-1);
  // Without a saved colour the paint is left alone, so calling this on a part that is already
  // visible does not change its colour. Clearing the flag lets the next invisibility save afresh.
  if (mat.GetFloat(VISIBLE_COLOR_KEPT) == 1) {
    mat.SetColor(mat.GetColor(VISIBLE_COLOR));
    mat.SetFloat(VISIBLE_COLOR_KEPT, 0);
  }
}
