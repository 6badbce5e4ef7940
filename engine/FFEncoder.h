#pragma once
// The converter: a list of tasks (one input, one output each) run on threads of their own.
// Reports (progress, task end) reach their handlers on the UI thread through the dispatcher;
// the frame hooks run on the conversion threads, one call at a time per converter.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/FFHooks.h"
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
  // Running tasks that have come to a halt in the pause (a task halts before its next packet).
  int HeldTasks() const;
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
