#pragma once
// Where an installed game keeps its data: <prefix>/share/hideout beside <prefix>/bin/hideout.
#include <string>

// The data folder next to the running executable ("<exe dir>/../share/hideout"), or empty when
// the executable does not sit in an installed layout (a build tree).
const std::string& InstalledDataDir();
