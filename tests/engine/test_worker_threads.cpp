// Conversion threads size themselves by the processors they may use and give way to the window.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

#include "engine/WorkerThreads.h"

TEST(WorkerThreads, CoresFollowTheAffinityMask) {
  cpu_set_t Old;
  ASSERT_EQ(sched_getaffinity(0, sizeof(Old), &Old), 0);
  EXPECT_EQ(UsableCores(), CPU_COUNT(&Old));
  // Processor 0 may lie outside the mask, and pinning to a forbidden processor alone would fail:
  // with 4 and 5 allowed, First ends at 4.
  int First = 0;
  while (!CPU_ISSET(First, &Old)) ++First;
  cpu_set_t One;
  CPU_ZERO(&One);
  CPU_SET(First, &One);
  ASSERT_EQ(sched_setaffinity(0, sizeof(One), &One), 0);
  EXPECT_EQ(UsableCores(), 1);
  // The check above is an EXPECT, so even when it fails the thread gets its old mask back before
  // later tests run.
  ASSERT_EQ(sched_setaffinity(0, sizeof(Old), &Old), 0);
}

TEST(WorkerThreads, OnlyTheCallingThreadAndItsChildrenGiveWay) {
  const int Mine = getpriority(PRIO_PROCESS, static_cast<int>(gettid()));
  // Nice values run from -20 to 19, so -100 shows a value that was never written.
  int Worker = -100;
  int Child = -100;
  std::thread([&] {
    YieldToInteractiveWork();
    Worker = getpriority(PRIO_PROCESS, static_cast<int>(gettid()));
    // Started after the yield, this thread inherits its creator's nice value.
    std::thread([&] { Child = getpriority(PRIO_PROCESS, static_cast<int>(gettid())); }).join();
  }).join();
  EXPECT_GE(Worker, 5);
  EXPECT_EQ(Child, Worker);
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<int>(gettid())), Mine);
}
