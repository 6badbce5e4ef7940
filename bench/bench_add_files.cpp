// Adding many files to the media list: the time from the add until every row is on screen
// (probed, thumbnail decoded, laid out and painted), against running ffprobe once per file on the
// same files in the same run. Prints both times and their ratio, and the memory the rows take.
//
//   bench_add_files [--count N]     (default 200; run from the build folder)

#include <unistd.h>

#include <QApplication>
#include <QScrollArea>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitTools.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point Start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
}

// Resident memory of this process in kilobytes.
long ResidentKb() {
  std::ifstream Statm("/proc/self/statm");
  long Size = 0, Resident = 0;
  Statm >> Size >> Resident;
  return Resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool Run(const std::string& Command) { return std::system(Command.c_str()) == 0; }

std::string Quote(const std::string& S) { return "'" + S + "'"; }

}  // namespace

int main(int argc, char** argv) {
  int Count = 200;
  for (int I = 1; I + 1 < argc; ++I)
    if (std::strcmp(argv[I], "--count") == 0) Count = std::max(1, std::atoi(argv[I + 1]));
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);

  // The files: two-second 1280x720 clips with sound, each its own file.
  std::random_device R;
  const std::filesystem::path Folder =
      std::filesystem::temp_directory_path() / ("mevrano-bench-add-" + std::to_string(R()));
  std::filesystem::create_directories(Folder);
  const std::string First = (Folder / "clip000.mp4").string();
  if (!Run("ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "
           "testsrc=size=1280x720:rate=25:duration=2 -f lavfi -i sine=duration=2 "
           "-pix_fmt yuv420p -shortest " +
           Quote(First))) {
    std::fprintf(stderr, "ffmpeg could not make the fixture clip\n");
    return 1;
  }
  std::vector<std::string> Files{First};
  for (int I = 1; I < Count; ++I) {
    char Name[32];
    std::snprintf(Name, sizeof Name, "clip%03d.mp4", I);
    const std::filesystem::path P = Folder / Name;
    std::filesystem::copy_file(First, P);
    Files.push_back(P.string());
  }

  // Reference: ffprobe once per file, describing format and streams.
  const auto ProbeStart = TClock::now();
  for (const std::string& F : Files)
    if (!Run("ffprobe -v error -show_format -show_streams " + Quote(F) + " >/dev/null")) {
      std::fprintf(stderr, "ffprobe failed on %s\n", F.c_str());
      return 1;
    }
  const double ProbeMs = MsSince(ProbeStart);

  // Ours: the list in a shown window, as in the program.
  TPfDataAdapter Hub;
  TPFTools Tools;
  PfDataAdapter = &Hub;
  PFTools = &Tools;
  int Shown = 0;
  double ListMs = 0;
  long RowsKb = 0;
  {
    TVideoListFrm List(nullptr);
    List.resize(733, 474);
    List.show();
    QApplication::processEvents();

    const long BeforeKb = ResidentKb();
    const auto AddStart = TClock::now();
    List.AddFiles(Files);
    // Until every row has been laid out and painted: the content is painted in one go.
    List.scrlbxVLContent->widget()->repaint();
    QApplication::processEvents();
    ListMs = MsSince(AddStart);
    RowsKb = ResidentKb() - BeforeKb;

    for (int I = 0; I < List.RowCount(); ++I)
      if (!List.RowAt(I)->Thumbnail().isNull()) ++Shown;
  }
  PfDataAdapter = nullptr;
  PFTools = nullptr;
  std::filesystem::remove_all(Folder);

  if (Shown != Count) {
    std::fprintf(stderr, "only %d of %d rows got their thumbnail\n", Shown, Count);
    return 1;
  }
  std::printf("files: %d\n", Count);
  std::printf("ffprobe once per file: %.1f ms (%.2f ms per file)\n", ProbeMs, ProbeMs / Count);
  std::printf("media list, add until shown: %.1f ms (%.2f ms per file)\n", ListMs, ListMs / Count);
  std::printf("ratio list / ffprobe: %.3f\n", ListMs / ProbeMs);
  std::printf("memory of the rows: %.1f MB (%.0f KB per row)\n", RowsKb / 1024.0,
              static_cast<double>(RowsKb) / Count);
  return 0;
}
