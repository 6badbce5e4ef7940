#pragma once
// A program of ours run as a child process, to act on it at a moment of its run (a signal once
// it has reported progress) and to see how it ended: exit code or signal, standard output and
// error.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Sanitized.h"

struct TChildOptions {
  std::vector<std::string> Environment;  // NAME=VALUE set in the child besides the inherited
  bool CloseStandardStreams = false;     // start with descriptors 0, 1 and 2 closed
  bool StdoutReaderGone = false;         // standard output is a pipe whose reader has gone
  std::string ShellPrefix;               // run through sh -c "PREFIX; exec PROGRAM ARGS"
};

// A shell prefix that limits the child's address space to KiloBytes. The sanitizers reserve
// terabytes of shadow memory at start, so a sanitizer build's child could not start at all
// under the limit: there it sets none, and the case checks only what does not depend on it.
inline std::string AddressSpaceLimit(long KiloBytes) {
  return SanitizedBuild ? ":" : "ulimit -v " + std::to_string(KiloBytes);
}

class TChildProcess {
 public:
  TChildProcess(const std::string& Program, const std::vector<std::string>& Args,
                const TChildOptions& Options = {});
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // Reads standard error until a progress figure of at least Percent shows (false: it ended
  // before).
  bool WaitForPercent(int Percent);
  // Reads standard error until Text shows (false: it ended before).
  bool WaitForText(const std::string& Text);
  void Signal(int Number);
  // Waits for the end. Exit code, or 128 + the signal that ended it.
  int Wait();
  bool EndedBySignal() const { return FBySignal; }

  std::string Out;  // after Wait
  std::string Err;  // as far as read

 private:
  bool ReadErrUntil(const std::function<bool(const std::string&)>& Seen);
  pid_t FPid = -1;
  int FErr = -1;
  std::string FOutFile;
  bool FBySignal = false;
};

// True when ffmpeg decodes File whole without one error (-xerror).
bool DecodesCleanly(const std::string& File);
