#pragma once
// One task's conversion: demux, decode, filter (trim, crop, scale, aspect, rate, volume,
// resampling, the task's own filters), the frame hooks, encode and mux, from start to trailer.
// Runs on the task's thread and two of its own (encoding and muxing; the sound's encoding);
// internal to the converter.

#include <functional>
#include <memory>
#include <string>

#include "engine/FFHooks.h"
#include "engine/FFOutputPlan.h"
#include "engine/FFRaii.h"

// Whether sound is encoded on a lane of its own: yes, unless MEVRANO_SOUND_LANE=0 (comparisons
// with the two-stage path, which makes the same bytes).
bool SoundLaneByDefault();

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
  // Called on the thread that encodes the sound (the sound lane's, when there is one).
  std::function<void(const TAudioHookInfo&)> AudioHook;
  // Sound is encoded on a thread of its own, and only its packets reach the muxing stage, when
  // a picture is encoded too.
  bool SoundLane = SoundLaneByDefault();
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
