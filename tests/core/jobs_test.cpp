// The batch-job system: every index runs once whatever the job's size, one-batch jobs stay on the
// caller's thread, and larger ones are shared with the workers.
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/jobs.h"

namespace {

// Schedules counting or thread-recording callbacks on a job system, waits with Complete and checks
// what ran and where. Work is cut into batches of indices, and the batch size decides whether a
// job stays on the caller's thread or is shared. The callbacks refer to local variables, so a job
// has to be completed before those go out of scope.
struct JobCase {
  const char* name;
  int workers, count, batch;
};

class JobSizes : public ::testing::TestWithParam<JobCase> {};

TEST_P(JobSizes, EveryIndexRunsExactlyOnce) {
  const JobCase c = GetParam();
  auto jobs = CreateJobSystem(c.workers);
  for (int round = 0; round < 20; ++round) {
    // Counters are atomic because several workers may write at once; the vector gets its final
    // size here, as atomics cannot be moved.
    std::vector<std::atomic<int>> runs(static_cast<size_t>(std::max(0, c.count)));
    jobs->Complete(jobs->Schedule(c.count, c.batch, [&runs](int i) { runs[static_cast<size_t>(i)]++; }));
    // Comparing with exactly 1 catches skipped indices as well as ones run twice.
    for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << "index " << i << ", round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, JobSizes,
                         ::testing::Values(JobCase{"Empty", 3, 0, 8}, JobCase{"OneBatch", 3, 8, 8},
                                           JobCase{"ZeroBatchSize", 3, 5, 0}, JobCase{"ManyBatches", 3, 1000, 7},
                                           JobCase{"MoreBatchesThanWorkers", 1, 64, 1},
                                           JobCase{"OneIndexPerBatch", 6, 50, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Jobs, OneBatchRunsOnTheCallersThreadAndLargerJobsReachTheWorkers) {
  auto jobs = CreateJobSystem(4);
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex m;
  std::set<std::thread::id> threads;
  auto record = [&](int) {
    // A std::set may not be changed by two threads at once, so the insert is guarded.
    std::lock_guard lock(m);
    threads.insert(std::this_thread::get_id());
  };
  jobs->Complete(jobs->Schedule(16, 16, record));
  EXPECT_EQ(threads, std::set<std::thread::id>{caller});

  // Slow enough per index that the caller cannot finish every batch before a worker starts.
  threads.clear();
  jobs->Complete(jobs->Schedule(64, 1, [&](int i) {
    // The lock is released when record returns, so threads sleep without holding each other up.
    record(i);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }));
  EXPECT_GT(threads.size(), 1u);
}

TEST(Jobs, CompletingAnUnknownOrFinishedJobReturns) {
  auto jobs = CreateJobSystem(2);
  std::atomic<int> runs = 0;
  JobHandle h = jobs->Schedule(3, 1, [&runs](int) { ++runs; });
  JobHandle other = jobs->Schedule(1, 1, [&runs](int) { ++runs; });
  jobs->Complete(h);
  jobs->Complete(h);
  // This handle came from neither Schedule call; waiting on it must return at once instead of
  // blocking for good.
  jobs->Complete(JobHandle{987654});
  jobs->Complete(other);
  // Three indices from the first job and one from the second; completing the first job twice does
  // not run it again.
  EXPECT_EQ(runs.load(), 4);
}

}  // namespace
