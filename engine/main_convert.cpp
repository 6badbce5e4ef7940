// engine-convert: runs one conversion task with FFmpeg-style options.
//   engine-convert [input options] -i IN [output options] OUT
// Bit rates in bit/s, times in seconds (or hh:mm:ss.xxx). Prints progress and the converter's
// log lines; exits 0 when the task finished, otherwise 1 with the converter's error text.

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/Dispatcher.h"
#include "engine/FFEncoder.h"
#include "engine/FFLogger.h"
#include "engine/MediaLibraries.h"

extern "C" {
#include <libavutil/parseutils.h>
}

namespace {
std::atomic<bool> GInterrupted{false};

void OnSignal(int) { GInterrupted = true; }

void Usage() {
  std::cerr
      << "usage: engine-convert [input options] -i IN [output options] OUT\n"
         "input options:  -f FMT -ss TIME -programid N -opt NAME=VALUE\n"
         "output options: -f FMT -ss TIME -t TIME -s WxH -r RATE -aspect A -b BPS -ab BPS\n"
         "  -ar HZ -ac N -vol N -vcodec NAME -acodec NAME -scodec NAME -vpre NAME -apre NAME\n"
         "  -vtag TAG -atag TAG -vf FILTERS -an -vn -sn -target [pal-|ntsc-]vcd|svcd|dvd\n"
         "  -norm pal|ntsc|auto -fallbacknorm pal|ntsc -croptop N -cropbottom N -cropleft N\n"
         "  -cropright N -g N -maxrate BPS -minrate BPS -bufsize BITS -bt BPS -abt BPS\n"
         "  -async N -vsync N -packetsize N -muxrate N -muxdelay S -muxpreload S -copyts\n"
         "  -alang L -vlang L -title T -author T -copyright T -comment T -album T -genre T\n"
         "  -year N -track N -opt NAME=VALUE -threads N -hook none|output|mark|full -loglevel "
         "LEVEL\n"
         "  -repeat N   queue N such tasks (OUT-1.ext ... OUT-N.ext) and run them all at once\n";
}

bool ParseTime(const std::string& Text, int64_t& Us) {
  return av_parse_time(&Us, Text.c_str(), 1) >= 0;
}

int Norm(const std::string& S) { return S == "pal" ? 1 : S == "ntsc" ? 2 : 0; }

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
}  // namespace

