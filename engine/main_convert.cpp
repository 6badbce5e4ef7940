// engine-convert: runs one conversion task with FFmpeg-style options.
//   engine-convert [input options] -i IN [output options] OUT
// Bit rates in bit/s, with FFmpeg's suffixes (768k, 4M), times in seconds (or hh:mm:ss.xxx).
// Prints progress and the converter's log lines; exits 0 when the task finished, otherwise 1 with
// the converter's error text, and 2 for options it cannot take. An existing output is refused
// unless -y is given, as with the ffmpeg command line.

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Dispatcher.h"
#include "engine/FFEncoder.h"
#include "engine/FFLogger.h"
#include "engine/MediaLibraries.h"
#include "engine/ProcessGuards.h"

extern "C" {
#include <libavutil/eval.h>
#include <libavutil/parseutils.h>
}

namespace {
std::atomic<bool> GInterrupted{false};

void OnSignal(int) { GInterrupted = true; }

// Options the driver cannot take: the message is printed and the driver exits with 2.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TDriverArgs {
  TInputOptions In;
  TOutputOptions Out;
  std::string InputName, OutputName, Hook, ExtraIn, ExtraOut;
  int Threads = 0;
  int Repeat = 1;
  bool Overwrite = false;
  TLogLevel Level = TLogLevel::llInfo;
  bool SeenInput = false;  // options before -i are the input's, those after it the output's
};

// The command line, one option at a time; the option's argument follows it.
class TArgReader {
 public:
  explicit TArgReader(std::vector<std::string> Args) : FArgs(std::move(Args)) {}
  bool AtEnd() const { return FNext >= FArgs.size(); }
  const std::string& NextOption() {
    FOption = FArgs[FNext++];
    return FOption;
  }
  std::string Text() {
    if (AtEnd()) throw TUsageError("Missing argument for option '" + FOption + "'");
    return FArgs[FNext++];
  }
  int32_t Int() { return static_cast<int32_t>(strtol(Text().c_str(), nullptr, 10)); }
  // A number as the ffmpeg command line reads it: SI suffixes (k, M, G), "i" for powers of 1024,
  // "B" for bytes; a plain number stays as it is.
  int32_t Number() {
    const std::string V = Text();
    char* End = nullptr;
    const double D = av_strtod(V.c_str(), &End);
    if (V.empty() || *End || !(D >= INT32_MIN && D <= INT32_MAX))
      throw TUsageError("Invalid number for " + FOption + ": " + V);
    return static_cast<int32_t>(D);
  }
  float Seconds() { return strtof(Text().c_str(), nullptr); }
  int64_t Time() {
    const std::string V = Text();
    int64_t Us = 0;
    if (av_parse_time(&Us, V.c_str(), 1) < 0)
      throw TUsageError("Invalid duration specification for " + FOption + ": " + V);
    return Us;
  }

 private:
  std::vector<std::string> FArgs;
  size_t FNext = 0;
  std::string FOption;
};

using THandler = std::function<void(TDriverArgs&, TArgReader&)>;

// A record field takes the option's argument in the field's own type: a flag sets a bool, a
// 64-bit field is a time.
template <class T>
void Store(T& Field, TArgReader& R) {
  if constexpr (std::is_same_v<T, bool>)
    Field = true;
  else if constexpr (std::is_same_v<T, std::string>)
    Field = R.Text();
  else if constexpr (std::is_same_v<T, float>)
    Field = R.Seconds();
  else if constexpr (std::is_same_v<T, int64_t>)
    Field = R.Time();
  else
    Field = R.Int();
}

template <class T>
THandler In(T TInputOptions::*Field) {
  return [Field](TDriverArgs& A, TArgReader& R) { Store(A.In.*Field, R); };
}
template <class T>
THandler Out(T TOutputOptions::*Field) {
  return [Field](TDriverArgs& A, TArgReader& R) { Store(A.Out.*Field, R); };
}
// A bit rate or a buffer size: a number with FFmpeg's suffixes.
THandler Rate(int32_t TOutputOptions::*Field) {
  return [Field](TDriverArgs& A, TArgReader& R) { A.Out.*Field = R.Number(); };
}
template <class T>
THandler Info(T TStreamInfo::*Field) {
  return [Field](TDriverArgs& A, TArgReader& R) { Store(A.Out.StreamInfo.*Field, R); };
}

