#pragma once
// One task's conversion: demux, decode, filter (trim, crop, scale, aspect, rate, volume,
// resampling, the task's own filters), the frame hooks, encode and mux, from start to trailer.
// Runs on the task's thread; internal to the converter.

#include <functional>
#include <memory>
#include <string>

#include "engine/FFHooks.h"
#include "engine/FFOutputPlan.h"
#include "engine/FFRaii.h"

struct TTranscodeEnv {
  int TaskIndex = -1;
  int Threads = 0;                       // encoder and filter threads; 0 lets FFmpeg choose
  int DecoderThreads = 0;                // decoder threads; 0 lets FFmpeg choose
  int64_t InputStartOffset = UnsetTime;  // -ss before the input, microseconds
  std::function<bool()> StopRequested;
  std::function<void()> WaitWhilePaused;
  std::function<void(int64_t)> Progress;  // microseconds of output written so far
  // Calls the handler (serialised by the caller); false when it failed, so the picture stays.
  std::function<bool(TVideoHookInfo&, bool Output)> VideoHook;
  // Whether a handler is bound at all: without one no picture is converted for it.
  std::function<bool(bool Output)> HasVideoHook;
  std::function<void(const TAudioHookInfo&)> AudioHook;
};

class TTranscoder {
 public:
  // Input: the task's open input, with the streams chosen (-1: none). Output: the muxer context
  // with its file already open.
  TTranscoder(AVFormatContext* Input, int VideoIndex, int AudioIndex, const TOutputPlan& Plan,
              AVFormatContext* Output, TTranscodeEnv Env);
  ~TTranscoder();
  // Converts to the end, a stop or an error; false with Error.
  bool Run(std::string& Error);
  // True when Run ended because a stop was requested.
  bool Stopped() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};
