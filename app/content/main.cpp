// hideout-content: the designer's tool for the authored content.
//
//   hideout-content check [--resources DIR] [--no-catalogue] [Scene.json ...]
//       One line per problem and a summary line per map; exits 1 when there is a problem.
//   hideout-content preview Scene.json [--out FILE] [--size WxH] [--frames N]
//                   [--eye X,Y,Z --look X,Y,Z] [--mission TEMPLATE]
//       The map with its pick-ups, mission objects and an open door, saved as a PNG (needs a
//       display; use xvfb-run on a server).
//   hideout-content events [--db PATH] [--last N]
//       The analytics event log (default: the game's), one JSON object per line, oldest first.
// A usage error exits 2.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/content/ContentCheck.h"
#include "app/content/MapPreview.h"
#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: hideout-content check [--resources DIR] [--no-catalogue] [Scene.json ...]\n"
               "       hideout-content preview Scene.json [--out FILE] [--size WxH] [--frames N]\n"
               "                       [--eye X,Y,Z --look X,Y,Z] [--mission TEMPLATE]\n"
               "       hideout-content events [--db PATH] [--last N]\n");
  return 2;
}

bool ParseVector(const std::string& text, Vector3& out) {
  return std::sscanf(text.c_str(), "%f,%f,%f", &out.x, &out.y, &out.z) == 3;
}

int Events(int argc, char** argv) {
  std::string path = DefaultEventLogPath();
  size_t last = 0;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--db" && i + 1 < argc) {
      path = argv[++i];
    } else if (a == "--last" && i + 1 < argc) {
      char* end = nullptr;
      const long long n = std::strtoll(argv[++i], &end, 10);
      if (*end != '\0' || n < 1) return Usage();
      last = static_cast<size_t>(n);
    } else {
      return Usage();
    }
  }
  std::vector<EventLogRow> rows;
  std::string error;
  if (!ReadEventLog(path, last, rows, error)) {
    std::fprintf(stderr, "hideout-content events: %s\n", error.c_str());
    return 1;
  }
  for (const EventLogRow& r : rows) {
    nlohmann::ordered_json line{{"id", r.id}, {"time", r.time}, {"session", r.session}, {"name", r.name}};
    line["params"] = nlohmann::ordered_json::parse(r.parametersJson, nullptr, false);
    if (line["params"].is_discarded()) line["params"] = nullptr;
    std::printf("%s\n", line.dump().c_str());
  }
  return 0;
}

int Check(int argc, char** argv) {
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

int Preview(int argc, char** argv) {
  MapPreviewOptions o;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    const bool more = i + 1 < argc;
    Vector3 v;
    if (a == "--out" && more) {
      o.out = argv[++i];
    } else if (a == "--size" && more) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2) return Usage();
    } else if (a == "--frames" && more) {
      o.frames = std::atoi(argv[++i]);
      if (o.frames < 1) return Usage();
    } else if (a == "--eye" && more && ParseVector(argv[i + 1], v)) {
      o.eye = v;
      ++i;
    } else if (a == "--look" && more && ParseVector(argv[i + 1], v)) {
      o.look = v;
      ++i;
    } else if (a == "--mission" && more) {
      o.mission = argv[++i];
    } else if (!a.empty() && a[0] != '-' && o.scene.empty()) {
      o.scene = a;
    } else {
      return Usage();
    }
  }
  if (o.scene.empty() || o.eye.has_value() != o.look.has_value()) return Usage();
  Log::SetEnabled(false);
  return RunMapPreview(o);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "check") return Check(argc, argv);
  if (command == "preview") return Preview(argc, argv);
  if (command == "events") return Events(argc, argv);
  return Usage();
}