int Norm(const std::string& S) { return S == "pal" ? 1 : S == "ntsc" ? 2 : 0; }

void SetLogLevel(TDriverArgs& A, TArgReader& R) {
  static const std::map<std::string, TLogLevel> Levels = {
      {"quiet", TLogLevel::llQuiet},     {"panic", TLogLevel::llPanic},
      {"fatal", TLogLevel::llFatal},     {"error", TLogLevel::llError},
      {"warning", TLogLevel::llWarning}, {"info", TLogLevel::llInfo},
      {"verbose", TLogLevel::llVerbose}, {"debug", TLogLevel::llDebug}};
  auto It = Levels.find(R.Text());
  A.Level = It != Levels.end() ? It->second : TLogLevel::llInfo;
}

// [pal-|ntsc-]vcd|svcd|dvd: the prefix sets the norm.
void SetTarget(TDriverArgs& A, TArgReader& R) {
  std::string V = R.Text();
  for (const char* Prefix : {"pal-", "ntsc-"})
    if (V.rfind(Prefix, 0) == 0) {
      A.Out.TargetNorm = Norm(std::string(Prefix, strlen(Prefix) - 1));
      V = V.substr(strlen(Prefix));
    }
  A.Out.Target = V == "vcd" ? 1 : V == "svcd" ? 2 : V == "dvd" ? 3 : 0;
  if (!A.Out.Target) throw TUsageError("Unknown target: " + V);
}

enum class TPlace { Anywhere, Input, Output };

struct TOption {
  std::vector<std::string> Names;
  TPlace Place;
  const char* Arg;  // empty: a flag
  const char* Help;
  THandler Handle;
};

void SetInput(TDriverArgs& A, TArgReader& R) {
  A.InputName = R.Text();
  A.SeenInput = true;
}
void SetOverwrite(TDriverArgs& A, TArgReader&) { A.Overwrite = true; }
void SetThreads(TDriverArgs& A, TArgReader& R) { A.Threads = R.Int(); }
void SetRepeat(TDriverArgs& A, TArgReader& R) { A.Repeat = std::max(1, R.Int()); }
void SetHook(TDriverArgs& A, TArgReader& R) { A.Hook = R.Text(); }
void AddInputOption(TDriverArgs& A, TArgReader& R) { A.ExtraIn += R.Text() + "\n"; }
void AddOutputOption(TDriverArgs& A, TArgReader& R) { A.ExtraOut += R.Text() + "\n"; }
void SetNorm(TDriverArgs& A, TArgReader& R) { A.Out.TargetNorm = Norm(R.Text()); }
void SetFallbackNorm(TDriverArgs& A, TArgReader& R) {
  A.Out.TargetFallbackNorm = Norm(R.Text()) == 2 ? 2 : 1;
}

using P = TPlace;
using O = TOutputOptions;

