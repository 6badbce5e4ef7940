/*
 * Starts a program with fork and exec, follows its standard error through a pipe and reports how
 * it ended. Standard output goes to a temporary file instead, so a child that prints a lot there
 * never blocks while only the pipe is being read. The waiting calls append what they read to Err
 * and search all of it, so text that came earlier still counts. Wait drains the pipe, reaps the
 * child and only then fills Out; the destructor calls it if the test did not.
 */
#include "support_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "support_fixtures.h"

namespace {
// Looks at the digits directly before each percent sign, so with Percent 10 the text "9% 12%"
// passes on its second figure. A sign with no digit before it is skipped.
bool ReachedPercent(const std::string& Text, int Percent) {
  for (size_t At = Text.find('%'); At != std::string::npos; At = Text.find('%', At + 1)) {
    size_t Begin = At;
    while (Begin > 0 && std::isdigit(static_cast<unsigned char>(Text[Begin - 1]))) --Begin;
    if (Begin < At && std::stoi(Text.substr(Begin, At - Begin)) >= Percent) return true;
  }
  return false;
}

[[noreturn]] void ExecChild(const std::string& Program, const std::vector<std::string>& Args,
                            const TChildOptions& O) {
  for (const std::string& E : O.Environment) putenv(const_cast<char*>(E.c_str()));
  // The program must meet these at their default action, whatever this test process does.
  signal(SIGPIPE, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
  std::vector<std::string> Words;
  // The exec makes the program take over the shell's process, so FPid is the program's own and
  // Signal reaches it, not a shell around it.
  if (!O.ShellPrefix.empty()) {
    std::string Line = O.ShellPrefix + "; exec " + ShellQuote(Program);
    for (const std::string& A : Args) Line += " " + ShellQuote(A);
    Words = {"/bin/sh", "-c", Line};
  } else {
    Words = {Program};
    Words.insert(Words.end(), Args.begin(), Args.end());
  }
  std::vector<char*> Argv;
  for (std::string& W : Words) Argv.push_back(W.data());
  Argv.push_back(nullptr);
  if (O.CloseStandardStreams) {
    close(0);
    close(1);
    close(2);
  }
  execv(Argv[0], Argv.data());
  _exit(127);
}
}  // namespace

TChildProcess::TChildProcess(const std::string& Program, const std::vector<std::string>& Args,
                             const TChildOptions& Options) {
  char Template[] = "/tmp/mevrano-child-out-XXXXXX";
  const int OutFd = mkstemp(Template);
  FOutFile = Template;
  int Err[2], Gone[2];
  if (OutFd < 0 || pipe(Err) != 0 || pipe(Gone) != 0) return;
  FPid = fork();
  if (FPid == 0) {
    if (!Options.CloseStandardStreams) {
      const int Null = open("/dev/null", O_RDONLY);
      dup2(Null, 0);
      dup2(Options.StdoutReaderGone ? Gone[1] : OutFd, 1);
      dup2(Err[1], 2);
    }
    close(Gone[0]);  // nobody reads that pipe: a write to it fails with EPIPE
    close(Err[0]);
    ExecChild(Program, Args, Options);
  }
  close(OutFd);
  // The parent must give up its copy of the write end, or read would never see the end of the pipe
  // after the child has gone.
  close(Err[1]);
  close(Gone[0]);
  close(Gone[1]);
  FErr = Err[0];
}

TChildProcess::~TChildProcess() {
  if (FPid > 0) Wait();
  if (FErr >= 0) close(FErr);
  unlink(FOutFile.c_str());
}

bool TChildProcess::ReadErrUntil(const std::function<bool(const std::string&)>& Seen) {
  char Buffer[512];
  ssize_t N;
  while (!Seen(Err) && (N = read(FErr, Buffer, sizeof Buffer)) > 0) Err.append(Buffer, N);
  return Seen(Err);
}

bool TChildProcess::WaitForPercent(int Percent) {
  return ReadErrUntil([Percent](const std::string& Text) { return ReachedPercent(Text, Percent); });
}

bool TChildProcess::WaitForText(const std::string& Text) {
  return ReadErrUntil([&Text](const std::string& E) { return E.find(Text) != std::string::npos; });
}

void TChildProcess::Signal(int Number) {
  // After Wait FPid is -1, and kill with -1 would signal every process the user may reach.
  if (FPid > 0) kill(FPid, Number);
}

int TChildProcess::Wait() {
  if (FPid <= 0) return -1;
  char Buffer[512];
  ssize_t N;
  while ((N = read(FErr, Buffer, sizeof Buffer)) > 0) Err.append(Buffer, N);
  int Status = 0;
  const pid_t Got = waitpid(FPid, &Status, 0);
  FPid = -1;
  std::ifstream In(FOutFile, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  Out = S.str();
  if (Got < 0) return -1;
  FBySignal = WIFSIGNALED(Status);
  // SIGINT (2) gives 130, the same number as a program that catches it and exits with 130;
  // EndedBySignal tells the two apart.
  return FBySignal ? 128 + WTERMSIG(Status) : WEXITSTATUS(Status);
}

bool DecodesCleanly(const std::string& File) {
  const TRunResult R =
      RunCommand("ffmpeg -nostdin -v error -xerror -i " + ShellQuote(File) + " -f null -");
  return R.ExitCode == 0 && R.Err.empty();
}
