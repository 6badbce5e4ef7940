// An HEVC task keeps to the processors the program may use: x265's threads, which bind
// themselves to whole NUMA nodes, stay within the affinity mask the process was started with.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support_convert.h"
#include "support_media.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

using namespace EngineMedia;

namespace {

// "0-3,8" as the set of processors it names.
std::set<int> ProcessorList(const std::string& Text) {
  std::set<int> Out;
  std::istringstream In(Text);
  for (std::string Range; std::getline(In, Range, ',');) {
    const size_t Dash = Range.find('-');
    const int From = std::stoi(Range.substr(0, Dash));
    const int To = Dash == std::string::npos ? From : std::stoi(Range.substr(Dash + 1));
    for (int P = From; P <= To; ++P) Out.insert(P);
  }
  return Out;
}

// Each thread of this process with the processors it may run on, from /proc/self/task/*/status.
std::vector<std::set<int>> ThreadMasks() {
  std::vector<std::set<int>> Masks;
  DIR* Dir = opendir("/proc/self/task");
  if (!Dir) return Masks;
  while (const dirent* E = readdir(Dir)) {
    if (E->d_name[0] == '.') continue;
    std::ifstream Status(std::string("/proc/self/task/") + E->d_name + "/status");
    for (std::string Line; std::getline(Status, Line);)
      if (Line.rfind("Cpus_allowed_list:", 0) == 0)
        Masks.push_back(ProcessorList(Line.substr(Line.find_first_not_of(" \t", 18))));
  }
  closedir(Dir);
  return Masks;
}

// Keeps the calling thread (and what it starts) on the first Count processors it may use, like
// `taskset`, until the end of the scope.
class TPinned {
 public:
  explicit TPinned(int Count) {
    sched_getaffinity(0, sizeof(FOld), &FOld);
    CPU_ZERO(&FNew);
    for (int P = 0, Taken = 0; P < CPU_SETSIZE && Taken < Count; ++P)
      if (CPU_ISSET(P, &FOld)) CPU_SET(P, &FNew), ++Taken, Processors.insert(P);
    sched_setaffinity(0, sizeof(FNew), &FNew);
  }
  ~TPinned() { sched_setaffinity(0, sizeof(FOld), &FOld); }
  std::set<int> Processors;

 private:
  cpu_set_t FOld, FNew;
};

}  // namespace

TEST(X265Affinity, EveryThreadOfAnHevcTaskStaysWithinTheMask) {
  PrepareEngine();
  if (!avcodec_find_encoder_by_name("libx265")) GTEST_SKIP() << "FFmpeg without libx265";
  cpu_set_t All;
  sched_getaffinity(0, sizeof(All), &All);
  const int Usable = CPU_COUNT(&All);
  if (Usable < 2) GTEST_SKIP() << "one processor: nothing to escape to";
  const std::string In = AviClip(3, 320, 240);
  ASSERT_FALSE(In.empty());
  TTempDir Dir;

  const TPinned Pin(std::min(4, Usable - 1));
  TFFEncoder Encoder;
  size_t MostThreads = 0;
  std::set<int> Escaped;
  int Checks = 0;
  // Checked at every picture, on the conversion thread, while x265's threads are at work.
  Encoder.OnVideoOutputHook = [&](TVideoHookInfo&) {
    const std::vector<std::set<int>> Masks = ThreadMasks();
    MostThreads = std::max(MostThreads, Masks.size());
    for (const std::set<int>& M : Masks)
      for (int P : M)
        if (!Pin.Processors.count(P)) Escaped.insert(P);
    ++Checks;
  };
  TOutputOptions Out = OutputRecord();
  Out.FileExt = ".mkv";
  Out.VideoEncoder = "libx265";
  Out.AudioEncoder = "aac";
  Out.EnableVideoOutputHook = true;
  const TConvertResult R = Convert(Encoder, In, InputRecord(), Dir.Path("out.mkv"), Out);
  ASSERT_TRUE(R.Accepted) << R.SetupError;
  EXPECT_TRUE(R.Task.Finished) << R.Task.ErrorText;
  EXPECT_GE(Checks, 50);
  // x265 ran threads of its own (a pool at least), and none of them left the mask.
  EXPECT_GT(MostThreads, 4u);
  EXPECT_TRUE(Escaped.empty()) << "threads ran on " << Escaped.size() << " other processors";
  EXPECT_EQ(Probe(Dir.Path("out.mkv"))["video.codec_name"], "hevc");
}