// Every option, in the order the usage lists them.
const std::vector<TOption> OptionTable = {
    {{"-i"}, P::Anywhere, "IN", "the input file; options after it are the output's", SetInput},
    {{"-y"}, P::Anywhere, "", "replace an output file that exists", SetOverwrite},
    {{"-loglevel", "-v"},
     P::Anywhere,
     "LEVEL",
     "quiet|panic|fatal|error|warning|info|verbose|debug",
     SetLogLevel},
    {{"-threads"}, P::Anywhere, "N", "threads per task (0: FFmpeg's choice)", SetThreads},
    {{"-repeat"},
     P::Anywhere,
     "N",
     "queue N such tasks (OUT-1.ext ... OUT-N.ext), run at once",
     SetRepeat},
    {{"-hook"}, P::Anywhere, "none|output|mark|full", "frame hooks with test handlers", SetHook},
    {{"-f"}, P::Input, "FMT", "input format", In(&TInputOptions::ForceFormat)},
    {{"-ss"}, P::Input, "TIME", "seek the input", In(&TInputOptions::StartOffset)},
    {{"-programid"}, P::Input, "N", "program of the input", In(&TInputOptions::ProgramId)},
    {{"-opt"}, P::Input, "NAME=VALUE", "a demuxer or decoder option", AddInputOption},
    {{"-f"}, P::Output, "FMT", "output format", Out(&O::ForceFormat)},
    {{"-ss"}, P::Output, "TIME", "start of the output", Out(&O::StartOffset)},
    {{"-t"}, P::Output, "TIME", "length of the output", Out(&O::RecordingTime)},
    {{"-s"}, P::Output, "WxH", "frame size", Out(&O::VideoFrameSize)},
    {{"-r"}, P::Output, "RATE", "frame rate", Out(&O::VideoFrameRate)},
    {{"-fpsmax"},
     P::Output,
     "RATE",
     "highest frame rate (divided down to)",
     Out(&O::VideoMaxFrameRate)},
    {{"-aspect"}, P::Output, "A", "display aspect", Out(&O::VideoAspect)},
    {{"-zoom"},
     P::Output,
     "stretch|letterbox|crop",
     "how the picture fills the frame",
     Out(&O::VideoZoom)},
    {{"-b", "-b:v"}, P::Output, "BPS", "video bit rate", Rate(&O::VideoBitsPerSec)},
    {{"-ab", "-b:a"}, P::Output, "BPS", "audio bit rate", Rate(&O::AudioBitsPerSec)},
    {{"-ar"}, P::Output, "HZ", "sample rate", Out(&O::AudioSampleRate)},
    {{"-ac"}, P::Output, "N", "channels", Out(&O::AudioChannels)},
    {{"-vol"}, P::Output, "N", "volume (256: unchanged)", Out(&O::AudioVol)},
    {{"-vcodec", "-c:v"}, P::Output, "NAME", "video encoder", Out(&O::VideoEncoder)},
    {{"-acodec", "-c:a"}, P::Output, "NAME", "audio encoder", Out(&O::AudioEncoder)},
    {{"-scodec"}, P::Output, "NAME", "subtitle encoder", Out(&O::SubtitleEncoder)},
    {{"-vpre"}, P::Output, "NAME", "video preset", Out(&O::VideoPreset)},
    {{"-apre"}, P::Output, "NAME", "audio preset", Out(&O::AudioPreset)},
    {{"-spre"}, P::Output, "NAME", "subtitle preset", Out(&O::SubtitlePreset)},
    {{"-vtag"}, P::Output, "TAG", "video tag", Out(&O::VideoTag)},
    {{"-atag"}, P::Output, "TAG", "audio tag", Out(&O::AudioTag)},
    {{"-vf"}, P::Output, "FILTERS", "video filters", Out(&O::VideoFilters)},
    {{"-an"}, P::Output, "", "no audio", Out(&O::DisableAudio)},
    {{"-vn"}, P::Output, "", "no video", Out(&O::DisableVideo)},
    {{"-sn"}, P::Output, "", "no subtitles", Out(&O::DisableSubtitle)},
    {{"-target"}, P::Output, "[pal-|ntsc-]vcd|svcd|dvd", "disc target", SetTarget},
    {{"-norm"}, P::Output, "pal|ntsc|auto", "the target's norm", SetNorm},
    {{"-fallbacknorm"}, P::Output, "pal|ntsc", "the norm when auto cannot tell", SetFallbackNorm},
    {{"-croptop"}, P::Output, "N", "pixels cut at the top", Out(&O::CropTop)},
    {{"-cropbottom"}, P::Output, "N", "pixels cut at the bottom", Out(&O::CropBottom)},
    {{"-cropleft"}, P::Output, "N", "pixels cut at the left", Out(&O::CropLeft)},
    {{"-cropright"}, P::Output, "N", "pixels cut at the right", Out(&O::CropRight)},
    {{"-g"}, P::Output, "N", "picture group size", Out(&O::GopSize)},
    {{"-maxrate"}, P::Output, "BPS", "largest video bit rate", Rate(&O::VideoMaxRate)},
    {{"-minrate"}, P::Output, "BPS", "smallest video bit rate", Rate(&O::VideoMinRate)},
    {{"-bufsize"}, P::Output, "BITS", "rate control buffer", Rate(&O::VideoBufferSize)},
    {{"-bt"}, P::Output, "BPS", "video bit rate tolerance", Rate(&O::VideoBitrateTolerance)},
    {{"-abt"}, P::Output, "BPS", "audio bit rate tolerance", Rate(&O::AudioBitrateTolerance)},
    {{"-async"}, P::Output, "N", "audio sync", Out(&O::AudioSync)},
    {{"-vsync"}, P::Output, "N", "video sync", Out(&O::VideoSync)},
    {{"-packetsize"}, P::Output, "N", "muxer packet size", Out(&O::PacketSize)},
    {{"-muxrate"}, P::Output, "N", "muxer rate", Rate(&O::MuxRate)},
    {{"-muxdelay"}, P::Output, "S", "muxer delay", Out(&O::MuxDelay)},
    {{"-muxpreload"}, P::Output, "S", "muxer preload", Out(&O::MuxPreload)},
    {{"-copyts"}, P::Output, "", "keep the input's time stamps", Out(&O::CopyTimestamps)},
    {{"-alang"}, P::Output, "L", "audio language", Out(&O::AudioLanguage)},
    {{"-vlang"}, P::Output, "L", "video language", Out(&O::VideoLanguage)},
    {{"-title"}, P::Output, "T", "title", Info(&TStreamInfo::Title)},
    {{"-author"}, P::Output, "T", "author", Info(&TStreamInfo::Author)},
    {{"-copyright"}, P::Output, "T", "copyright", Info(&TStreamInfo::Copyright)},
    {{"-comment"}, P::Output, "T", "comment", Info(&TStreamInfo::Comment)},
    {{"-album"}, P::Output, "T", "album", Info(&TStreamInfo::Album)},
    {{"-genre"}, P::Output, "T", "genre", Info(&TStreamInfo::Genre)},
    {{"-year"}, P::Output, "N", "year", Info(&TStreamInfo::Year)},
    {{"-track"}, P::Output, "N", "track", Info(&TStreamInfo::Track)},
    {{"-opt"}, P::Output, "NAME=VALUE", "a muxer or encoder option", AddOutputOption},
};

