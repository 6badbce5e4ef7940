#pragma once
// How many conversion tasks run at once when the caller names no number: as many as the
// processors this process may use, and no more than the memory allows, at least one. A run
// with more tasks keeps the others waiting; they start in order as running ones end.

#include <cstdint>

struct TMachineShare {
  int Cores = 1;                // processors this process may run on
  uint64_t AvailableBytes = 0;  // memory the system can give without swapping (0: unknown)
  uint64_t AddressLimit = 0;    // the address-space limit left (ulimit -v; 0: none)
};

// What a task may need at most: its decoder, filters, encoder look-ahead and muxer buffers
// (about 130 MB measured for an SD H.264 task), with room to spare, and the address space its
// threads reserve (stacks and allocator arenas).
constexpr uint64_t TaskMemoryBudget = 256ull << 20;
constexpr uint64_t TaskAddressBudget = 1ull << 30;

// The share of this machine the process has now.
TMachineShare CurrentMachineShare();
// The number of tasks to run at once for Share, at least 1.
int TasksAtOnce(const TMachineShare& Share);
// TasksAtOnce(CurrentMachineShare()).
int DefaultTasksAtOnce();

// A number of tasks asked for (a caller's own count, such as mevrano-cli's --jobs) cut down to
// what the memory and the address space left can hold at once, at least 1: a task started past
// that fails its allocations (and FFmpeg does not always survive one). The processors do not
// bound it: the caller may want more tasks than processors.
int TasksMemoryHolds(int Asked, const TMachineShare& Share);
