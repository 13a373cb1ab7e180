/*
 * Gives the popups a null-tolerant map ID lookup and one way to fill or hide a picture.
 */
#include "screens/offers/OfferCommon.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/ui.h"
#include "progression/data/MapDataVesmar.h"

namespace offers {

std::string CurrentMapId() {
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  const MapDataVesmar* map = controller ? controller->CurrentMapData() : nullptr;
  return map ? map->ID : std::string();
}

void ShowPicture(Image* image, const ImagePtr& picture) {
  if (!image) return;
  // Switches the whole object, so a reused image hidden for one record returns for the next.
  image->gameObject->SetActive(picture != nullptr);
  if (!picture) return;
  image->SetSprite(MakeSprite(picture));
  image->preserveAspect = true;
  // Opaque white leaves the picture's own colours untinted.
  image->SetColor(Color(1, 1, 1, 1));
}

}  // namespace offers
