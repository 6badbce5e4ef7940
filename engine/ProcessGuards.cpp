/*
 * Sets process-wide signal actions, standard descriptors and an allocator limit through system
 * calls whose failures are passed over, leaving that setting as it was.
 */
#include "engine/ProcessGuards.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

void InstallStopHandler(void (*Handler)(int)) {
  struct sigaction Action {};
  Action.sa_handler = Handler;
  sigemptyset(&Action.sa_mask);
  // Slow system calls such as a blocking read resume after Handler returns instead of failing with
  // EINTR.
  Action.sa_flags = SA_RESTART;
  for (int Signal : StopSignals) sigaction(Signal, &Action, nullptr);
}

void IgnoreWriteSignals() {
  struct sigaction Action {};
  Action.sa_handler = SIG_IGN;
  sigemptyset(&Action.sa_mask);
  sigaction(SIGPIPE, &Action, nullptr);
  sigaction(SIGXFSZ, &Action, nullptr);
}

void ReopenClosedStandardStreams() {
  for (int Fd = STDIN_FILENO; Fd <= STDERR_FILENO; ++Fd) {
    if (fcntl(Fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free number, which is Fd itself since the lower ones are open.
    const int Opened = open("/dev/null", Fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    // If the open for 0 failed, the one for 1 may land on 0 and is moved up.
    if (Opened >= 0 && Opened != Fd) {
      dup2(Opened, Fd);
      close(Opened);
    }
  }
}

void BoundAllocatorArenas() {
  struct rlimit Limit {};
  if (getrlimit(RLIMIT_AS, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY) return;
  mallopt(M_ARENA_MAX, 4);
}
