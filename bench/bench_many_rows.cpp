// A long media list: adding the rows, selecting them with a Shift press (and the select-all
// and unselect-all commands), removing one row near the top and removing the selection, each timed
// until the list is idle again (laid out, painted, the removed rows deleted). The same steps run
// with a short list first; the per-row cost of the long list against the short one's is the ratio
// that shows work growing faster than the list (1.0: linear). Probing the same files without a list
// is the reference for adding.
//
//   bench_many_rows [--rows N] [--short M]   (defaults 500 and 50; run from the build folder,
//                                             where Skin/ is, to time the skinned rows)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "conversion/MediaProbe.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"

namespace {

struct TFigures {
  int Rows = 0;
  double ProbeMs = 0;        // probing the files alone
  double AddMs = 0;          // AddFiles until idle
  double ShiftMs = 0;        // a Shift press from the first row to the last
  double RemoveOneMs = 0;    // the second row's remove button
  double RemoveAllMs = 0;    // removing every selected row
  double ClickWorstMs = 0;   // the slowest of single plain presses spread over the list
  double SelectAllMs = 0;    // the select-all command
  double UnselectAllMs = 0;  // the unselect-all command
};

// Runs posted events (deferred deletes included) until nothing is left to do.
void Settle() {
  for (int I = 0; I < 3; ++I) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

template <typename F>
double TimeMs(F&& Step) {
  QElapsedTimer Clock;
  Clock.start();
  Step();
  Settle();
  return Clock.nsecsElapsed() / 1e6;
}

TFigures Measure(const std::string& Clip, int Rows) {
  TFigures F;
  F.Rows = Rows;
  const std::vector<std::string> Files(Rows, Clip);
  F.ProbeMs = TimeMs([&] {
    for (const std::string& File : Files) (void)ProbeMedia(File);
  });

  TVideoListFrm List(nullptr);
  List.resize(739, 430);
  List.show();
  Settle();
  F.AddMs = TimeMs([&] { List.AddFiles(Files); });
  if (List.RowCount() != Rows) {
    std::fprintf(stderr, "bench_many_rows: %d of %d rows were added\n", List.RowCount(), Rows);
    std::exit(1);
  }

  for (int Step = 0; Step < 10; ++Step) {
    TVidoeItemFrm* Row = List.RowAt(Rows * Step / 10);
    const double Ms =
        TimeMs([&] { List.ClickItem(Row->Info().ItemName, Qt::NoModifier, &Row->Info()); });
    F.ClickWorstMs = std::max(F.ClickWorstMs, Ms);
  }
  F.SelectAllMs = TimeMs([&] { List.SelectAll(); });
  F.UnselectAllMs = TimeMs([&] { List.UnselectAll(); });
  TVidoeItemFrm* First = List.RowAt(0);
  TVidoeItemFrm* Last = List.RowAt(Rows - 1);
  List.ClickItem(First->Info().ItemName, Qt::NoModifier, &First->Info());
  Settle();
  F.ShiftMs =
      TimeMs([&] { List.ClickItem(Last->Info().ItemName, Qt::ShiftModifier, &Last->Info()); });
  if (List.Selection().Count() != Rows) {
    std::fprintf(stderr, "bench_many_rows: Shift selected %d of %d rows\n",
                 List.Selection().Count(), Rows);
    std::exit(1);
  }
  F.RemoveOneMs = TimeMs([&] { List.RemoveItem(List.RowAt(1)); });
  F.RemoveAllMs = TimeMs([&] { List.RemoveSelected(); });
  if (List.RowCount() != 0) {
    std::fprintf(stderr, "bench_many_rows: %d rows stayed after removing\n", List.RowCount());
    std::exit(1);
  }
  return F;
}

void Print(const char* What, double ShortMs, int ShortRows, double LongMs, int LongRows,
           bool PerRow) {
  const double ShortUnit = PerRow ? ShortMs / ShortRows : ShortMs;
  const double LongUnit = PerRow ? LongMs / LongRows : LongMs;
  std::printf("%-28s %9.1f ms %9.1f ms   %s %8.3f ms %8.3f ms   ratio %.2f\n", What, ShortMs,
              LongMs, PerRow ? "per row" : "per op ", ShortUnit, LongUnit,
              ShortUnit > 0 ? LongUnit / ShortUnit : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  int LongRows = 500;
  int ShortRows = 50;
  for (int I = 1; I + 1 < argc; ++I) {
    if (std::strcmp(argv[I], "--rows") == 0) LongRows = std::max(2, std::atoi(argv[I + 1]));
    if (std::strcmp(argv[I], "--short") == 0) ShortRows = std::max(2, std::atoi(argv[I + 1]));
  }
  bench::UseOffscreenWithoutDisplay();
  QApplication App(argc, argv);
  QFile Sheet("Skin/Aluminium.qss");
  const bool Skinned = Sheet.open(QIODevice::ReadOnly | QIODevice::Text);
  if (Skinned) App.setStyleSheet(QString::fromUtf8(Sheet.readAll()));

  const std::filesystem::path Folder = bench::ScratchFolder("rows");
  const std::string Clip = (Folder / "clip.mkv").string();
  if (!bench::MakeClip(Clip, "64x48", 1)) {
    std::fprintf(stderr, "bench_many_rows: ffmpeg could not make the clip\n");
    return 1;
  }
  std::string Error;
  if (!EnsureMediaLibraries("LibAV", Error)) {
    std::fprintf(stderr, "bench_many_rows: %s\n", Error.c_str());
    return 1;
  }

  (void)Measure(Clip, ShortRows);  // warms the caches: fonts, styles, the file
  const TFigures S = Measure(Clip, ShortRows);
  const TFigures L = Measure(Clip, LongRows);
  std::printf("media list of %d rows against %d rows (a 64x48 clip, %s)\n", L.Rows, S.Rows,
              Skinned ? "skinned" : "no skin: run from the build folder");
  std::printf("%-28s %12s %12s\n", "", (std::to_string(S.Rows) + " rows").c_str(),
              (std::to_string(L.Rows) + " rows").c_str());
  Print("probing alone (reference)", S.ProbeMs, S.Rows, L.ProbeMs, L.Rows, true);
  Print("adding", S.AddMs, S.Rows, L.AddMs, L.Rows, true);
  Print("Shift press, first to last", S.ShiftMs, S.Rows, L.ShiftMs, L.Rows, true);
  Print("select all", S.SelectAllMs, S.Rows, L.SelectAllMs, L.Rows, true);
  Print("unselect all", S.UnselectAllMs, S.Rows, L.UnselectAllMs, L.Rows, true);
  Print("removing the selection", S.RemoveAllMs, S.Rows - 1, L.RemoveAllMs, L.Rows - 1, true);
  Print("removing one row", S.RemoveOneMs, S.Rows, L.RemoveOneMs, L.Rows, false);
  Print("slowest plain press", S.ClickWorstMs, S.Rows, L.ClickWorstMs, L.Rows, false);
  std::printf("adding against probing alone: %.2f (%d rows), %.2f (%d rows)\n",
              S.ProbeMs > 0 ? S.AddMs / S.ProbeMs : 0.0, S.Rows,
              L.ProbeMs > 0 ? L.AddMs / L.ProbeMs : 0.0, L.Rows);

  std::error_code Ec;
  std::filesystem::remove_all(Folder, Ec);
  return 0;
}
