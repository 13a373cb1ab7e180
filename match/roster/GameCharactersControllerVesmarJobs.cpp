// The roster's distance kernel, kept apart so a benchmark can link it without the game.
#include <span>

#include "characters/bots/BotJobVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/jobs.h"

namespace {
// Characters handed to one worker at a time in the batched form.
constexpr int SEARCH_BATCH = 8;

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
  switch (search) {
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
      jobs.Complete(jobs.Schedule(static_cast<int>(from.size()), SEARCH_BATCH, [&to, &from, results](int i) {
        Job(to, from[static_cast<size_t>(i)], results + i).Execute();
      }));
      break;
    }
  }
}
