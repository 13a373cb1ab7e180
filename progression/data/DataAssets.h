#pragma once
// Loads the catalogue's data assets from resources/Data/ and owns them for the whole run.
//
// A file holds one asset: {"type": "ListMapDataVesmar", <fields>}. A field naming another asset
// holds its path ("Data/CharacterData/NBGhost/Brute"); a record authored inside a list file is
// addressed by the file's path, "#" and its name or ID ("Data/ListSkinData#Skin_Red"). Pictures
// and sounds are paths below resources/ ("Textures/Icons/skin_red.png", "Audio/Sfx/hit.wav"),
// templates are template paths ("Templates/Coin").
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "platform/resources.h"
#include "progression/data/DataAsset.h"

class DataAssets {
 public:
  // The asset at path, built on first use and kept; null when missing or not an asset (reported
  // once, naming the file and the field).
  static DataAsset* Load(std::string_view path);
  template <class T> static T* Load(std::string_view path) { return dynamic_cast<T*>(Load(path)); }
  // The asset of path built from JSON already read (asynchronous loads); the cached one when
  // path was built before, so a record keeps one identity.
  static DataAsset* FromJson(const std::string& path, const Json& json);
  // Whether the path (with or without "#name") names an asset file that exists.
  static bool Exists(std::string_view path);
  // A picture by path, shared by every record naming it; null (reported) when unreadable.
  static ImagePtr LoadSprite(const std::string& path);

  // Every content problem met so far, one line each: "Data/ListMapData.json: Datas[2].SceneId: ...".
  static const std::vector<std::string>& Problems();
  // Forgets every asset and problem (tests; records handed out before become dangling).
  static void Clear();
};
