#pragma once
// How finely the crowd steers, by its size. Each agent avoids up to six neighbours by sampling
// candidate velocities against them; in a large crowd most agents have all six, so the same
// sampling costs each agent about twice what it costs in a small one. A large crowd samples
// coarser and looks for neighbours nearer, so its cost per agent stays near a small crowd's.
// Its neighbour grid is finer too: with cells of three times the largest radius the crowd
// accepts (6 m), each agent of a clump reads the first 32 agents of several such cells, most of
// them out of its range.
// Crowds up to LARGE_CROWD agents (every standard match) steer exactly as they always have.

class dtCrowd;

namespace engine {

// Obstacle avoidance settings the crowd is given, by index: candidate directions, rings and
// refinement passes of the adaptive sampling.
struct AvoidanceSampling {
  unsigned char divisions, rings, depth;
};
inline constexpr AvoidanceSampling AVOIDANCE_SAMPLINGS[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}, {5, 1, 1}};
inline constexpr float AVOIDANCE_VELOCITY_BIAS = 0.5f;

// A crowd becomes large above LARGE_CROWD agents and small again below SMALL_CROWD (the gap keeps
// a crowd near the bound from switching every frame).
inline constexpr int LARGE_CROWD = 64;
inline constexpr int SMALL_CROWD = 56;

struct CrowdTuning {
  int avoidance;                // index in AVOIDANCE_SAMPLINGS
  float neighbourRangeRadii;    // neighbour search (and separation) range, in agent radii
  float neighbourGridCell;      // metres; 0: the cell the crowd sizes its grid with (3 max radii)
};
inline constexpr CrowdTuning SMALL_CROWD_TUNING{1, 12.0f, 0.0f};
inline constexpr CrowdTuning LARGE_CROWD_TUNING{4, 4.0f, 2.0f};

// Gives the crowd's neighbour grid the tuning's cell (or the crowd's own: 3 x maxAgentRadius, as
// dtCrowd::init makes it), with room for `capacity` agents of up to `maxAgentRadius` however
// many cells each covers. The crowd empties and fills its grid at each update, so this may run
// between any two updates; it does nothing while the grid already has that cell. False, with the
// grid left as it was, when no grid can hold that many items (it links them by 16-bit index);
// false too when making it failed (the crowd must not be updated then).
bool FitNeighbourGrid(dtCrowd& crowd, int capacity, float maxAgentRadius, const CrowdTuning& tuning);

// Whether a crowd of `agents` is large, given whether it was at the last update.
constexpr bool IsLargeCrowd(int agents, bool wasLarge) {
  return wasLarge ? agents >= SMALL_CROWD : agents > LARGE_CROWD;
}

}  // namespace engine
