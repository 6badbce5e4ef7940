/*
 * Carries a process signal into the event loop over a socket pair: the handler writes the signal
 * number as one byte, the notifier wakes on the other end, and Drain emits ExitRequested per byte.
 * The pair is file-level because a signal handler gets no object pointer.
 */
#include "app/UnitExitSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {
int GPipe[2] = {-1, -1};  // [0] read on the UI thread, [1] written by the handler

constexpr int ExitSignals[] = {SIGTERM, SIGHUP, SIGINT};

void OnExitSignal(int Signal) {
  // write may change errno under the code this handler interrupted, so the old value is put back.
  const int Saved = errno;
  const unsigned char Byte = static_cast<unsigned char>(Signal);
  [[maybe_unused]] const ssize_t Ignored = write(GPipe[1], &Byte, 1);
  errno = Saved;
}

void SetHandler(void (*Handler)(int)) {
  struct sigaction Action {};
  Action.sa_handler = Handler;
  sigemptyset(&Action.sa_mask);
  Action.sa_flags = SA_RESTART;
  for (int Signal : ExitSignals) sigaction(Signal, &Action, nullptr);
}
}  // namespace

TExitSignals::TExitSignals(QObject* Parent) : QObject(Parent) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, GPipe) != 0) return;
  FNotifier = new QSocketNotifier(GPipe[0], QSocketNotifier::Read, this);
  connect(FNotifier, &QSocketNotifier::activated, this, &TExitSignals::Drain);
  SetHandler(OnExitSignal);
}

TExitSignals::~TExitSignals() {
  if (!FNotifier) return;
  // Default handling comes back first, so that OnExitSignal is not left writing to closed
  // descriptors.
  SetHandler(SIG_DFL);
  delete FNotifier;
  close(GPipe[0]);
  close(GPipe[1]);
  GPipe[0] = GPipe[1] = -1;
}

void TExitSignals::Drain() {
  unsigned char Bytes[16];
  ssize_t Got;
  while ((Got = read(GPipe[0], Bytes, sizeof Bytes)) > 0)
    for (ssize_t I = 0; I < Got; ++I) emit ExitRequested(Bytes[I]);
}
