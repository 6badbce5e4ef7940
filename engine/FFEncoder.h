#pragma once
// The converter: a list of tasks (one input, one output each) run on threads of their own.
// Reports (progress, task end) reach their handlers on the UI thread through the dispatcher;
// the frame hooks run on the conversion threads, one call at a time per converter.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Bitmap24.h"
#include "engine/FFOptions.h"

struct TProgressInfo {
  int TaskIndex = -1;
  int64_t CurrentDuration = 0;  // microseconds converted so far
  int64_t TotalDuration = 0;    // microseconds; 0 or less when unknown
};

struct TTerminateInfo {
  int TaskIndex = -1;  // -1: every task of the run has ended
  bool Finished = false;
  bool Failed = false;
  std::string ErrorText;
};

// A rectangle of a hook picture: columns Left..Right-1, rows Top..Bottom-1.
struct THookRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

struct TVideoHookInfo {
  int TaskIndex = -1;
  // The picture at the frame size of the stage (input: decoded size; output: encoded size).
  // The same bitmap object serves every picture of a task.
  TBitmap24* Bitmap = nullptr;
  int FrameNumber = 0;    // 1 for the first picture, counting up by one
  int64_t FramePTS = 0;   // microseconds
  bool Update = true;     // in and out: true on return copies the bitmap back into the picture
  bool StopHook = false;  // in and out: true stops further hook calls for the task
  // Out, optional: the part of the bitmap the handler changed. Copying back converts only this
  // rectangle, so the rest of the picture stays bit-identical; an empty rectangle means nothing
  // was drawn. Left unset, the whole bitmap is copied back when Update is true.
  bool HasChangedRect = false;
  THookRect ChangedRect;
  // Where the source's picture lies in the bitmap: the whole bitmap, or (output stage of a
  // letterboxed output) the part inside the black bars. Places given as shares of the picture
  // (a watermark's) are shares of this rectangle.
  THookRect Picture;
};

struct TAudioHookInfo {
  int TaskIndex = -1;
  int64_t PTS = 0;                  // microseconds
  const uint8_t* Buffer = nullptr;  // interleaved samples
  int Size = 0;                     // bytes
  int SampleRate = 0;
  int Channels = 0;
  int SampleFormat = 0;  // an AVSampleFormat (packed)
};

// SetOutputFile's refusal of a trim that starts at or after the end of a known input length.
extern const char* const StartPastEndText;

// Which streams a task copies as they are, and which it encodes (as set up; a copied stream
// whose packets turn out unfit is encoded after all, with a log line).
struct TTaskCopy {
  bool Video = false;
  bool Audio = false;
  bool EncodesVideo = false;
  bool EncodesAudio = false;
};

class TFFEncoder {
 public:
  TFFEncoder();
  ~TFFEncoder();  // stops and waits for running tasks
  TFFEncoder(const TFFEncoder&) = delete;
  TFFEncoder& operator=(const TFFEncoder&) = delete;

  // Opens FileName (UTF-8; Options.InFileName takes its place when set) and reads its streams.
  // Returns the new task's index (the lowest free position) or -1 with LastErrorText.
  int AddTask(const std::string& FileName, const TInputOptions& Options);
  // Sets up the task's output and creates its file. False with LastErrorText. When the task
  // ends, a failed task's file is removed, and a stopped one's unless it reads back as media.
  bool SetOutputFile(int TaskIndex, const std::string& FileName, const TOutputOptions& Options);
  bool RemoveTask(int TaskIndex);
  // The streams the task's output copies; nothing for an unknown task or one without output.
  TTaskCopy CopiedStreams(int TaskIndex) const;

  // Runs the tasks in index order, at most MaxConcurrent at once (<= 0: as many as the machine
  // allows, DefaultTasksAtOnce).
  bool Start(int MaxConcurrent);
  void Pause();
  void Resume();
  bool Paused() const;
  // Starts no further task and tells the running ones to end; their end reports follow as
  // events. With Wait, returns once every task thread has ended, delivering no report meanwhile
  // (the reports stay queued).
  void Stop(bool Wait);
  // Forgets all tasks and ends the run state. False while a run has not ended.
  bool ClearTasks();
  // True from Start until ClearTasks.
  bool Working() const;
  int TaskCount() const;

  std::string LastErrorText() const;

  // Codec threads of each task; 0 shares the machine among the tasks running at once.
  int ThreadsPerTask = 0;
  int ProgressInterval = 500;  // milliseconds between progress reports of a task
  // An output file is made anew, so SetOutputFile refuses a name already in use ("already
  // exists"); true replaces such a file, as the ffmpeg command line's -y does.
  bool OverwriteOutputs = false;

  std::function<void(const TProgressInfo&)> OnProgress;
  std::function<void(const TTerminateInfo&)> OnTerminate;
  std::function<void(TVideoHookInfo&)> OnVideoInputHook;
  std::function<void(TVideoHookInfo&)> OnVideoOutputHook;
  std::function<void(const TAudioHookInfo&)> OnAudioHook;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};
