#pragma once
// Base of every record loaded whole from resources/Data/ (a data asset). Records are owned by
// DataAssets for the whole run; identity (the pointer) is what look-ups compare.
#include <string>

class DataAsset {
 public:
  virtual ~DataAsset() = default;
  // Where it was loaded from: "Data/ListMapData", or "Data/ListSkinData#Red" for a record
  // authored inside a list file; empty for records made at run time.
  std::string assetPath;
  // The "name" authored on the record (inline records are addressed by it, or by their ID).
  std::string name;
};
