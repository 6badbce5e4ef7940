#include "engine/FFLogger.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>

#include "engine/AliveToken.h"
#include "engine/Dispatcher.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {
// The logger in use. Reports are queued for the UI thread and may run after the logger is gone
// or replaced, so each carries a watch of the token that stands for this logger (renewed and
// revoked under the lock, together with the pointer).
std::mutex GLock;
TFFLogger* GInstance = nullptr;
// Made on first use and never destroyed, so that a logger of any lifetime finds it.
TAliveToken& InstanceToken() {
  static TAliveToken* const Token = new TAliveToken;
  return *Token;
}
std::atomic<int> GLevel{static_cast<int>(TLogLevel::llInfo)};

uint64_t CurrentThreadId() { return static_cast<uint64_t>(syscall(SYS_gettid)); }

TLogLevel FromAVLevel(int Level) {
  if (Level <= AV_LOG_QUIET) return TLogLevel::llQuiet;
  if (Level <= AV_LOG_PANIC) return TLogLevel::llPanic;
  if (Level <= AV_LOG_FATAL) return TLogLevel::llFatal;
  if (Level <= AV_LOG_ERROR) return TLogLevel::llError;
  if (Level <= AV_LOG_WARNING) return TLogLevel::llWarning;
  if (Level <= AV_LOG_INFO) return TLogLevel::llInfo;
  if (Level <= AV_LOG_VERBOSE) return TLogLevel::llVerbose;
  return TLogLevel::llDebug;
}

void Deliver(TLogLevel Level, std::string Message) {
  TAliveWatch Watch;
  {
    std::lock_guard<std::mutex> L(GLock);
    if (!GInstance) return;
    Watch = InstanceToken().Watch();
  }
  const uint64_t ThreadId = CurrentThreadId();
  GetDispatcher().Post([Watch, ThreadId, Level, Message = std::move(Message)] {
    TFFLogger* Logger;
    {
      std::lock_guard<std::mutex> L(GLock);
      if (!Watch.Alive()) return;
      Logger = GInstance;
    }
    // The logger lives on the UI thread, where this runs, so it cannot go away meanwhile.
    if (Logger->OnLog) Logger->OnLog(ThreadId, Level, Message);
  });
}

// FFmpeg hands over pieces of lines; each thread collects its pieces until the line ends. A
// buffer of its own rather than a string: glibc ends the whole program when it cannot note a
// thread-local destructor for want of memory. A longer line keeps its start.
constexpr size_t LineRoom = 4096;
thread_local char TLine[LineRoom];
thread_local size_t TLineSize = 0;
thread_local int TPrintPrefix = 1;

void AVLogCallback(void* Avcl, int AVLevel, const char* Format, va_list Args) {
  const TLogLevel Level = FromAVLevel(AVLevel);
  if (static_cast<int>(Level) > GLevel.load() || Level == TLogLevel::llQuiet) return;
  char Buf[1024];
  va_list Copy;
  va_copy(Copy, Args);
  av_log_format_line2(Avcl, AVLevel, Format, Copy, Buf, sizeof(Buf), &TPrintPrefix);
  va_end(Copy);
  const size_t Piece = std::min(strlen(Buf), LineRoom - TLineSize);
  memcpy(TLine + TLineSize, Buf, Piece);
  TLineSize += Piece;
  const size_t Length = strlen(Buf);
  if (Length == 0 || Buf[Length - 1] != '\n') return;
  size_t Size = TLineSize;
  TLineSize = 0;
  while (Size > 0 && (TLine[Size - 1] == '\n' || TLine[Size - 1] == '\r')) --Size;
  if (Size == 0) return;
  // Called from C: without memory for the line, the line is lost, not the program.
  try {
    Deliver(Level, std::string(TLine, Size));
  } catch (const std::bad_alloc&) {
  }
}
}  // namespace

TFFLogger::TFFLogger() {
  std::lock_guard<std::mutex> L(GLock);
  if (GInstance) throw std::logic_error("Allow creating only one instance of TFFLogger.");
  GInstance = this;
  InstanceToken().Renew();
  av_log_set_callback(AVLogCallback);
}

TFFLogger::~TFFLogger() {
  std::lock_guard<std::mutex> L(GLock);
  if (GInstance != this) return;
  av_log_set_callback(av_log_default_callback);
  GInstance = nullptr;
  InstanceToken().Revoke();
}

void TFFLogger::SetLevel(TLogLevel Level) { GLevel.store(static_cast<int>(Level)); }

TLogLevel TFFLogger::Level() const { return static_cast<TLogLevel>(GLevel.load()); }

void EngineLog(TLogLevel Level, const std::string& Message) {
  if (Level == TLogLevel::llQuiet || static_cast<int>(Level) > GLevel.load()) return;
  Deliver(Level, Message);
}