void Usage() {
  std::cerr << "usage: engine-convert [input options] -i IN [output options] OUT\n";
  const std::pair<TPlace, const char*> Sections[] = {
      {TPlace::Anywhere, "anywhere"}, {TPlace::Input, "input"}, {TPlace::Output, "output"}};
  for (const auto& [Place, Title] : Sections) {
    std::cerr << Title << " options:\n";
    for (const TOption& O : OptionTable) {
      if (O.Place != Place) continue;
      std::string Head;
      for (const std::string& N : O.Names) Head += (Head.empty() ? "" : ", ") + N;
      if (*O.Arg) Head += std::string(" ") + O.Arg;
      std::cerr << "  " << Head << std::string(Head.size() < 28 ? 28 - Head.size() : 1, ' ')
                << O.Help << "\n";
    }
  }
}

const TOption* FindOption(const std::string& Name, bool SeenInput) {
  const TPlace Here = SeenInput ? TPlace::Output : TPlace::Input;
  for (const TOption& O : OptionTable)
    if ((O.Place == TPlace::Anywhere || O.Place == Here) &&
        std::find(O.Names.begin(), O.Names.end(), Name) != O.Names.end())
      return &O;
  return nullptr;
}

// Before -i every word must be an input option; after it, a word that is no option is the output.
TDriverArgs ParseArgs(std::vector<std::string> Words) {
  TDriverArgs A;
  InitInputOptions(A.In);
  InitOutputOptions(A.Out);
  TArgReader R(std::move(Words));
  while (!R.AtEnd()) {
    const std::string Word = R.NextOption();
    if (const TOption* O = FindOption(Word, A.SeenInput))
      O->Handle(A, R);
    else if (!A.SeenInput)
      throw TUsageError("Unrecognized input option '" + Word + "'");
    else if (Word.size() > 1 && Word[0] == '-')
      throw TUsageError("Unrecognized option '" + Word + "'");
    else if (A.OutputName.empty())
      A.OutputName = Word;
    else
      throw TUsageError("Only one output file is taken: " + Word);
  }
  A.In.ExtraOptions = A.ExtraIn;
  A.Out.ExtraOptions = A.ExtraOut;
  return A;
}

