#include "engine/WorkerThreads.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

int UsableCores() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  if (sched_getaffinity(0, sizeof(Set), &Set) == 0) return std::max(1, CPU_COUNT(&Set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void YieldToInteractiveWork() {
  // On Linux the nice value belongs to the thread: PRIO_PROCESS with the thread's id changes
  // only this thread (and those it creates afterwards). A failure leaves the priority as it is.
  constexpr int WorkerNice = 5;
  const int Tid = static_cast<int>(gettid());
  const int Now = getpriority(PRIO_PROCESS, Tid);
  if (Now < WorkerNice) setpriority(PRIO_PROCESS, Tid, WorkerNice);
}
