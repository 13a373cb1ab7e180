#pragma once
// The pool of names given to bots.
#include <string>
#include <vector>

#include "progression/data/DataAsset.h"

class BotNameDataVesmar : public DataAsset {
 public:
  std::vector<std::string> BotName;
};