// A tiny 5x7 font for the "mark" hook, which stands in for a watermark drawn by the program.
const std::map<char, std::vector<const char*>>& Glyphs() {
  static const std::map<char, std::vector<const char*>> G = {
      {'M', {"X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"}},
      {'E', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
      {'V', {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."}},
      {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
      {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
      {'N', {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"}},
      {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
  };
  return G;
}

// Draws Text in white at (X, Y), two pixels per font dot; returns the rectangle it touched.
THookRect DrawMark(TBitmap24& B, int X, int Y, const std::string& Text) {
  THookRect R{X, Y, X, Y};
  int Cx = X;
  for (char C : Text) {
    auto It = Glyphs().find(C);
    if (It != Glyphs().end()) {
      for (int Row = 0; Row < 7; ++Row)
        for (int Col = 0; Col < 5; ++Col) {
          if (It->second[Row][Col] != 'X') continue;
          for (int Dy = 0; Dy < 2; ++Dy)
            for (int Dx = 0; Dx < 2; ++Dx) {
              const int Px = Cx + Col * 2 + Dx, Py = Y + Row * 2 + Dy;
              if (Px < 0 || Py < 0 || Px >= B.Width || Py >= B.Height) continue;
              uint8_t* P = B.Row(Py) + Px * 3;
              P[0] = P[1] = P[2] = 255;
            }
        }
    }
    Cx += 12;
  }
  R.Right = std::min(Cx, B.Width);
  R.Bottom = std::min(Y + 14, B.Height);
  return R;
}

// "none", "mark", "full": both frame hooks with handlers; "output": the input hook switched on
// without a handler, as a program whose input handler would do nothing.
void InstallHooks(const std::string& Hook, TOutputOptions& Out, TFFEncoder& Encoder) {
  if (Hook.empty()) return;
  if (Hook != "none" && Hook != "mark" && Hook != "full" && Hook != "output")
    throw TUsageError("Unknown hook: " + Hook);
  Out.EnableVideoInputHook = true;
  Out.EnableVideoOutputHook = true;
  // A handler that draws nothing says so, so the picture is left exactly as it was.
  if (Hook != "output")
    Encoder.OnVideoInputHook = [](TVideoHookInfo& H) {
      H.HasChangedRect = true;
      H.ChangedRect = THookRect{};
    };
  Encoder.OnVideoOutputHook = [Hook](TVideoHookInfo& H) {
    if (Hook == "full") return;  // whole picture back, as a handler unaware of rectangles
    H.HasChangedRect = true;
    H.ChangedRect = THookRect{};
    if (Hook == "mark" && H.FrameNumber > 1) H.ChangedRect = DrawMark(*H.Bitmap, 8, 8, "MEVRANO");
  };
}

// One task writes OUT; Repeat of them write OUT-1.ext, OUT-2.ext, ...
std::vector<std::string> OutputNames(const std::string& OutputName, int Repeat) {
  if (Repeat == 1) return {OutputName};
  const size_t Dot = OutputName.find_last_of('.');
  const size_t Slash = OutputName.find_last_of('/');
  const bool HasExt = Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash);
  const std::string Stem = HasExt ? OutputName.substr(0, Dot) : OutputName;
  const std::string Ext = HasExt ? OutputName.substr(Dot) : "";
  std::vector<std::string> Names;
  for (int I = 1; I <= Repeat; ++I) Names.push_back(Stem + "-" + std::to_string(I) + Ext);
  return Names;
}

void PrintProgress(const TProgressInfo& P) {
  if (P.TotalDuration > 0)
    std::cerr << "progress: " << P.CurrentDuration / 1000 << " ms of " << P.TotalDuration / 1000
              << " ms (" << P.CurrentDuration * 100 / P.TotalDuration << "%)\n";
  else
    std::cerr << "progress: " << P.CurrentDuration / 1000 << " ms\n";
}

// Queues the tasks, runs them, and handles their reports on this thread until the last one
// ended. Ctrl-C stops them. False with the first failing task's (or the converter's) text.
bool RunTasks(const TDriverArgs& A, const TOutputOptions& Out, TFFEncoder& Encoder,
              TQueueDispatcher& Dispatcher, std::string& Error) {
  bool Done = false;
  TTerminateInfo Result;
  Result.Finished = true;  // every task's report must say finished
  Encoder.OnProgress = PrintProgress;
  Encoder.OnTerminate = [&](const TTerminateInfo& T) {
    if (T.TaskIndex < 0)
      Done = true;
    else if (!T.Finished && Result.Finished)
      Result = T;
  };
  for (const auto& Name : OutputNames(A.OutputName, A.Repeat)) {
    const int Index = Encoder.AddTask(A.InputName, A.In);
    if (Index < 0 || !Encoder.SetOutputFile(Index, Name, Out)) {
      Error = Encoder.LastErrorText();
      if (Error.find("already exists") != std::string::npos) Error += " Use -y to replace it.";
      return false;
    }
  }
  InstallStopHandler(OnSignal);
  if (!Encoder.Start(A.Repeat)) {
    Error = Encoder.LastErrorText();
    return false;
  }
  while (!Done) {
    if (GInterrupted.exchange(false)) Encoder.Stop(false);
    Dispatcher.WaitAndProcess(std::chrono::milliseconds(100));
  }
  Encoder.ClearTasks();
  Dispatcher.ProcessPending();
  Error = Result.ErrorText.empty() ? "Stopped." : Result.ErrorText;
  return Result.Finished;
}

int Convert(const TDriverArgs& A) {
  // This thread is the "UI thread" of the built-in dispatcher: reports are handled here.
  auto* Dispatcher = dynamic_cast<TQueueDispatcher*>(&GetDispatcher());
  if (!Dispatcher) return 1;
  Dispatcher->AdoptCurrentThread();

  TFFLogger Logger;
  Logger.SetLevel(A.Level);
  Logger.OnLog = [](uint64_t ThreadId, TLogLevel L, const std::string& Msg) {
    std::cerr << "#" << ThreadId << "." << static_cast<int>(L) << ": " << Msg << "\n";
  };
  std::string Error;
  if (!LoadLibraries("", Error)) {
    std::cerr << Error << "\n";
    return 1;
  }
  TFFEncoder Encoder;
  Encoder.ThreadsPerTask = A.Threads;
  Encoder.OverwriteOutputs = A.Overwrite;
  TOutputOptions Out = A.Out;
  InstallHooks(A.Hook, Out, Encoder);
  if (!RunTasks(A, Out, Encoder, *Dispatcher, Error)) {
    std::cerr << Error << "\n";
    return 1;
  }
  return 0;
}
}  // namespace

int main(int Argc, char** Argv) {
  ReopenClosedStandardStreams();
  IgnoreWriteSignals();
  BoundAllocatorArenas();
  try {
    const TDriverArgs A = ParseArgs(std::vector<std::string>(Argv + 1, Argv + Argc));
    if (A.InputName.empty() || A.OutputName.empty()) {
      Usage();
      return 2;
    }
    return Convert(A);
  } catch (const TUsageError& E) {
    std::cerr << E.what() << "\n";
    return 2;
  }
}
