// hideout-content: checks the authored content a designer edits.
//
//   hideout-content check [--resources DIR] [--no-catalogue] [Scene.json ...]
//
// Prints one line per problem and a summary line per map; exits 1 when there is a problem, 2 on
// a usage error.
#include <cstdio>
#include <string>
#include <vector>

#include "app/content/ContentCheck.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace {
int Usage() {
  std::fprintf(stderr, "usage: hideout-content check [--resources DIR] [--no-catalogue] [Scene.json ...]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "check") return Usage();
  ContentCheckOptions options;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--resources" && i + 1 < argc) {
      Resources::SetRoot(argv[++i]);
    } else if (a == "--no-catalogue") {
      options.catalogue = false;
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      options.only.push_back(a);
    }
  }
  Log::SetEnabled(false);  // problems come back as lines; the game's own log would repeat them
  std::vector<std::string> lines;
  const bool ok = CheckContent(options, lines);
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  return ok ? 0 : 1;
}
