/*
 * Takes a snapshot of processors, memory and address-space limit, then turns it into a task count
 * by dividing each known amount by what one task may need.
 */
#include "engine/TaskBudget.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/WorkerThreads.h"

namespace {
// A "Key:  N kB" line of a /proc file, in bytes (0: not there).
uint64_t ProcKilobytes(const char* File, const std::string& Key) {
  std::ifstream In(File);
  std::string Name;
  uint64_t Value = 0;
  std::string Unit;
  while (In >> Name >> Value) {
    // Drops the unit, so the next round starts at a line's key.
    std::getline(In, Unit);
    if (Name == Key) return Value * 1024;
  }
  return 0;
}
}  // namespace

TMachineShare CurrentMachineShare() {
  TMachineShare S;
  S.Cores = UsableCores();
  S.AvailableBytes = ProcKilobytes("/proc/meminfo", "MemAvailable:");
  struct rlimit Limit {};
  if (getrlimit(RLIMIT_AS, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY) {
    const uint64_t Used = ProcKilobytes("/proc/self/status", "VmSize:");
    S.AddressLimit = Limit.rlim_cur > Used ? Limit.rlim_cur - Used : 1;
  }
  return S;
}

// An amount of 0 is skipped, not divided. Asking for 8 with 1 GiB available gives 1024 / 256 = 4;
// with 100 MiB the division gives 0, which is raised to 1.
int TasksMemoryHolds(int Asked, const TMachineShare& Share) {
  uint64_t Count = static_cast<uint64_t>(std::max(1, Asked));
  if (Share.AvailableBytes > 0) Count = std::min(Count, Share.AvailableBytes / TaskMemoryBudget);
  if (Share.AddressLimit > 0) Count = std::min(Count, Share.AddressLimit / TaskAddressBudget);
  return static_cast<int>(std::max<uint64_t>(1, Count));
}

int TasksAtOnce(const TMachineShare& Share) { return TasksMemoryHolds(Share.Cores, Share); }

int DefaultTasksAtOnce() { return TasksAtOnce(CurrentMachineShare()); }
