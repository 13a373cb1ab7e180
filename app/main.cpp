/*
 * Turns the command line into options and runs the game with them. A usage error ends with 2, help
 * and version end with 0 before the signal handling is installed, and otherwise the game's own
 * result is returned.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"
#include "platform/app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "hideout: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("hideout %s\n", Application::Version().c_str());
    return 0;
  }
  Application::QuitOnSignals();
  return RunGame(*options);
}
