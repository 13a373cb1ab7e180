#pragma once
// The content check of the catalogue (run by `hideout-content check`): loads every record the
// store loads and reports, one line each naming the file and the field, every broken record:
// missing or unparsable files, unknown fields, missing pictures, sounds and templates, references
// that resolve to nothing or to the wrong kind, duplicate IDs, and the limits the game relies on.
#include <string>
#include <vector>

// Appends one line per problem; true when there is none. Reads resources from the current
// resources root (Resources::SetRoot) and the store's authored lists from the main scene.
bool CheckCatalogue(std::vector<std::string>& problems);
