// How many tasks run at once when no number is named: the processors, bounded by the memory and
// the address space, never fewer than one.

#include <gtest/gtest.h>

#include "engine/TaskBudget.h"

TEST(TaskBudget, TasksAtOnceFollowTheScarcestShare) {
  constexpr uint64_t GB = 1ull << 30;
  struct TCase {
    const char* Label;
    TMachineShare Share;
    int Expected;
  };
  const TCase Cases[] = {
      {"ProcessorsDecide", {4, 32 * GB, 0}, 4},
      {"MemoryDecides", {16, 1 * GB, 0}, 4},  // 256 MB a task
      {"AddressSpaceDecides", {16, 32 * GB, 4 * GB}, 4},
      {"UnknownMemory", {8, 0, 0}, 8},
      {"AlmostNoMemoryStillOne", {8, 10ull << 20, 0}, 1},
      {"NoAddressSpaceLeftStillOne", {8, 32 * GB, 1}, 1},
      {"NoProcessorCountedStillOne", {0, 32 * GB, 0}, 1},
  };
  for (const TCase& C : Cases) EXPECT_EQ(TasksAtOnce(C.Share), C.Expected) << C.Label;
}

// A count asked for is cut to what the memory and the address space hold, never to the
// processors, and never below one.
TEST(TaskBudget, AnAskedCountIsCutToWhatTheMemoryHolds) {
  constexpr uint64_t GB = 1ull << 30;
  struct TCase {
    const char* Label;
    int Asked;
    TMachineShare Share;
    int Expected;
  };
  const TCase Cases[] = {
      {"MoreThanProcessorsKept", 12, {2, 32 * GB, 0}, 12},
      {"MemoryCuts", 200, {16, 1 * GB, 0}, 4},
      {"AddressSpaceCuts", 200, {16, 32 * GB, 3 * GB + 1}, 3},
      {"UnknownMemoryKept", 200, {8, 0, 0}, 200},
      {"NoAddressSpaceLeftStillOne", 200, {8, 32 * GB, 1}, 1},
      {"NothingAskedStillOne", 0, {8, 32 * GB, 0}, 1},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(TasksMemoryHolds(C.Asked, C.Share), C.Expected) << C.Label;
}

// The share read from this process: its processors, and a figure for the memory.
TEST(TaskBudget, TheCurrentShareIsRead) {
  const TMachineShare S = CurrentMachineShare();
  EXPECT_GE(S.Cores, 1);
  EXPECT_GT(S.AvailableBytes, 0u);  // /proc/meminfo has MemAvailable on every kernel we run on
  EXPECT_GE(DefaultTasksAtOnce(), 1);
  EXPECT_LE(DefaultTasksAtOnce(), S.Cores);
}
