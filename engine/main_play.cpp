// engine-play: plays a media file without a window, with SDL's dummy sound driver unless another
// is asked for, printing the file-open report and every position report. Used by the tests and
// the playback benchmark.
//
//   engine-play FILE [--seek SECONDS] [--for SECONDS] [--sink WxH] [--cycles N]
//
// --sink paints every picture into an off-screen screen of that size, as a window would;
// --cycles opens and stops the file N times, printing the memory in use after each cycle.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Dispatcher.h"
#include "engine/FFPlayer.h"

namespace {
using std::chrono::steady_clock;

// An off-screen screen of 32-bit pixels, as a window's: the player converts each picture into
// the sink's work buffer, which is copied into place, the way a widget paints it.
class TOffscreenSink : public TDisplaySink {
 public:
  TOffscreenSink(int W, int H) : FW(W), FH(H), FScreen(static_cast<size_t>(W) * H) {}
  void ScreenSize(int& Width, int& Height) override {
    Width = FW;
    Height = FH;
  }
  TPictureBuffer PictureBuffer(int Width, int Height) override {
    FWork.resize(static_cast<size_t>(Width) * Height);
    FWorkW = Width;
    return {reinterpret_cast<uint8_t*>(FWork.data()), Width * 4};
  }
  void PresentBuffer(const TDisplayRect& Target) override {
    std::lock_guard<std::mutex> L(FLock);
    for (int Y = 0; Y < Target.Height && Y + Target.Top < FH; ++Y)
      std::memcpy(&FScreen[static_cast<size_t>(Y + Target.Top) * FW + Target.Left],
                  &FWork[static_cast<size_t>(Y) * FWorkW],
                  static_cast<size_t>(std::min(Target.Width, FW - Target.Left)) * 4);
    ++FPictures;
  }
  void ShowPicture(const TBitmap24& Picture, const TDisplayRect& Target) override {
    std::lock_guard<std::mutex> L(FLock);
    for (int Y = 0; Y < Target.Height && Y + Target.Top < FH; ++Y) {
      const uint8_t* Src = Picture.Row(Y);
      uint32_t* Dst = &FScreen[static_cast<size_t>(Y + Target.Top) * FW + Target.Left];
      for (int X = 0; X < Target.Width && X + Target.Left < FW; ++X, Src += 3)
        Dst[X] = 0xff000000u | Src[0] << 16 | Src[1] << 8 | Src[2];
    }
    ++FPictures;
  }
  long Pictures() {
    std::lock_guard<std::mutex> L(FLock);
    return FPictures;
  }

 private:
  const int FW, FH;
  std::mutex FLock;
  std::vector<uint32_t> FScreen;  // under FLock
  std::vector<uint32_t> FWork;    // the player's thread
  int FWorkW = 0;
  long FPictures = 0;
};

long ResidentKb() {
  std::ifstream Statm("/proc/self/statm");
  long Size = 0, Resident = 0;
  Statm >> Size >> Resident;
  return Resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long MaxResidentKb() {
  rusage U{};
  getrusage(RUSAGE_SELF, &U);
  return U.ru_maxrss;
}

int Usage() {
  std::fprintf(stderr,
               "usage: engine-play FILE [--seek SECONDS] [--for SECONDS] [--sink WxH] "
               "[--cycles N]\n");
  return 2;
}

struct TPlayArgs {
  std::string File;
  double Seek = -1, For = -1;
  int SinkW = 0, SinkH = 0, Cycles = 0;
};

// False when the words are not FILE and the options above.
bool ParseArgs(int Argc, char** Argv, TPlayArgs& P) {
  for (int I = 1; I < Argc; ++I) {
    const std::string A = Argv[I];
    const bool HasValue = I + 1 < Argc;
    if (A == "--seek" && HasValue) {
      P.Seek = std::atof(Argv[++I]);
    } else if (A == "--for" && HasValue) {
      P.For = std::atof(Argv[++I]);
    } else if (A == "--sink" && HasValue) {
      if (std::sscanf(Argv[++I], "%dx%d", &P.SinkW, &P.SinkH) != 2 || P.SinkW <= 0 || P.SinkH <= 0)
        return false;
    } else if (A == "--cycles" && HasValue) {
      P.Cycles = std::atoi(Argv[++I]);
    } else if (!A.empty() && A[0] != '-' && P.File.empty()) {
      P.File = A;
    } else {
      return false;
    }
  }
  return !P.File.empty();
}
}  // namespace

int main(int Argc, char** Argv) {
  TPlayArgs P;
  if (!ParseArgs(Argc, Argv, P)) return Usage();
  const std::string& File = P.File;
  const double Seek = P.Seek, For = P.For;
  const int SinkW = P.SinkW, SinkH = P.SinkH, Cycles = P.Cycles;
  // Headless by default: no sound card is needed.
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  // The built-in dispatcher belongs to this (the first) thread.
  auto* Queue = dynamic_cast<TQueueDispatcher*>(&GetDispatcher());
  TFFPlayer Player;
  if (!Player.LoadLibraries("LibAV")) {
    std::fprintf(stderr, "engine-play: %s\n", Player.LastErrorText().c_str());
    return 1;
  }
  std::unique_ptr<TOffscreenSink> Sink;
  if (SinkW > 0) Sink = std::make_unique<TOffscreenSink>(SinkW, SinkH);

  Player.OnFileOpen = [](TFFPlayer& Sender, int64_t Duration, int W, int H, int& SW, int& SH) {
    std::printf("FileOpen duration=%lld frame=%dx%d screen=%dx%d\n",
                static_cast<long long>(Duration), W, H, SW, SH);
    // The prober's description, one "Info" line per line of it.
    const std::string Info = Sender.FileInfoText();
    size_t From = 0;
    while (From < Info.size()) {
      size_t To = Info.find("\r\n", From);
      if (To == std::string::npos) To = Info.size();
      std::printf("Info %s\n", Info.substr(From, To - From).c_str());
      From = To + 2;
    }
  };
  Player.OnPosition = [](TFFPlayer&, int64_t Pts) {
    std::printf("Position %lld\n", static_cast<long long>(Pts));
  };

  const int Runs = Cycles > 0 ? Cycles : 1;
  for (int Run = 1; Run <= Runs; ++Run) {
    if (!Player.OpenMedia(File, Sink.get(), false)) {
      std::fprintf(stderr, "engine-play: %s\n", Player.LastErrorText().c_str());
      return 1;
    }
    if (Seek >= 0) Player.SeekTo(static_cast<int64_t>(Seek * 1e6));
    const auto Start = steady_clock::now();
    while (Player.PlayState() != TPlayState::psEnd) {
      if (For >= 0 && std::chrono::duration<double>(steady_clock::now() - Start).count() >= For)
        break;
      if (Queue) Queue->WaitAndProcess(std::chrono::milliseconds(20));
    }
    Player.StopPlayback();
    if (Cycles > 0)
      std::printf("Cycle %d rss_kb=%ld maxrss_kb=%ld\n", Run, ResidentKb(), MaxResidentKb());
  }
  if (Sink) std::printf("Pictures %ld\n", Sink->Pictures());
  std::fflush(stdout);
  return 0;
}