int main(int Argc, char** Argv) {
  std::vector<std::string> Args(Argv + 1, Argv + Argc);
  if (Args.empty()) {
    Usage();
    return 2;
  }
  TInputOptions In;
  TOutputOptions Out;
  InitInputOptions(In);
  InitOutputOptions(Out);
  std::string InputName, OutputName, Hook, ExtraIn, ExtraOut;
  int Threads = 0;
  int Repeat = 1;
  TLogLevel Level = TLogLevel::llInfo;
  bool SeenInput = false;

  for (size_t I = 0; I < Args.size(); ++I) {
    const std::string& A = Args[I];
    auto Value = [&]() -> std::string {
      if (I + 1 >= Args.size()) {
        std::cerr << "Missing argument for option '" << A << "'\n";
        exit(2);
      }
      return Args[++I];
    };
    auto Int = [&]() { return static_cast<int32_t>(strtol(Value().c_str(), nullptr, 10)); };
    auto Time = [&]() {
      const std::string V = Value();
      int64_t Us = 0;
      if (!ParseTime(V, Us)) {
        std::cerr << "Invalid duration specification for " << A << ": " << V << "\n";
        exit(2);
      }
      return Us;
    };
    if (A == "-i") {
      InputName = Value();
      SeenInput = true;
    } else if (A == "-y") {
    } else if (A == "-loglevel" || A == "-v") {
      const std::string V = Value();
      static const std::map<std::string, TLogLevel> Levels = {
          {"quiet", TLogLevel::llQuiet},     {"panic", TLogLevel::llPanic},
          {"fatal", TLogLevel::llFatal},     {"error", TLogLevel::llError},
          {"warning", TLogLevel::llWarning}, {"info", TLogLevel::llInfo},
          {"verbose", TLogLevel::llVerbose}, {"debug", TLogLevel::llDebug}};
      auto It = Levels.find(V);
      Level = It != Levels.end() ? It->second : TLogLevel::llInfo;
    } else if (A == "-threads") {
      Threads = Int();
    } else if (A == "-repeat") {
      Repeat = std::max(1, Int());
    } else if (A == "-hook") {
      Hook = Value();
    } else if (!SeenInput) {
      if (A == "-f")
        In.ForceFormat = Value();
      else if (A == "-ss")
        In.StartOffset = Time();
      else if (A == "-programid")
        In.ProgramId = Int();
      else if (A == "-opt")
        ExtraIn += Value() + "\n";
      else {
        std::cerr << "Unrecognized input option '" << A << "'\n";
        return 2;
      }
    } else if (A == "-f")
      Out.ForceFormat = Value();
    else if (A == "-ss")
      Out.StartOffset = Time();
    else if (A == "-t")
      Out.RecordingTime = Time();
    else if (A == "-s")
      Out.VideoFrameSize = Value();
    else if (A == "-r")
      Out.VideoFrameRate = Value();
    else if (A == "-aspect")
      Out.VideoAspect = Value();
    else if (A == "-b" || A == "-b:v")
      Out.VideoBitsPerSec = Int();
    else if (A == "-ab" || A == "-b:a")
      Out.AudioBitsPerSec = Int();
    else if (A == "-ar")
      Out.AudioSampleRate = Int();
    else if (A == "-ac")
      Out.AudioChannels = Int();
    else if (A == "-vol")
      Out.AudioVol = Int();
    else if (A == "-vcodec" || A == "-c:v")
      Out.VideoEncoder = Value();
    else if (A == "-acodec" || A == "-c:a")
      Out.AudioEncoder = Value();
    else if (A == "-scodec")
      Out.SubtitleEncoder = Value();
    else if (A == "-vpre")
      Out.VideoPreset = Value();
    else if (A == "-apre")
      Out.AudioPreset = Value();
    else if (A == "-spre")
      Out.SubtitlePreset = Value();
    else if (A == "-vtag")
      Out.VideoTag = Value();
    else if (A == "-atag")
      Out.AudioTag = Value();
    else if (A == "-vf")
      Out.VideoFilters = Value();
    else if (A == "-an")
      Out.DisableAudio = true;
    else if (A == "-vn")
      Out.DisableVideo = true;
    else if (A == "-sn")
      Out.DisableSubtitle = true;
    else if (A == "-target") {
      std::string V = Value();
      for (const char* Prefix : {"pal-", "ntsc-"})
        if (V.rfind(Prefix, 0) == 0) {
          Out.TargetNorm = Norm(std::string(Prefix, strlen(Prefix) - 1));
          V = V.substr(strlen(Prefix));
        }
      Out.Target = V == "vcd" ? 1 : V == "svcd" ? 2 : V == "dvd" ? 3 : 0;
      if (!Out.Target) {
        std::cerr << "Unknown target: " << V << "\n";
        return 2;
      }
    } else if (A == "-norm")
      Out.TargetNorm = Norm(Value());
    else if (A == "-fallbacknorm")
      Out.TargetFallbackNorm = Norm(Value()) == 2 ? 2 : 1;
    else if (A == "-croptop")
      Out.CropTop = Int();
    else if (A == "-cropbottom")
      Out.CropBottom = Int();
    else if (A == "-cropleft")
      Out.CropLeft = Int();
    else if (A == "-cropright")
      Out.CropRight = Int();
    else if (A == "-g")
      Out.GopSize = Int();
    else if (A == "-maxrate")
      Out.VideoMaxRate = Int();
    else if (A == "-minrate")
      Out.VideoMinRate = Int();
    else if (A == "-bufsize")
      Out.VideoBufferSize = Int();
    else if (A == "-bt")
      Out.VideoBitrateTolerance = Int();
    else if (A == "-abt")
      Out.AudioBitrateTolerance = Int();
    else if (A == "-async")
      Out.AudioSync = Int();
    else if (A == "-vsync")
      Out.VideoSync = Int();
    else if (A == "-packetsize")
      Out.PacketSize = Int();
    else if (A == "-muxrate")
      Out.MuxRate = Int();
    else if (A == "-muxdelay")
      Out.MuxDelay = strtof(Value().c_str(), nullptr);
    else if (A == "-muxpreload")
      Out.MuxPreload = strtof(Value().c_str(), nullptr);
    else if (A == "-copyts")
      Out.CopyTimestamps = true;
    else if (A == "-alang")
      Out.AudioLanguage = Value();
    else if (A == "-vlang")
      Out.VideoLanguage = Value();
    else if (A == "-title")
      Out.StreamInfo.Title = Value();
    else if (A == "-author")
      Out.StreamInfo.Author = Value();
    else if (A == "-copyright")
      Out.StreamInfo.Copyright = Value();
    else if (A == "-comment")
      Out.StreamInfo.Comment = Value();
    else if (A == "-album")
      Out.StreamInfo.Album = Value();
    else if (A == "-genre")
      Out.StreamInfo.Genre = Value();
    else if (A == "-year")
      Out.StreamInfo.Year = Int();
    else if (A == "-track")
      Out.StreamInfo.Track = Int();
    else if (A == "-opt")
      ExtraOut += Value() + "\n";
    else if (!A.empty() && A[0] == '-' && A.size() > 1) {
      std::cerr << "Unrecognized option '" << A << "'\n";
      return 2;
    } else if (OutputName.empty())
      OutputName = A;
    else {
      std::cerr << "Only one output file is taken: " << A << "\n";
      return 2;
    }
  }
  if (InputName.empty() || OutputName.empty()) {
    Usage();
    return 2;
  }
  In.ExtraOptions = ExtraIn;
  Out.ExtraOptions = ExtraOut;

  // This thread is the "UI thread" of the built-in dispatcher: reports are handled here.
  auto* Dispatcher = dynamic_cast<TQueueDispatcher*>(&GetDispatcher());
  if (!Dispatcher) return 1;
  Dispatcher->AdoptCurrentThread();

  TFFLogger Logger;
  Logger.SetLevel(Level);
  Logger.OnLog = [](uint64_t ThreadId, TLogLevel L, const std::string& Msg) {
    std::cerr << "#" << ThreadId << "." << static_cast<int>(L) << ": " << Msg << "\n";
  };

  std::string Error;
  if (!LoadLibraries("", Error)) {
    std::cerr << Error << "\n";
    return 1;
  }

  TFFEncoder Encoder;
  Encoder.ThreadsPerTask = Threads;
  bool Done = false;
  TTerminateInfo Result;
  Result.Finished = true;  // every task's report must say finished
  Encoder.OnProgress = [](const TProgressInfo& P) {
    if (P.TotalDuration > 0)
      std::cerr << "progress: " << P.CurrentDuration / 1000 << " ms of " << P.TotalDuration / 1000
                << " ms (" << P.CurrentDuration * 100 / P.TotalDuration << "%)\n";
    else
      std::cerr << "progress: " << P.CurrentDuration / 1000 << " ms\n";
  };
  Encoder.OnTerminate = [&](const TTerminateInfo& T) {
    if (T.TaskIndex < 0)
      Done = true;
    else if (!T.Finished && Result.Finished)
      Result = T;
  };
  if (Hook == "none" || Hook == "mark" || Hook == "full" || Hook == "output") {
    Out.EnableVideoInputHook = true;
    Out.EnableVideoOutputHook = true;
    // A handler that draws nothing says so, so the picture is left exactly as it was.
    // "output": the input hook is switched on but has no handler, as a program whose input
    // handler would do nothing.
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
  } else if (!Hook.empty()) {
    std::cerr << "Unknown hook: " << Hook << "\n";
    return 2;
  }

  // One task, or Repeat of them writing OUT-1.ext, OUT-2.ext, ...
  std::vector<std::string> Outputs;
  if (Repeat == 1) {
    Outputs.push_back(OutputName);
  } else {
    const size_t Dot = OutputName.find_last_of('.');
    const size_t Slash = OutputName.find_last_of('/');
    const bool HasExt = Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash);
    const std::string Stem = HasExt ? OutputName.substr(0, Dot) : OutputName;
    const std::string Ext = HasExt ? OutputName.substr(Dot) : "";
    for (int I = 1; I <= Repeat; ++I) Outputs.push_back(Stem + "-" + std::to_string(I) + Ext);
  }
  for (const auto& Name : Outputs) {
    const int Index = Encoder.AddTask(InputName, In);
    if (Index < 0) {
      std::cerr << Encoder.LastErrorText() << "\n";
      return 1;
    }
    if (!Encoder.SetOutputFile(Index, Name, Out)) {
      std::cerr << Encoder.LastErrorText() << "\n";
      return 1;
    }
  }
  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  if (!Encoder.Start(Repeat)) {
    std::cerr << Encoder.LastErrorText() << "\n";
    return 1;
  }
  while (!Done) {
    if (GInterrupted.exchange(false)) Encoder.Stop(false);
    Dispatcher->WaitAndProcess(std::chrono::milliseconds(100));
  }
  Encoder.ClearTasks();
  Dispatcher->ProcessPending();
  if (!Result.Finished) {
    std::cerr << (Result.ErrorText.empty() ? "Stopped." : Result.ErrorText) << "\n";
    return 1;
  }
  return 0;
}

// Sanitizer builds only: FFmpeg and the codec libraries are not built with ThreadSanitizer, and
// their worker threads hand buffers over through synchronisation it cannot see. Reports running
// through them are left out; races in the driver and the engine still show.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
  return "race:libavcodec.so\n"
         "race:libavutil.so\n"
         "race:libavformat.so\n"
         "race:libavfilter.so\n"
         "race:libswscale.so\n"
         "race:libswresample.so\n"
         "race:libx264.so\n"
         "race:libmp3lame.so\n";
}
#endif
