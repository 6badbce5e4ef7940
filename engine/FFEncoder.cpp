#include "engine/FFEncoder.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <new>
#include <thread>
#include <vector>

#include "engine/AliveToken.h"
#include "engine/Dispatcher.h"
#include "engine/FFDecoder.h"
#include "engine/FFInputPolicy.h"
#include "engine/FFLogger.h"
#include "engine/FFOutputFile.h"
#include "engine/FFEncoderLimits.h"
#include "engine/FFOutputPlan.h"
#include "engine/FFRaii.h"
#include "engine/FFSoundTracks.h"
#include "engine/FFStreamFacts.h"
#include "engine/FFStreams.h"
#include "engine/FFTranscoder.h"
#include "engine/MediaLibraries.h"
#include "engine/TaskBudget.h"
#include "engine/WorkerThreads.h"

const char* const StartPastEndText = "The start time is at or after the end of the input.";

namespace {
bool SameFile(const std::string& A, const std::string& B) {
  struct stat Sa, Sb;
  return stat(A.c_str(), &Sa) == 0 && stat(B.c_str(), &Sb) == 0 && Sa.st_dev == Sb.st_dev &&
         Sa.st_ino == Sb.st_ino;
}

struct TTask {
  int Index = -1;
  std::string InputName;
  TInputOptions In;
  TAVInputContextPtr Input;
  int VideoIndex = -1;
  int AudioIndex = -1;
  TInputFacts Facts;
  bool OutputSet = false;
  TOutputPlan Plan;
  std::unique_ptr<TOutputFile> File;  // made by SetOutputFile; outlives Output
  TAVOutputContextPtr Output;         // writes to File (AVFMT_NOFILE muxers: to files of their own)
  int64_t TotalDuration = 0;
  std::thread Thread;
};

// Closes a task's output and deletes the file when nothing was written to it, or with Remove.
void CloseOutput(TTask& T, bool Remove = false) {
  const bool WasOpen = T.Output || T.File;
  T.Output.reset();
  if (T.File) {
    T.File->Close(Remove);
    T.File.reset();
    return;
  }
  if (!WasOpen) return;
  // A muxer that wrote files of its own. Only a plain file can be an empty output; a pipe or a
  // device (/dev/null) has no size.
  struct stat St;
  if (stat(T.Plan.FileName.c_str(), &St) == 0 && S_ISREG(St.st_mode) && (Remove || St.st_size == 0))
    unlink(T.Plan.FileName.c_str());
}

// Only whole outputs remain: a failed task's file goes; a stopped task's file (the converter
// wrote its trailer) stays when it reads back as media, with pictures when it was to have them
// (stopped before the encoder gave its first picture, a video file would hold only sound).
// Fits the small-string buffer: setting it allocates nothing.
const char* const OutOfMemoryText = "out of memory";

// Runs Step until it gets the memory it needs: what a task must still do once it has ended
// (remove its file, report its end) is never left undone for want of memory, which comes back
// as the other tasks end.
template <class TStep>
void WhileOutOfMemory(TStep&& Step) {
  for (;;) {
    try {
      Step();
      return;
    } catch (const std::bad_alloc&) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void SettleOutput(TTask& T, const TTerminateInfo& Info) {
  bool Remove = Info.Failed;
  if (!Info.Finished && !Info.Failed && T.Output) {
    if (T.File) T.File->Flush();
    TFFDecoder Back;
    Remove = !Back.LoadFile(T.Plan.FileName) || (T.Plan.Video && Back.VideoStreamCount() == 0);
  }
  CloseOutput(T, Remove);
}

// A trim that starts at or after the input's end would make a file without a stream; it is
// refused before any file is made. Only a known length counts.
bool StartsPastTheEnd(const TTask& T, const TOutputPlan& Plan) {
  const int64_t Length = T.Input->duration;
  if (Length == AV_NOPTS_VALUE || Length <= 0) return false;
  int64_t Start = 0;
  if (T.In.StartOffset != UnsetTime && T.In.StartOffset > 0) Start += T.In.StartOffset;
  if (Plan.StartOffset != UnsetTime && Plan.StartOffset > 0) Start += Plan.StartOffset;
  return Start > 0 && Start >= Length;
}

// What the output plan needs to know of the chosen streams.
void ReadInputFacts(TTask& T) {
  const AVFormatContext* Raw = T.Input.get();
  if (T.VideoIndex >= 0) {
    AVStream* St = Raw->streams[T.VideoIndex];
    T.Facts.HasVideo = true;
    T.Facts.Width = St->codecpar->width;
    T.Facts.Height = St->codecpar->height;
    ReadPictureFacts(St, T.Facts);  // the upright size, the field order
    T.Facts.FrameRate = av_guess_frame_rate(const_cast<AVFormatContext*>(Raw), St, nullptr);
    // Single pictures come through FFmpeg's image readers ("png_pipe", "image2", ...).
    const std::string Reader = Raw->iformat->name;
    T.Facts.SinglePicture =
        Reader == "image2" ||
        (Reader.size() > 5 && Reader.compare(Reader.size() - 5, 5, "_pipe") == 0);
  }
  if (T.AudioIndex >= 0) {
    const AVCodecParameters* P = Raw->streams[T.AudioIndex]->codecpar;
    T.Facts.HasAudio = true;
    T.Facts.SampleRate = P->sample_rate;
    T.Facts.Channels = P->ch_layout.nb_channels;
  }
}
// Whether the stream Index of the task's input goes into its output as it is; when it was to be
// copied and cannot be, one log line says why it is encoded instead.
bool CopyFits(const TTask& T, int Index, const std::string& OutName, const char* Kind) {
  const AVCodecParameters* P = T.Input->streams[Index]->codecpar;
  const std::string Codec = avcodec_get_name(P->codec_id);
  if (ContainerTakesCopy(OutName, Codec, P->extradata_size > 0)) return true;
  EngineLog(TLogLevel::llWarning, "Task " + std::to_string(T.Index) + ": the " + Kind +
                                      " stream (" + Codec + ") cannot be copied into '" + OutName +
                                      "'; it is encoded instead.");
  return false;
}

void ChooseCopiedStreams(const TTask& T, const TOutputOptions& O, TOutputPlan& Plan) {
  // Copied packets are taken whole from the start to the end: a trim needs encoding.
  if (Plan.StartOffset != UnsetTime || Plan.RecordingTime != UnsetTime ||
      T.In.StartOffset != UnsetTime) {
    Plan.VideoCopy = Plan.AudioCopy = false;
    return;
  }
  Plan.VideoCopy = O.VideoCopy && Plan.Video && T.VideoIndex >= 0 &&
                   CopyFits(T, T.VideoIndex, Plan.FileName, "video");
  Plan.AudioCopy = O.AudioCopy && Plan.Audio && T.AudioIndex >= 0 &&
                   CopyFits(T, T.AudioIndex, Plan.FileName, "audio");
}
}  // namespace

struct TFFEncoder::TImpl {
  TFFEncoder* Owner = nullptr;
  mutable std::mutex Lock;
  std::condition_variable Changed;
  std::vector<std::unique_ptr<TTask>> Tasks;  // by index; null: a free position
  std::string LastError;
  bool Working = false;  // from Start until ClearTasks
  bool RunEnded = true;  // every task thread of the run has ended
  // Threads of tasks that have ended, past their last use of Lock; joined at the next task's end.
  std::vector<std::thread> Ended;
  bool PausedFlag = false;
  int Held = 0;  // task threads waiting in the pause
  std::atomic<bool> StopFlag{false};
  int Concurrency = 1;
  int Running = 0;
  std::vector<int> Pending;
  std::mutex HookLock;  // one hook call at a time per converter
  // Reports queued for the UI thread may run after the converter is gone.
  TAliveToken Alive;

  bool Refuse(const char* Operation) {
    LastError = std::string("Cannot ") + Operation + " while working.";
    return false;
  }

  TTask* TaskAt(int Index) {
    if (Index < 0 || Index >= static_cast<int>(Tasks.size()) || !Tasks[Index]) {
      LastError = "Invalid task index " + std::to_string(Index) + ".";
      return nullptr;
    }
    return Tasks[Index].get();
  }

  // Threads of each task when several run at once: a fair part of what FFmpeg would give one
  // task alone (encoders: one and a half per core, decoders: one per core), so that the tasks
  // share the machine instead of each taking all of it. One task gets FFmpeg's own choice.
  int EncoderShare() const {
    if (Owner->ThreadsPerTask > 0) return Owner->ThreadsPerTask;
    if (Concurrency <= 1) return 0;
    return std::max(1, (Cores() * 3 + 2 * Concurrency - 1) / (2 * Concurrency));
  }
  int DecoderShare() const {
    if (Owner->ThreadsPerTask > 0) return Owner->ThreadsPerTask;
    if (Concurrency <= 1) return 0;
    return std::max(1, Cores() / Concurrency);
  }
  static int Cores() { return UsableCores(); }
  // The sound lane pays when a task has more than one processor to itself: with as many tasks
  // as processors every one is busy anyway, and the lane's thread only costs memory (about
  // 5 MB a task, its stack and allocator arena). A task alone always has it.
  bool SpareProcessorForSound() const { return Concurrency <= 1 || Cores() > Concurrency; }

  void PostTerminate(const TTerminateInfo& Info, bool Last) {
    const TAliveWatch Watch = Alive.Watch();
    TFFEncoder* E = Owner;
    GetDispatcher().Post(Watch.Guard([Watch, E, Info, Last] {
      if (E->OnTerminate) E->OnTerminate(Info);
      // The end-of-run report follows only once the last task's handler has returned.
      if (Last && Watch.Alive())
        GetDispatcher().Post(Watch.Guard([E] {
          TTerminateInfo End;
          End.TaskIndex = -1;
          End.Finished = true;
          if (E->OnTerminate) E->OnTerminate(End);
        }));
    }));
  }

  // With Lock held. A task whose thread cannot be made (no memory for its stack) waits for a
  // running one to end and give its memory back; with none running, it fails.
  void LaunchMore() {
    while (Running < Concurrency && !Pending.empty() && !StopFlag) {
      const int Index = Pending.front();
      Pending.erase(Pending.begin());
      ++Running;
      if (StartTaskThread(Index)) continue;
      --Running;
      if (Running > 0) {
        Pending.insert(Pending.begin(), Index);
        return;
      }
      FailUnstarted(Index);
    }
  }

  bool StartTaskThread(int Index) {
    try {
      Tasks[Index]->Thread = std::thread([this, Index] {
        YieldToInteractiveWork();
        RunTask(Index);
      });
      return true;
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
  }

  // With Lock held: the task ends as if it had run out of memory on its own thread.
  void FailUnstarted(int Index) {
    TTask& T = *Tasks[Index];
    TTerminateInfo Info;
    Info.TaskIndex = T.Index;
    Info.Failed = true;
    Info.ErrorText = OutOfMemoryText;
    WhileOutOfMemory([&] { SettleOutput(T, Info); });
    T.Input.reset();
    const bool Last = Running == 0 && Pending.empty();
    if (Last) RunEnded = true;
    Changed.notify_all();
    WhileOutOfMemory([&] { PostTerminate(Info, Last); });
  }

  bool CallVideoHook(TVideoHookInfo& Info, bool Output) {
    std::lock_guard<std::mutex> L(HookLock);
    const auto& Handler = Output ? Owner->OnVideoOutputHook : Owner->OnVideoInputHook;
    if (!Handler) return false;
    try {
      Handler(Info);
      return true;
    } catch (const std::exception& Ex) {
      EngineLog(TLogLevel::llError, std::string("Error occurs VideoHook event: ") + Ex.what());
    } catch (...) {
      EngineLog(TLogLevel::llError, "Error occurs VideoHook event: unknown error");
    }
    return false;
  }

  void CallAudioHook(const TAudioHookInfo& Info) {
    std::lock_guard<std::mutex> L(HookLock);
    if (!Owner->OnAudioHook) return;
    try {
      Owner->OnAudioHook(Info);
    } catch (const std::exception& Ex) {
      EngineLog(TLogLevel::llError, std::string("Error occurs AudioHook event: ") + Ex.what());
    } catch (...) {
      EngineLog(TLogLevel::llError, "Error occurs AudioHook event: unknown error");
    }
  }

  // Progress of task Index: the first at once, so that the run sees when the task began (it
  // may have waited for others), then at most once per ProgressInterval. The reporter lives on
  // the task's thread, as long as the task runs.
  std::function<void(int64_t)> ProgressReporter(int Index, int64_t Total) {
    const int Interval = Owner->ProgressInterval > 0 ? Owner->ProgressInterval : 500;
    struct TLast {
      std::optional<std::chrono::steady_clock::time_point> Report;
      int64_t Current = 0;
    };
    auto Last = std::make_shared<TLast>();
    return [Last, Interval, Index, Total, Watch = Alive.Watch(), E = Owner](int64_t Us) {
      Last->Current = std::max(Last->Current, Us);
      const auto Now = std::chrono::steady_clock::now();
      if (Last->Report && Now - *Last->Report < std::chrono::milliseconds(Interval)) return;
      Last->Report = Now;
      TProgressInfo P{Index, Last->Current, Total};
      GetDispatcher().Post(Watch.Guard([E, P] {
        if (E->OnProgress) E->OnProgress(P);
      }));
    };
  }

  // What the transcoder of task T calls back into: stop, pause, progress and the hooks.
  TTranscodeEnv TaskEnv(const TTask& T) {
    TTranscodeEnv Env;
    Env.TaskIndex = T.Index;
    {
      std::lock_guard<std::mutex> L(Lock);
      Env.Threads = EncoderShare();
      Env.DecoderThreads = DecoderShare();
      Env.SoundLane = Env.SoundLane && SpareProcessorForSound();
    }
    Env.InputStartOffset = T.In.StartOffset;
    Env.StopRequested = [this] { return StopFlag.load(); };
    Env.WaitWhilePaused = [this] {
      std::unique_lock<std::mutex> L(Lock);
      if (!PausedFlag || StopFlag) return;
      ++Held;
      Changed.wait(L, [this] { return !PausedFlag || StopFlag; });
      --Held;
    };
    Env.Progress = ProgressReporter(T.Index, T.TotalDuration);
    Env.VideoHook = [this](TVideoHookInfo& Info, bool Output) {
      return CallVideoHook(Info, Output);
    };
    Env.HasVideoHook = [this](bool Output) {
      std::lock_guard<std::mutex> L(HookLock);
      return static_cast<bool>(Output ? Owner->OnVideoOutputHook : Owner->OnVideoInputHook);
    };
    Env.AudioHook = [this](const TAudioHookInfo& Info) { CallAudioHook(Info); };
    return Env;
  }

  TTerminateInfo Convert(TTask& T) {
    TTerminateInfo Info;
    Info.TaskIndex = T.Index;
    if (!T.OutputSet) {
      Info.Failed = true;
      Info.ErrorText = "No output file was set for the task.";
      return Info;
    }
    std::string Error;
    TTranscoder X(T.Input.get(), T.VideoIndex, T.AudioIndex, T.Plan, T.Output.get(), TaskEnv(T));
    bool Ok = X.Run(Error);
    // Written whole, but to a file that is gone (its name or its folder removed meanwhile):
    // nothing of it reaches the user.
    if (Ok && !X.Stopped() && T.File && !T.File->StillNamed()) {
      Ok = false;
      Error = "The output file '" + T.Plan.FileName + "' was removed during the conversion.";
    }
    Info.Finished = Ok && !X.Stopped();
    Info.Failed = !Ok;
    Info.ErrorText = Error;
    if (!Ok) EngineLog(TLogLevel::llError, Error);
    return Info;
  }

  // Convert, where nothing thrown on the task's thread (memory running out while a picture or
  // a message is made) ends the program: the task fails and its file goes.
  TTerminateInfo ConvertGuarded(TTask& T) {
    std::string Why;
    try {
      return Convert(T);
    } catch (const std::bad_alloc&) {
      Why = OutOfMemoryText;
    } catch (const std::system_error& E) {
      // A thread of the task's own (its encoding stage) that could not be made.
      const int Code = E.code().value();
      Why = Code == EAGAIN || Code == ENOMEM ? OutOfMemoryText : std::string("internal error");
    } catch (const std::exception& E) {
      Why = std::string("internal error: ") + E.what();
    } catch (...) {
      Why = "internal error";
    }
    TTerminateInfo Info;
    Info.TaskIndex = T.Index;
    Info.Failed = true;
    Info.ErrorText = Why;
    try {
      EngineLog(TLogLevel::llError, "Task " + std::to_string(T.Index) + ": " + Why);
    } catch (const std::bad_alloc&) {
    }
    return Info;
  }

  void RunTask(int Index) {
    TTask& T = *Tasks[Index];  // tasks cannot be removed while the run lasts
    const TTerminateInfo Info = ConvertGuarded(T);
    // A failed output must go even while memory is short: the other tasks give theirs back.
    WhileOutOfMemory([&] { SettleOutput(T, Info); });
    // The input is not needed any more; closing it now frees its buffers early.
    T.Input.reset();
    // What the task freed goes back to the system now: the allocator would otherwise keep it
    // in the arenas of the task's threads, where the next task's threads may not reuse it (a
    // batch of sixteen on four processors peaks 2-8 MB lower).
    malloc_trim(0);

    std::lock_guard<std::mutex> L(Lock);
    // Joined now rather than at the run's end, so that a long batch gives each ended task's
    // stack back (200 files would otherwise keep 200 stacks of address space).
    JoinEnded();
    Ended.push_back(std::move(T.Thread));
    --Running;
    LaunchMore();
    const bool Last = Running == 0 && Pending.empty();
    if (Last) RunEnded = true;
    Changed.notify_all();
    // Posted under the lock so that reports keep the order in which tasks ended.
    WhileOutOfMemory([&] { PostTerminate(Info, Last); });
  }

  // AddTask's steps, with Lock held. False leaves the reason in LastError.
  bool OpenInput(TTask& T) {
    const std::string& Name = T.InputName;
    const AVInputFormat* Forced = nullptr;
    if (!T.In.ForceFormat.empty() && !(Forced = av_find_input_format(T.In.ForceFormat.c_str()))) {
      LastError = "Unknown input format: '" + T.In.ForceFormat + "'";
      return false;
    }
    TOptionMap Extra;
    if (!ParseExtraOptions(T.In.ExtraOptions, Extra, LastError)) return false;
    TAVDict Opts;
    for (const auto& [K, V] : Extra) Opts.Set(K, V);
    AVFormatContext* Raw = nullptr;
    int Ret = OpenInputSafely(&Raw, Name, Forced, Opts.Address());
    if (Ret < 0) {
      LastError = Name + ": " + InputErrorText(Ret);
      return false;
    }
    T.Input.reset(Raw);
    if (const AVDictionaryEntry* E = av_dict_get(Opts.Get(), "", nullptr, AV_DICT_IGNORE_SUFFIX)) {
      LastError = std::string("Unrecognized option '") + E->key + "'";
      return false;
    }
    Ret = avformat_find_stream_info(Raw, nullptr);
    if (Ret < 0) {
      LastError = Name + ": could not find stream information: " + AVErrorText(Ret);
      return false;
    }
    return true;
  }

  bool ChooseStreams(TTask& T) {
    const AVFormatContext* Ic = T.Input.get();
    TStreamWish Wish;
    if (T.In.ProgramId >= 0) {
      for (unsigned I = 0; I < Ic->nb_programs; ++I)
        if (Ic->programs[I]->id == T.In.ProgramId) Wish.Program = Ic->programs[I];
      if (!Wish.Program) {
        LastError = "Specified program id not found: " + std::to_string(T.In.ProgramId);
        return false;
      }
    }
    T.VideoIndex = ChooseStream(Ic, AVMEDIA_TYPE_VIDEO, Wish);
    T.AudioIndex = ChooseStream(Ic, AVMEDIA_TYPE_AUDIO, Wish);
    if (T.In.AudioTrack >= 0 && !ChooseSoundTrack(T)) return false;
    if (T.VideoIndex < 0 && T.AudioIndex < 0) {
      LastError = T.InputName + ": no audio or video stream found.";
      return false;
    }
    return true;
  }

  // The sound track the user chose instead of the best one; a file without it is refused, since
  // converting another track would give the user sound they did not ask for.
  bool ChooseSoundTrack(TTask& T) {
    const int Index = SoundTrackStream(T.Input.get(), T.In.AudioTrack);
    if (Index < 0) {
      const size_t Count = ReadSoundTracks(T.Input.get()).size();
      LastError = T.InputName + ": there is no sound track " + std::to_string(T.In.AudioTrack + 1) +
                  " (the file has " + std::to_string(Count) + ").";
      return false;
    }
    if (!T.Input->streams[Index]->codecpar->codec_id) {
      LastError = T.InputName + ": sound track " + std::to_string(T.In.AudioTrack + 1) +
                  " has no known codec.";
      return false;
    }
    T.AudioIndex = Index;
    return true;
  }

  // Puts the task at the lowest free position and returns it.
  int Place(std::unique_ptr<TTask> T) {
    int Index = 0;
    while (Index < static_cast<int>(Tasks.size()) && Tasks[Index]) ++Index;
    T->Index = Index;
    if (Index == static_cast<int>(Tasks.size()))
      Tasks.push_back(std::move(T));
    else
      Tasks[Index] = std::move(T);
    return Index;
  }

  // With Lock held: an ended thread only returns once it has left the lock, so this is short.
  void JoinEnded() {
    for (auto It = Ended.begin(); It != Ended.end();) {
      if (It->get_id() == std::this_thread::get_id()) {
        ++It;
        continue;
      }
      if (It->joinable()) It->join();
      It = Ended.erase(It);
    }
  }

  void JoinAll() {
    std::vector<std::thread> Threads;
    {
      std::lock_guard<std::mutex> L(Lock);
      for (auto& T : Tasks)
        if (T && T->Thread.joinable() && T->Thread.get_id() != std::this_thread::get_id())
          Threads.push_back(std::move(T->Thread));
      for (auto It = Ended.begin(); It != Ended.end();) {
        if (It->get_id() == std::this_thread::get_id()) {
          ++It;
          continue;
        }
        Threads.push_back(std::move(*It));
        It = Ended.erase(It);
      }
    }
    for (auto& Th : Threads)
      if (Th.joinable()) Th.join();
  }
};

TFFEncoder::TFFEncoder() : F(std::make_unique<TImpl>()) { F->Owner = this; }

TFFEncoder::~TFFEncoder() {
  Stop(false);
  {
    std::unique_lock<std::mutex> L(F->Lock);
    F->Changed.wait(L, [this] { return F->RunEnded; });
  }
  F->JoinAll();
  F->Alive.Revoke();
  for (auto& T : F->Tasks)
    if (T) CloseOutput(*T);
}

int TFFEncoder::AddTask(const std::string& FileName, const TInputOptions& Options) {
  std::lock_guard<std::mutex> L(F->Lock);
  if (F->Working) return F->Refuse("AddTask"), -1;
  if (!LibrariesLoaded()) {
    F->LastError = "libav not loaded.";
    return -1;
  }
  auto T = std::make_unique<TTask>();
  T->In = Options;
  T->InputName = Options.InFileName.empty() ? FileName : Options.InFileName;
  if (!F->OpenInput(*T) || !F->ChooseStreams(*T)) return -1;
  ReadInputFacts(*T);
  return F->Place(std::move(T));
}

bool TFFEncoder::SetOutputFile(int TaskIndex, const std::string& FileName,
                               const TOutputOptions& Options) {
  std::lock_guard<std::mutex> L(F->Lock);
  if (F->Working) return F->Refuse("SetOutputFile");
  TTask* T = F->TaskAt(TaskIndex);
  if (!T) return false;
  TOutputPlan Plan;
  if (!BuildOutputPlan(Options, FileName, T->Facts, Plan, F->LastError) ||
      !CheckEncoderLimits(Options, T->Facts, Plan, F->LastError))
    return false;
  if (StartsPastTheEnd(*T, Plan)) {
    F->LastError = StartPastEndText;
    return false;
  }
  ChooseCopiedStreams(*T, Options, Plan);
  if (SameFile(Plan.FileName, T->InputName)) {
    F->LastError = "The output file '" + Plan.FileName + "' is the input file.";
    return false;
  }
  AVFormatContext* Raw = nullptr;
  int Ret = avformat_alloc_output_context2(&Raw, Plan.Format, nullptr, Plan.FileName.c_str());
  if (Ret < 0 || !Raw) {
    F->LastError = "Could not create the output: " + AVErrorText(Ret);
    return false;
  }
  TAVOutputContextPtr Output(Raw);
  // The same file set again is the task's own, still empty: it goes, and is made anew.
  if (T->Output && SameFile(T->Plan.FileName, Plan.FileName)) CloseOutput(*T);
  std::unique_ptr<TOutputFile> File;
  if (!(Raw->oformat->flags & AVFMT_NOFILE)) {
    File = std::make_unique<TOutputFile>();
    Ret = File->Create(Plan.FileName, OverwriteOutputs);
    if (Ret == AVERROR(EEXIST)) {
      F->LastError = "The output file '" + Plan.FileName + "' already exists.";
      return false;
    }
    if (Ret < 0) {
      F->LastError = "Could not open output file '" + Plan.FileName + "': " + AVErrorText(Ret);
      return false;
    }
    Raw->pb = File->Io();
    Raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    // A muxer that reads its file back by name (the MP4 index moved to the front) must find
    // this file whatever the name holds: a colon would otherwise read as a protocol.
    av_free(Raw->url);
    Raw->url = av_strdup(("file:" + Plan.FileName).c_str());
  }
  CloseOutput(*T);
  T->Plan = std::move(Plan);
  T->File = std::move(File);
  T->Output = std::move(Output);
  T->OutputSet = true;
  // The length of the converted part, for the progress reports.
  if (T->Plan.RecordingTime != UnsetTime && T->Plan.RecordingTime > 0) {
    T->TotalDuration = T->Plan.RecordingTime;
  } else {
    const int64_t D = T->Input->duration;
    int64_t Total = D != AV_NOPTS_VALUE && D > 0 ? D : 0;
    if (Total > 0 && T->In.StartOffset != UnsetTime && T->In.StartOffset > 0)
      Total -= T->In.StartOffset;
    if (Total > 0 && T->Plan.StartOffset != UnsetTime && T->Plan.StartOffset > 0)
      Total -= T->Plan.StartOffset;
    T->TotalDuration = std::max<int64_t>(Total, 0);
  }
  return true;
}

TTaskCopy TFFEncoder::CopiedStreams(int TaskIndex) const {
  std::lock_guard<std::mutex> L(F->Lock);
  if (TaskIndex < 0 || TaskIndex >= static_cast<int>(F->Tasks.size()) || !F->Tasks[TaskIndex] ||
      !F->Tasks[TaskIndex]->OutputSet)
    return {};
  const TOutputPlan& P = F->Tasks[TaskIndex]->Plan;
  return {P.VideoCopy, P.AudioCopy, P.Video && !P.VideoCopy && F->Tasks[TaskIndex]->VideoIndex >= 0,
          P.Audio && !P.AudioCopy && F->Tasks[TaskIndex]->AudioIndex >= 0};
}

bool TFFEncoder::RemoveTask(int TaskIndex) {
  std::lock_guard<std::mutex> L(F->Lock);
  if (F->Working) return F->Refuse("RemoveTask");
  TTask* T = F->TaskAt(TaskIndex);
  if (!T) return false;
  CloseOutput(*T);
  F->Tasks[TaskIndex].reset();
  return true;
}

bool TFFEncoder::Start(int MaxConcurrent) {
  std::lock_guard<std::mutex> L(F->Lock);
  if (F->Working) return F->Refuse("Start");
  F->Pending.clear();
  for (auto& T : F->Tasks)
    if (T) F->Pending.push_back(T->Index);
  if (F->Pending.empty()) {
    F->LastError = "No task to start.";
    return false;
  }
  const int Count = static_cast<int>(F->Pending.size());
  // Unnamed, the machine decides: more tasks at once than the processors and the memory allow
  // only crowd each other (and could run the memory out); the rest wait their turn.
  const int AtOnce = MaxConcurrent > 0 ? MaxConcurrent : DefaultTasksAtOnce();
  F->Concurrency = std::min(AtOnce, Count);
  F->Working = true;
  F->RunEnded = false;
  F->PausedFlag = false;
  F->StopFlag = false;
  F->Running = 0;
  F->LaunchMore();
  return true;
}

void TFFEncoder::Pause() {
  std::lock_guard<std::mutex> L(F->Lock);
  if (F->Working && !F->RunEnded) F->PausedFlag = true;
}

void TFFEncoder::Resume() {
  {
    std::lock_guard<std::mutex> L(F->Lock);
    F->PausedFlag = false;
  }
  F->Changed.notify_all();
}

bool TFFEncoder::Paused() const {
  std::lock_guard<std::mutex> L(F->Lock);
  return F->PausedFlag;
}

int TFFEncoder::HeldTasks() const {
  std::lock_guard<std::mutex> L(F->Lock);
  return F->Held;
}

void TFFEncoder::Stop(bool Wait) {
  {
    std::lock_guard<std::mutex> L(F->Lock);
    if (!F->Working || F->RunEnded) return;
    F->StopFlag = true;
    F->PausedFlag = false;  // a paused task must run on to notice the stop
    // Tasks that never started end here, each with its report.
    for (int Index : F->Pending) {
      TTerminateInfo Info;
      Info.TaskIndex = Index;
      Info.ErrorText = "Stopped before it started.";
      CloseOutput(*F->Tasks[Index]);
      F->PostTerminate(Info, false);
    }
    F->Pending.clear();
  }
  F->Changed.notify_all();
  if (!Wait) return;
  // No report is delivered meanwhile: a caller that waits is done with the run (it is going
  // away); one that wants the end as an event stops without waiting.
  {
    std::unique_lock<std::mutex> L(F->Lock);
    F->Changed.wait(L, [this] { return F->RunEnded; });
  }
  F->JoinAll();
}

bool TFFEncoder::ClearTasks() {
  {
    std::lock_guard<std::mutex> L(F->Lock);
    if (F->Working && !F->RunEnded) {
      F->LastError = "Cannot ClearTasks while working.";
      return false;
    }
  }
  F->JoinAll();
  std::lock_guard<std::mutex> L(F->Lock);
  for (auto& T : F->Tasks)
    if (T) CloseOutput(*T);
  F->Tasks.clear();
  F->Pending.clear();
  F->Working = false;
  F->PausedFlag = false;
  F->StopFlag = false;
  return true;
}

bool TFFEncoder::Working() const {
  std::lock_guard<std::mutex> L(F->Lock);
  return F->Working;
}

int TFFEncoder::TaskCount() const {
  std::lock_guard<std::mutex> L(F->Lock);
  return static_cast<int>(
      std::count_if(F->Tasks.begin(), F->Tasks.end(), [](const auto& T) { return T != nullptr; }));
}

std::string TFFEncoder::LastErrorText() const {
  std::lock_guard<std::mutex> L(F->Lock);
  return F->LastError;
}
