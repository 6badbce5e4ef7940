// The window's event loop during a conversion run: 8 tasks at once on 2 cores (the process pins
// itself as `taskset -c 0,1` would), the rows updating gauges, speed and time left. A 5 ms timer
// measures the longest gap between its ticks, during the run and, as the reference in the same
// run, while the list is idle. The target is a longest stall under 50 ms; nothing is asserted.
//
//   bench_run_stall [--tasks N] [--seconds S] [--threads-per-task T] [--nice-conversion]
//   (defaults 8 tasks of 10 s, the converter's own thread share; run from the build folder)
//
// The two last options are what-ifs for the converter's own choices: a fixed number of codec
// threads per task, and the conversion threads at nice 10 (set from outside here, 300 ms into
// the run, on every thread but the UI thread).

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/QtDispatcher.h"
#include "engine/Dispatcher.h"
#include "engine/FFEncoder.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

struct TStalls {
  double LongestMs = 0;
  double P99Ms = 0;
  int Ticks = 0;
};

// Runs the event loop while Busy() holds (or for MinMs), measuring the gaps between 5 ms ticks.
TStalls Measure(const std::function<bool()>& Busy, int MinMs) {
  std::vector<double> Gaps;
  QElapsedTimer Clock, Last;
  Clock.start();
  Last.start();
  QTimer Tick;
  Tick.setTimerType(Qt::PreciseTimer);
  Tick.setInterval(5);
  QObject::connect(&Tick, &QTimer::timeout, [&] {
    Gaps.push_back(Last.nsecsElapsed() / 1e6);
    Last.restart();
  });
  Tick.start();
  while (Busy() || Clock.elapsed() < MinMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  Tick.stop();
  TStalls S;
  S.Ticks = static_cast<int>(Gaps.size());
  if (Gaps.empty()) return S;
  std::sort(Gaps.begin(), Gaps.end());
  S.LongestMs = Gaps.back();
  S.P99Ms = Gaps[static_cast<size_t>(Gaps.size() * 0.99)];
  return S;
}

void NiceAllButUiThread(int Nice) {
  std::error_code Ec;
  for (const auto& E : std::filesystem::directory_iterator("/proc/self/task", Ec)) {
    const int Tid = std::atoi(E.path().filename().c_str());
    if (Tid != getpid()) setpriority(PRIO_PROCESS, Tid, Nice);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int Tasks = 8;
  int Seconds = 10;
  int ThreadsPerTask = 0;
  bool NiceConversion = false;
  for (int I = 1; I < argc; ++I) {
    const bool HasValue = I + 1 < argc;
    if (std::strcmp(argv[I], "--tasks") == 0 && HasValue)
      Tasks = std::max(1, std::atoi(argv[I + 1]));
    if (std::strcmp(argv[I], "--seconds") == 0 && HasValue)
      Seconds = std::max(1, std::atoi(argv[I + 1]));
    if (std::strcmp(argv[I], "--threads-per-task") == 0 && HasValue)
      ThreadsPerTask = std::max(0, std::atoi(argv[I + 1]));
    if (std::strcmp(argv[I], "--nice-conversion") == 0) NiceConversion = true;
  }
  // Before any thread exists, so that every conversion thread inherits it.
  const bool Pinned = bench::PinToTwoCores();
  bench::UseOffscreenWithoutDisplay();
  QApplication App(argc, argv);
  TQtDispatcher Dispatcher;
  InstallDispatcher(&Dispatcher);

  const std::filesystem::path Folder = bench::ScratchFolder("stall");
  std::filesystem::create_directories(Folder / "out");
  const std::string Clip = (Folder / "clip.mkv").string();
  if (!bench::MakeClip(Clip, "320x240", Seconds)) {
    std::fprintf(stderr, "bench_run_stall: ffmpeg could not make the clip\n");
    return 1;
  }

  int Code = 0;
  {
    TPfDataAdapter Hub(std::string(), Folder.string());
    PfDataAdapter = &Hub;
    Hub.SetOutputPath((Folder / "out").string());
    const TProfileList* Iphone = Hub.FindCatalogProfiles("iphone");
    if (!Hub.Loaded || !Iphone || Iphone->empty()) {
      std::fprintf(stderr, "bench_run_stall: run it in the build folder (no iPhone profiles)\n");
      PfDataAdapter = nullptr;
      return 1;
    }
    TVideoListFrm List(nullptr);
    List.resize(739, 430);
    List.show();
    List.AddFiles(std::vector<std::string>(Tasks, Clip));
    List.SelectAll();
    Hub.SetCurrentProfile(Iphone->front().get());

    const TStalls Idle = Measure([] { return false; }, 2000);
    QElapsedTimer Wall;
    Wall.start();
    List.Run().Encoder().ThreadsPerTask = ThreadsPerTask;
    List.ConvertSelected();
    if (NiceConversion) QTimer::singleShot(300, [] { NiceAllButUiThread(10); });
    const TStalls Run = Measure([&] { return List.Converting(); }, 0);
    const double WallS = Wall.elapsed() / 1000.0;
    const TRunTally T = List.Run().Tally();

    std::printf("%d tasks of a %d s 320x240 clip to \"%s\", %s%s%s\n", Tasks, Seconds,
                Iphone->front()->FullName.c_str(),
                Pinned ? "pinned to two cores" : "NOT pinned (sched_setaffinity failed)",
                ThreadsPerTask > 0
                    ? (", " + std::to_string(ThreadsPerTask) + " threads per task").c_str()
                    : "",
                NiceConversion ? ", conversion threads at nice 10" : "");
    std::printf("run: %.1f s, %d finished, %d failed\n", WallS, T.Finished, T.Failed);
    std::printf("longest event-loop stall: %.1f ms during the run, %.1f ms idle (ratio %.2f)\n",
                Run.LongestMs, Idle.LongestMs,
                Idle.LongestMs > 0 ? Run.LongestMs / Idle.LongestMs : 0);
    std::printf(
        "99th percentile gap: %.1f ms during the run, %.1f ms idle; target: longest < 50 ms"
        " -> %s\n",
        Run.P99Ms, Idle.P99Ms, Run.LongestMs < 50 ? "met" : "NOT met");
    if (T.Finished != Tasks) Code = 1;
    PfDataAdapter = nullptr;
  }
  InstallDispatcher(nullptr);
  std::error_code Ec;
  std::filesystem::remove_all(Folder, Ec);
  return Code;
}
