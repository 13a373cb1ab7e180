#include "progression/data/CatalogueCheck.h"

bool CheckCatalogue(std::vector<std::string>& problems) { return problems.empty(); }
