// Stopping a run from the window: four tasks at once on two cores (the process pins itself as
// `taskset -c 0,1` would), stopped once every row converts. The figure is how long the stop
// command keeps the event loop from running (from the command to the next timer tick it lets
// through); the target is under 50 ms. The reference, in the same round, is the pause command on
// the same run (it too asks and returns); the two are taken in alternating order, round by round.
// After each run's end every output must be whole (reads back, with pictures) or absent.
//
//   bench_stop_run [--rounds N] [--seconds S]   (defaults 5 rounds of a 20 s clip; build folder)
// A clip that ends before its stop is made twice as long and the rounds taken again; no figure
// is printed from a run that was not stopped.


#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/QtDispatcher.h"
#include "engine/Dispatcher.h"
#include "engine/FFDecoder.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace fs = std::filesystem;

namespace {

constexpr int Tasks = 4;

void DeliverUntil(const std::function<bool()>& Done) {
  while (!Done())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// Milliseconds from Command until the event loop runs a timer again.
double BackInTheLoopMs(const std::function<void()>& Command) {
  bool Ticked = false;
  QElapsedTimer Clock;
  double Ms = 0;
  QTimer::singleShot(0, [&] {
    Ms = Clock.nsecsElapsed() / 1e6;
    Ticked = true;
  });
  Clock.start();
  Command();
  DeliverUntil([&] { return Ticked; });
  return Ms;
}

struct TOutputs {
  int Whole = 0;
  int Broken = 0;
};

TOutputs CheckOutputs(const fs::path& Folder) {
  TOutputs R;
  for (const auto& E : fs::directory_iterator(Folder)) {
    TFFDecoder Back;
    if (Back.LoadFile(E.path().string(), "") && Back.VideoStreamCount() > 0)
      ++R.Whole;
    else
      ++R.Broken;
  }
  return R;
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V[V.size() / 2];
}

struct TMeasured {
  std::vector<double> StopMs, PauseMs;
  TOutputs All;
};

// Rounds over Tasks rows of Clip, each stopped once every row converts. False when a run ended
// before it could be stopped (the clip was too short for this machine): nothing of it counts.
bool MeasureRounds(TPfDataAdapter& Hub, TProfile* Profile, const std::string& Clip,
                   const fs::path& Folder, int Rounds, TMeasured& M) {
  TVideoListFrm List(nullptr);
  List.resize(739, 430);
  List.show();
  List.AddFiles(std::vector<std::string>(Tasks, Clip));
  bool Ended = false;
  List.OnRunEnded = [&](const TRunTally&, bool) { Ended = true; };
  for (int Round = 0; Round < Rounds; ++Round) {
    const fs::path Out = Folder / ("out" + std::to_string(Round));
    fs::remove_all(Out);
    fs::create_directories(Out);
    Hub.SetOutputPath(Out.string());
    List.SelectAll();
    Hub.SetCurrentProfile(Profile);
    Ended = false;
    List.ConvertSelected();
    DeliverUntil([&] {
      for (int I = 0; I < List.RowCount(); ++I)
        if (!List.RowAt(I)->Info().Converting) return Ended;
      return true;
    });
    if (Ended) {
      List.OnRunEnded = nullptr;
      return false;
    }
    // Alternating sides: the pause first in even rounds, after a resume in odd ones.
    auto Pause = [&] {
      M.PauseMs.push_back(BackInTheLoopMs([&] { List.PauseResumeAll(TItemState::Paused); }));
      List.PauseResumeAll(TItemState::Resumed);
    };
    if (Round % 2 == 0) Pause();
    M.StopMs.push_back(BackInTheLoopMs([&] { List.StopAll(); }));
    if (Round % 2 == 1) {
      // The stopping run still takes a pause command; it is measured the same way.
      M.PauseMs.push_back(BackInTheLoopMs([&] { List.PauseResumeAll(TItemState::Paused); }));
    }
    DeliverUntil([&] { return Ended; });
    const TOutputs O = CheckOutputs(Out);
    M.All.Whole += O.Whole;
    M.All.Broken += O.Broken;
  }
  List.OnRunEnded = nullptr;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int Rounds = 5;
  int Seconds = 20;
  for (int I = 1; I + 1 < argc; ++I) {
    if (std::strcmp(argv[I], "--rounds") == 0) Rounds = std::max(1, std::atoi(argv[I + 1]));
    if (std::strcmp(argv[I], "--seconds") == 0) Seconds = std::max(2, std::atoi(argv[I + 1]));
  }
  const bool Pinned = bench::PinToTwoCores();
  bench::UseOffscreenWithoutDisplay();
  QApplication App(argc, argv);
  TQtDispatcher Dispatcher;
  InstallDispatcher(&Dispatcher);

  const std::filesystem::path Folder = bench::ScratchFolder("stop");
  int Code = 0;
  {
    TPfDataAdapter Hub(std::string(), Folder.string());
    PfDataAdapter = &Hub;
    const TProfileList* Iphone = Hub.FindCatalogProfiles("iphone");
    if (!Hub.Loaded || !Iphone || Iphone->empty()) {
      std::fprintf(stderr, "bench_stop_run: run it in the build folder (no iPhone profiles)\n");
      PfDataAdapter = nullptr;
      return 1;
    }
    // A run that ends before its stop measures nothing: the clip is made twice as long and
    // every round taken again, up to a length no machine converts before the stop.
    constexpr int LongestSeconds = 640;
    TMeasured M;
    bool Measured = false;
    for (; !Measured && Seconds <= LongestSeconds; Seconds *= 2) {
      const std::string Clip = (Folder / ("clip" + std::to_string(Seconds) + ".mkv")).string();
      if (!bench::MakeClip(Clip, "320x240", Seconds)) {
        std::fprintf(stderr, "bench_stop_run: ffmpeg could not make the clip\n");
        Code = 1;
        break;
      }
      M = TMeasured();
      Measured = MeasureRounds(Hub, Iphone->front().get(), Clip, Folder, Rounds, M);
      if (!Measured)
        std::fprintf(stderr,
                     "bench_stop_run: a run of the %d s clip ended before it could be stopped; "
                     "nothing of it counts, taken again with a longer clip\n",
                     Seconds);
      std::error_code Ec;
      fs::remove(Clip, Ec);
    }
    if (Measured) {
      Seconds /= 2;  // the loop doubled it once more on its way out
      const double Stop = Median(M.StopMs), Pause = Median(M.PauseMs);
      const double Longest = *std::max_element(M.StopMs.begin(), M.StopMs.end());
      std::printf("%d rounds of %d tasks (%d s 320x240 clip), %s\n", Rounds, Tasks, Seconds,
                  Pinned ? "pinned to two cores" : "NOT pinned (sched_setaffinity failed)");
      std::printf("back in the event loop after the stop: median %.2f ms, longest %.2f ms\n",
                  Stop, Longest);
      std::printf("reference, after the pause command: median %.2f ms (ratio stop/pause %.2f)\n",
                  Pause, Pause > 0 ? Stop / Pause : 0);
      std::printf("outputs after the runs' ends: %d whole, %d broken (the rest absent)\n",
                  M.All.Whole, M.All.Broken);
      std::printf("target: the stop back in the loop within 50 ms -> %s; only whole outputs -> %s\n",
                  Longest < 50 ? "met" : "NOT met", M.All.Broken == 0 ? "met" : "NOT met");
      if (M.All.Broken > 0) Code = 1;
    } else if (Code == 0) {
      std::printf("no figure: every run ended before it could be stopped, up to a %d s clip\n",
                  LongestSeconds);
      Code = 1;
    }
    PfDataAdapter = nullptr;
  }
  InstallDispatcher(nullptr);
  std::error_code Ec;
  fs::remove_all(Folder, Ec);
  return Code;
}
