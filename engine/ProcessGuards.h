#pragma once
// Process-wide set-up that the programs (the window, mevrano-cli, engine-convert) share, so that
// the ways a process is ended or starved from outside leave whole files behind.

#include <csignal>

// The signals that mean "stop every task, keep whole files": Ctrl-C, kill, a closed terminal
// and Ctrl-\ (whose default would also leave a core and a cut file).
inline constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Installs Handler for every stop signal.
void InstallStopHandler(void (*Handler)(int));

// A reader gone from a pipe (SIGPIPE) or a file-size limit (SIGXFSZ) would end the process at
// once by default; ignored, each becomes a failed write that the one writer handles.
void IgnoreWriteSignals();

// A program started with standard input, output or error closed would get its first files on
// those numbers, and progress text would land in an output. Each closed one is opened on
// /dev/null; call before anything else opens a file.
void ReopenClosedStandardStreams();

// Under an address-space limit (ulimit -v) glibc's allocator would reserve 64 MB of address space
// for each new arena, up to eight a processor, as the tasks' threads come and go, until the limit
// is met and an allocation deep inside a task fails. Under a limit a few arenas serve every
// thread; without one nothing changes. Call before any thread exists.
void BoundAllocatorArenas();
