// Saving a long media list: what one save costs the event loop, for a list of 500 rows that each
// carry a profile, a trim and a watermark. The window's save takes a snapshot and hands it to the
// writer thread; the reference, measured in the same run and alternating with it, is the same
// save done whole on the UI thread (snapshot, encoding, writing and syncing the file), which is
// what the event loop would pay without the writer. The target is under 5 ms per save on the UI
// thread; nothing is asserted. Pinned to two processors (as `taskset -c 0,1` would): the UI
// thread and the writer.
//
//   bench_list_save [--rows N] [--saves S]   (defaults 500 rows, 30 saves of each kind; run from
//                                              the build folder, where Profile/ is)

#include <time.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/UnitListSaver.h"
#include "bench/BenchSupport.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/SavedList.h"
#include "conversion/StateFolder.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"

namespace {

// The calling thread's own processor time: what the save itself costs, whatever else the shared
// processors run meanwhile.
double ThreadCpuMs() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return T.tv_sec * 1e3 + T.tv_nsec / 1e6;
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V[V.size() / 2];
}

// Each row as a user leaves it: a profile, a trim and a watermark with its font.
void Dress(TVidoeItemFrm& Row, TProfile* P, int Index) {
  Row.ApplyProfile(P);
  TMediaInfo& I = Row.Info();
  I.DurationEft = std::make_unique<TDurationEft>(TDurationEft{true, 100000, 3, 700000, 30});
  auto W = std::make_unique<TWarterMarkEft>();
  W->Applied = true;
  W->Text = "Mevrano 水印 " + std::to_string(Index);
  W->FontName = "WenQuanYi Micro Hei";
  W->FontSize = 18;
  W->FontStyle = {TFontStyle::Bold};
  I.WaterMarkEft = std::move(W);
}

void Fail(const char* Why) {
  std::fprintf(stderr, "bench_list_save: %s\n", Why);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  int Rows = 500;
  int Saves = 30;
  for (int I = 1; I + 1 < argc; ++I) {
    if (std::strcmp(argv[I], "--rows") == 0) Rows = std::max(1, std::atoi(argv[I + 1]));
    if (std::strcmp(argv[I], "--saves") == 0) Saves = std::max(1, std::atoi(argv[I + 1]));
  }
  const bool Pinned = bench::PinToTwoCores();
  bench::UseOffscreenWithoutDisplay();
  QApplication App(argc, argv);

  const std::filesystem::path Folder = bench::ScratchFolder("save");
  const std::string Clip = (Folder / "clip.mkv").string();
  if (!bench::MakeClip(Clip, "64x48", 1)) Fail("ffmpeg could not make the clip");

  {  // everything that uses the folder goes before it does
    TPfDataAdapter Hub(QDir::currentPath().toStdString(), Folder.string());
    if (!Hub.Loaded || Hub.DataService->General->Catalogs.empty())
      Fail("no catalogue here (run from the build folder)");
    TProfile* Profile = Hub.DataService->General->Catalogs[0].Catalog->Profiles.at(0).get();

    TVideoListFrm List(nullptr);
    List.AddFiles(std::vector<std::string>(Rows, Clip));
    if (List.RowCount() != Rows) Fail("not every row was added");
    for (int I = 0; I < Rows; ++I) Dress(*List.RowAt(I), Profile, I);

    TSessionSlot Slot(QString::fromStdString((Folder / "state").string()));
    if (!Slot.Taken()) Fail("no state slot");
    TListSaver Saver(List, Slot, Hub.DataService->General.get());
    QEventLoop Landed;
    Saver.OnSaved = [&](bool Ok, const QString&) {
      if (!Ok) Fail("a save failed");
      Landed.quit();
    };
    const QString Reference = QString::fromStdString((Folder / "reference.json").string());

    std::vector<double> WindowMs, WholeMs, WindowCpuMs, WholeCpuMs;
    QElapsedTimer Clock;
    for (int I = 0; I < Saves; ++I) {
      // The window's save; then its write is let land before the next round.
      double Cpu = ThreadCpuMs();
      Clock.start();
      Saver.SaveNow();
      WindowMs.push_back(Clock.nsecsElapsed() / 1e6);
      WindowCpuMs.push_back(ThreadCpuMs() - Cpu);
      Landed.exec();
      // The reference: the same save whole on this thread.
      Cpu = ThreadCpuMs();
      Clock.start();
      if (!WriteFileAtomically(Reference, SavedListToJson(Saver.Snapshot()))) Fail("no reference");
      WholeMs.push_back(Clock.nsecsElapsed() / 1e6);
      WholeCpuMs.push_back(ThreadCpuMs() - Cpu);
    }
    const double Window = Median(WindowMs);
    const double Whole = Median(WholeMs);
    std::printf("list of %d rows, %d saves each, %s\n", Rows, Saves,
                Pinned ? "pinned to two cores" : "NOT pinned (sched_setaffinity failed)");
    std::printf("%-40s %8.2f ms (median, worst %.2f ms), processor time %.2f ms\n",
                "event loop per save (window)", Window,
                *std::max_element(WindowMs.begin(), WindowMs.end()), Median(WindowCpuMs));
    std::printf("%-40s %8.2f ms (median), processor time %.2f ms\n",
                "whole save on the UI thread (reference)", Whole, Median(WholeCpuMs));
    std::printf("ratio window / reference %.3f; target under 5 ms per save: %s\n",
                Whole > 0 ? Window / Whole : 0.0, Window < 5.0 ? "met" : "NOT met");
  }
  std::filesystem::remove_all(Folder);
  return 0;
}
