/*
 * Prepares a benchmark run through the affinity mask, the environment and the shell; the pinning
 * and the platform choice act on the whole run, so they come before QApplication is built.
 */
#include "BenchSupport.h"

#include <sched.h>

#include <cstdlib>
#include <random>

namespace bench {

bool PinToTwoCores() {
  cpu_set_t Allowed;
  CPU_ZERO(&Allowed);
  if (sched_getaffinity(0, sizeof Allowed, &Allowed) != 0) return false;
  cpu_set_t Set;
  CPU_ZERO(&Set);
  int Taken = 0;
  // Goes upward through the allowed mask: with cores 2, 5 and 7 allowed, Set gets 2 and 5.
  for (int Cpu = 0; Cpu < CPU_SETSIZE && Taken < 2; ++Cpu)
    if (CPU_ISSET(Cpu, &Allowed)) {
      CPU_SET(Cpu, &Set);
      ++Taken;
    }
  // With one core allowed Taken stays 1, and the affinity is left unchanged.
  return Taken == 2 && sched_setaffinity(0, sizeof Set, &Set) == 0;
}

void UseOffscreenWithoutDisplay() {
  const char* Display = std::getenv("DISPLAY");
  const char* Platform = std::getenv("QT_QPA_PLATFORM");
  // A variable set to an empty string counts as unset.
  if ((!Display || !*Display) && (!Platform || !*Platform)) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

std::filesystem::path ScratchFolder(const std::string& Tag) {
  std::random_device R;
  const std::filesystem::path Folder =
      std::filesystem::temp_directory_path() / ("mevrano-bench-" + Tag + "-" + std::to_string(R()));
  std::filesystem::create_directories(Folder);
  return Folder;
}

bool MakeClip(const std::filesystem::path& Clip, const std::string& Size, int Seconds) {
  // The folder is ours and the name fixed, so quoting it in single quotes is enough.
  const std::string Length = std::to_string(Seconds);
  const std::string Make = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=" +
                           Size + ":rate=25:duration=" + Length +
                           " -f lavfi -i sine=frequency=440:duration=" + Length +
                           " -pix_fmt yuv420p -shortest '" + Clip.string() + "'";
  // A missing ffmpeg also gives a nonzero shell status, hence false.
  return std::system(Make.c_str()) == 0;
}

}  // namespace bench
