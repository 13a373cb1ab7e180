/*
 * Runs indexed loops on a fixed set of threads. Schedule stores a job and queues it when workers
 * can help; the workers and the thread calling Complete then claim batches from the same atomic
 * counter. Each handle needs its Complete call, which runs unclaimed batches, waits for the rest
 * and removes the job from the table.
 */
#include "platform/jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct Job {
  uint64_t id;
  int count;
  int batch;
  std::function<void(int)> execute;
  // The first unclaimed index, which may run past count. Completion is judged by finished, which
  // grows after a batch has run.
  std::atomic<int> next{0};
  std::atomic<int> finished{0};
};

class ThreadPoolJobs final : public IJobSystem {
 public:
  explicit ThreadPoolJobs(int workers) {
    for (int i = 0; i < workers; ++i) threads.emplace_back([this] { WorkerLoop(); });
  }
  ~ThreadPoolJobs() override {
    {
      // Setting the flag under the mutex keeps a worker from missing it between testing its
      // condition and going to sleep.
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
  }

  // A job of one batch (or with no workers) is left for Complete to run on the caller's thread:
  // waking a worker costs more than such a batch. Larger jobs wake one worker per batch beyond
  // the caller's own, at most every worker.
  JobHandle Schedule(int count, int batchSize, std::function<void(int)> execute) override {
    auto job = std::make_shared<Job>();
    job->id = ++nextId;
    job->count = std::max(0, count);
    job->batch = std::max(1, batchSize);
    job->execute = std::move(execute);
    // Rounds up: 10 items in batches of 4 make 3 batches, so at most 2 helpers.
    const int batches = (job->count + job->batch - 1) / job->batch;
    const int helpers = std::min(batches - 1, static_cast<int>(threads.size()));
    {
      std::lock_guard lock(mutex);
      jobs[job->id] = job;
      if (helpers > 0) queue.push_back(job);
    }
    for (int i = 0; i < helpers; ++i) wake.notify_one();
    return {job->id};
  }

  void Complete(JobHandle handle) override {
    std::shared_ptr<Job> job;
    {
      std::lock_guard lock(mutex);
      auto it = jobs.find(handle.id);
      if (it == jobs.end()) return;
      job = it->second;
    }
    RunBatches(*job);  // the caller helps instead of idling
    while (job->finished.load(std::memory_order_acquire) < job->count) std::this_thread::yield();
    std::lock_guard lock(mutex);
    jobs.erase(handle.id);
    std::erase(queue, job);
  }

  int WorkerCount() const override { return static_cast<int>(threads.size()); }

 private:
  static void RunBatches(Job& job) {
    for (;;) {
      // With 10 items in batches of 4, claims begin at 0, 4 and 8, the last cut to two items; a
      // claim at 12 ends the loop.
      int begin = job.next.fetch_add(job.batch, std::memory_order_relaxed);
      if (begin >= job.count) return;
      int end = std::min(job.count, begin + job.batch);
      for (int i = begin; i < end; ++i) job.execute(i);
      // The release pairs with the acquire in Complete, so the caller sees what execute wrote.
      job.finished.fetch_add(end - begin, std::memory_order_release);
    }
  }

  void WorkerLoop() {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        job = queue.front();
        // A job stays at the front while it has unclaimed batches, so several workers can join it.
        if (job->next.load(std::memory_order_relaxed) >= job->count) {
          queue.pop_front();
          continue;
        }
      }
      RunBatches(*job);
    }
  }

  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Job>> queue;
  std::unordered_map<uint64_t, std::shared_ptr<Job>> jobs;
  std::atomic<uint64_t> nextId{0};
  bool stopping = false;
};

}  // namespace
}  // namespace engine

std::unique_ptr<IJobSystem> CreateJobSystem(int workers) {
  // hardware_concurrency may return 0, hence the minimum of one worker; 8 hardware threads give 7.
  if (workers <= 0) workers = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
  return std::make_unique<engine::ThreadPoolJobs>(workers);
}

IJobSystem& Jobs() {
  static std::unique_ptr<IJobSystem> jobs = CreateJobSystem();
  return *jobs;
}
