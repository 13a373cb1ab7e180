// The roster's distance kernel, kept apart so a benchmark can link it without the game.
#include <algorithm>
#include <span>

#include "characters/bots/BotJobVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/jobs.h"

namespace {
// Distance checks handed to one worker at a time in the batched form (at least 8 characters):
// a batch must outweigh the wake-up of the worker that runs it.
constexpr size_t CHECKS_PER_BATCH = 32768;
constexpr size_t MIN_BATCH = 8;

BotJobVesmar Job(const std::vector<Vector3>& to, const Vector3& from, int32_t* slot) {
  BotJobVesmar job;
  job.enemyPos = to;
  job.output = std::span<int32_t>(slot, 1);
  job.curPos = from;
  return job;
}
}  // namespace

void GameCharactersControllerVesmar::NearestIndices(DistanceSearch search, const std::vector<Vector3>& from,
                                                    const std::vector<Vector3>& to, std::vector<int32_t>& out) {
  out.assign(from.size(), 0);
  if (search == DistanceSearch::BySize)
    search = from.size() * to.size() < INLINE_SEARCH_CHECKS ? DistanceSearch::MainThread : DistanceSearch::BatchedJob;
  switch (search) {
    case DistanceSearch::BySize:  // resolved above
    case DistanceSearch::MainThread:
      for (size_t i = 0; i < from.size(); ++i) Job(to, from[i], &out[i]).Execute();
      break;
    case DistanceSearch::JobPerCharacter:
      for (size_t i = 0; i < from.size(); ++i) Job(to, from[i], &out[i]).Run();
      break;
    case DistanceSearch::BatchedJob: {
      if (from.empty()) break;
      IJobSystem& jobs = Jobs();
      int32_t* results = out.data();
      const size_t batch = std::max(MIN_BATCH, CHECKS_PER_BATCH / std::max<size_t>(1, to.size()));
      jobs.Complete(jobs.Schedule(static_cast<int>(from.size()), static_cast<int>(batch), [&to, &from, results](int i) {
        Job(to, from[static_cast<size_t>(i)], results + i).Execute();
      }));
      break;
    }
  }
}
