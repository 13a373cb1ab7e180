#pragma once
// A batch-job system over plain arrays: a job runs `execute(index)` for every index in
// [0, count) on the worker threads, in batches; Complete waits for it on the caller's thread.
#include <cstdint>
#include <functional>
#include <memory>

struct JobHandle {
  uint64_t id = 0;
};

class IJobSystem {
 public:
  virtual ~IJobSystem() = default;
  // Schedules a parallel-for; the job may not touch the scene graph.
  virtual JobHandle Schedule(int count, int batchSize, std::function<void(int index)> execute) = 0;
  // Waits until the job has finished every index (the caller's thread helps).
  virtual void Complete(JobHandle handle) = 0;
  virtual int WorkerCount() const = 0;
};

// A pool of max(1, cores - 1) worker threads; `workers` overrides the count (0: default).
std::unique_ptr<IJobSystem> CreateJobSystem(int workers = 0);
IJobSystem& Jobs();
