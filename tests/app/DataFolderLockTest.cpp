/*
 * Checks that a data folder has one holder at a time: with lock objects in one process, with a
 * forked child killed while holding it, and through the program's own entry point. Each test uses
 * its own temporary folder, so no lock carries over from one test to the next.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameHarness.h"
#include "app/App.h"
#include "app/DataFolderLock.h"

using zolvani::DataFolderLock;

namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndFreeAgainWhenItGoes) {
  zolvani::testing::TempDir data;
  {
    DataFolderLock first(data.Path());
    ASSERT_EQ(first.GetState(), DataFolderLock::State::HELD) << first.Why();
    DataFolderLock second(data.Path());
    EXPECT_EQ(second.GetState(), DataFolderLock::State::TAKEN);
  }
  DataFolderLock again(data.Path());
  EXPECT_EQ(again.GetState(), DataFolderLock::State::HELD) << "a lock outlived its holder";
}

TEST(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
  zolvani::testing::TempDir data;
  // The child's byte tells the parent that the child has already tried for the lock; without it
  // the parent could get there first.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataFolderLock held(data.Path());
    char c = held.GetState() == DataFolderLock::State::HELD ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    // The child must not leave this block, or it would run the rest of the test as a second
    // process.
    for (;;) pause();
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(DataFolderLock(data.Path()).GetState(), DataFolderLock::State::TAKEN);
  kill(child, SIGKILL);
  // Reaping the child makes sure that it is gone, its descriptors closed, before the folder is
  // tried again.
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(DataFolderLock(data.Path()).GetState(), DataFolderLock::State::HELD);
}

TEST(DataFolderLockTest, ASecondCopyOnTheSameFolderIsRefusedWithOneLine) {
  zolvani::testing::TempDir data;
  DataFolderLock running(data.Path());
  ASSERT_EQ(running.GetState(), DataFolderLock::State::HELD);
  ::testing::internal::CaptureStderr();
  int code = zolvani::Main({"--headless", "--data-dir", data.Path(), "--frames", "2"});
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("another copy of the game is using the data folder"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

}  // namespace
