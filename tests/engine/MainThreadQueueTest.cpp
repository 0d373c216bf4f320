#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Services.h"

namespace engine {
namespace {

// Other threads (the ad network's) post while the main thread runs what has arrived: every task runs
// once, on the main thread, each poster's tasks in the order they were posted.
TEST(MainThreadQueue, TasksFromManyThreadsRunOnceInOrderOnTheMainThread) {
  MainThreadQueue queue;
  constexpr int POSTERS = 4;
  constexpr int TASKS = 2000;
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> next(POSTERS, 0);  // touched by the tasks only, so on the main thread only
  std::atomic<int> wrongThread{0}, outOfOrder{0}, done{0};
  std::vector<std::thread> posters;
  for (int p = 0; p < POSTERS; ++p)
    posters.emplace_back([&, p] {
      for (int i = 0; i < TASKS; ++i)
        queue.Post([&, p, i] {
          if (std::this_thread::get_id() != mainThread) ++wrongThread;
          if (next[p] != i) ++outOfOrder;
          next[p] = i + 1;
          ++done;
        });
    });
  while (done < POSTERS * TASKS) {
    queue.RunPending();
    std::this_thread::yield();
  }
  for (auto& t : posters) t.join();
  queue.RunPending();
  EXPECT_EQ(done, POSTERS * TASKS);
  EXPECT_EQ(wrongThread, 0);
  EXPECT_EQ(outOfOrder, 0);
}

// A task that posts another (a close that asks for the next scene) does not deadlock, and the new one
// waits for the next round, so one round always ends.
TEST(MainThreadQueue, ATaskPostedByATaskRunsInTheNextRound) {
  MainThreadQueue queue;
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    queue.Post(again);
  };
  queue.Post(again);
  queue.RunPending();
  EXPECT_EQ(runs, 1);
  queue.RunPending();
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace engine
