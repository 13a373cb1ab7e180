/*
 * Measures distances from one point to an array of positions, directly through Execute or on job
 * workers through Run. Run blocks until the work is done, so the spans must stay valid just for
 * the call.
 */
#include "characters/bots/BotJobVesmar.h"

#include <glm/geometric.hpp>

#include "platform/jobs.h"

void BotJobVesmar::Execute() const {
  if (output.empty()) return;
  int32_t best = 0;
  float bestDistance = 0;
  for (size_t i = 0; i < enemyPos.size(); ++i) {
    float d = glm::distance(enemyPos[i], curPos);
    // Distances 5, 3, 3 give index 1, as an equal later one does not replace it.
    if (i == 0 || d < bestDistance) {
      best = static_cast<int32_t>(i);
      bestDistance = d;
    }
  }
  output[0] = best;
}

void BotJobVesmar::Run() const {
  IJobSystem& jobs = Jobs();
  jobs.Complete(jobs.Schedule(1, 1, [this](int) { Execute(); }));
}

void ArrowTargetJobVesmar::Execute() const {
  for (size_t i = 0; i < enemyPos.size() && i < output.size(); ++i)
    output[i] = glm::distance(enemyPos[i], curPos) < checkRange ? 1 : 0;
}

void ArrowTargetJobVesmar::Run() const {
  size_t n = std::min(enemyPos.size(), output.size());
  if (n == 0) return;
  IJobSystem& jobs = Jobs();
  jobs.Complete(jobs.Schedule(static_cast<int>(n), 64, [this](int i) {
    output[static_cast<size_t>(i)] =
        glm::distance(enemyPos[static_cast<size_t>(i)], curPos) < checkRange ? 1 : 0;
  }));
}
