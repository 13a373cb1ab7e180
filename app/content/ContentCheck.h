#pragma once
// The designer's content check: every map scene loads, bakes its navigation mesh, and has its
// points where characters can stand and reach each other; then the catalogue check.
#include <string>
#include <vector>

struct MapCheckReport {
  std::string file;                   // "House.json"
  std::vector<std::string> problems;  // one line each, prefixed with the file
  int points = 0;                     // spawn, item, mission points, coins, keys, boxes and doors checked
  int polygons = 0;                   // of the baked navigation mesh
  double bakeMilliseconds = 0;
  int missionPoints = 0;              // MapVesmar.missionSpawnPositions
  int hiderPoints = 0;                // MapVesmar.hiderAvailablePositions
  int seekerPoints = 0;               // MapVesmar.seekerAvailablePositions
};

struct ContentCheckOptions {
  bool catalogue = true;           // also run the catalogue check and match the map records to the scenes
  std::vector<std::string> only;   // scene files to check (all maps when empty)
};

class ListMapDataVesmar;
class ListMissionDataVesmar;

// Loads map scene `buildIndex` into a fresh world and checks it.
MapCheckReport CheckMapScene(int buildIndex);
// One line per collect or place objective that needs more objects than a normal map (a record
// of `maps` whose scene is among `reports`) has mission points.
void CheckObjectivesFit(const std::vector<MapCheckReport>& reports, const ListMapDataVesmar* maps,
                        const ListMissionDataVesmar* missions, std::vector<std::string>& problems);
// One line per map record that fields more bots of a team (in either of the player's roles) than
// its scene (among `reports`) has start points for that team: the extra bots would never appear.
void CheckTeamsFit(const std::vector<MapCheckReport>& reports, const ListMapDataVesmar* maps,
                   std::vector<std::string>& problems);
// Checks every map of the build list (and the catalogue); appends one line per problem and a
// summary line per map. True when there is no problem.
bool CheckContent(const ContentCheckOptions& options, std::vector<std::string>& lines);
// One line per file the game would refuse to build: the main scene, every object and screen
// template (the loader's line: file, JSON path, object and field), every animation set.
void CheckBuiltFiles(std::vector<std::string>& problems);
