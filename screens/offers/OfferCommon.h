#pragma once
// Small helpers the in-match popups share.
#include <string>

#include "platform/image.h"

class Image;

namespace offers {
// The current map's ID for analytics; empty when no map is loaded.
std::string CurrentMapId();
// Shows a record's picture in the image's authored box, keeping its shape; hides the image when
// the record has none.
void ShowPicture(Image* image, const ImagePtr& picture);
}  // namespace offers
