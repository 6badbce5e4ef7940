#pragma once
// The logger: FFmpeg's own messages and the engine's, up to Level, handed to OnLog on the UI
// thread with the number of the thread that logged. One instance per program.

#include <cstdint>
#include <functional>
#include <string>

enum class TLogLevel { llQuiet, llPanic, llFatal, llError, llWarning, llInfo, llVerbose, llDebug };

class TFFLogger {
 public:
  // Throws std::logic_error("Allow creating only one instance of TFFLogger.") for a second one.
  TFFLogger();
  ~TFFLogger();
  TFFLogger(const TFFLogger&) = delete;
  TFFLogger& operator=(const TFFLogger&) = delete;

  void SetLevel(TLogLevel Level);
  TLogLevel Level() const;

  // ThreadId: the kernel's number of the thread that logged.
  std::function<void(uint64_t ThreadId, TLogLevel Level, const std::string& Message)> OnLog;
};

// Engine parts log through this; it reaches the logger when one exists and Level is within its
// level. Safe from any thread.
void EngineLog(TLogLevel Level, const std::string& Message);
