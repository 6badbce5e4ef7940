// Faults of the place a conversion writes to: a disk that fills up during the run and a folder
// that cannot be written. Only whole outputs remain, and a full disk is freed again. Both need
// mounts, so they run as root (as CI does) and are skipped with the reason otherwise.

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>

#include "engine/FFEncoder.h"
#include "support_convert.h"
#include "support_media.h"

using namespace EngineMedia;
namespace fs = std::filesystem;

namespace {

// A mount made for the test and undone at its end.
class TMount {
 public:
  // Runs the mount command; Error says why when it could not.
  TMount(const std::string& Command, const std::string& Point, std::string& Error) : FPoint(Point) {
    if (geteuid() != 0) {
      Error = "needs root to mount (" + Command + ")";
      return;
    }
    int Code = -1;
    const std::string Out = Run(Command + " 2>&1", &Code);
    if (Code != 0) Error = "cannot mount here: " + Out;
    FMounted = true;  // also a half-done mount (bound, not yet read-only) is undone
  }
  ~TMount() {
    if (FMounted) Run("umount " + Quote(FPoint) + " >/dev/null 2>&1");
  }
  TMount(const TMount&) = delete;
  TMount& operator=(const TMount&) = delete;

 private:
  std::string FPoint;
  bool FMounted = false;
};

// Raw pictures: 64x48 is 4.6 KB each, 640x480 460 KB, so a second fills a small disk.
TOutputOptions RawVideo(const char* Size) {
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "rawvideo";
  O.VideoFrameSize = Size;
  O.DisableAudio = true;
  return O;
}

uint64_t FreeBytes(const std::string& Dir) {
  struct statvfs S;
  return statvfs(Dir.c_str(), &S) == 0 ? uint64_t(S.f_bavail) * S.f_frsize : 0;
}

class OutputFaultsTest : public testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }
  TTempDir Tmp;
};

TEST_F(OutputFaultsTest, AFullDiskFailsTheTaskAndItsFileGoes) {
  const std::string Disk = Tmp.Path("disk");
  fs::create_directories(Disk);
  std::string Why;
  TMount M("mount -t tmpfs -o size=2m tmpfs " + Quote(Disk), Disk, Why);
  if (!Why.empty()) GTEST_SKIP() << Why;
  const uint64_t Free = FreeBytes(Disk);
  const std::string Out = Disk + "/full.avi";
  const auto R = Convert(AviClip(1.0), InputRecord(), Out, RawVideo("640x480"));
  ASSERT_TRUE(R.Accepted) << R.SetupError;
  EXPECT_TRUE(R.Task.Failed);
  EXPECT_FALSE(R.Task.Finished);
  EXPECT_NE(R.Task.ErrorText.find("No space left on device"), std::string::npos)
      << R.Task.ErrorText;
  EXPECT_FALSE(fs::exists(Out));
  EXPECT_EQ(FreeBytes(Disk), Free);  // the disk is not left full
  // The same disk takes an output that fits.
  const auto Small = Convert(AviClip(1.0), InputRecord(), Disk + "/small.avi", RawVideo("64x48"));
  EXPECT_TRUE(Small.Task.Finished) << Small.SetupError << Small.Task.ErrorText;
}

TEST_F(OutputFaultsTest, AReadOnlyFolderIsRefusedBeforeTheRunAndNothingIsWritten) {
  const std::string Real = Tmp.Path("real"), ReadOnly = Tmp.Path("readonly");
  fs::create_directories(Real);
  fs::create_directories(ReadOnly);
  std::string Why;
  TMount M("mount --bind " + Quote(Real) + " " + Quote(ReadOnly) + " && mount -o remount,bind,ro " +
               Quote(ReadOnly),
           ReadOnly, Why);
  if (!Why.empty()) GTEST_SKIP() << Why;
  const auto R = Convert(AviClip(0.5), InputRecord(), ReadOnly + "/out.avi", RawVideo("64x48"));
  EXPECT_FALSE(R.Accepted);
  EXPECT_NE(R.SetupError.find("Read-only file system"), std::string::npos) << R.SetupError;
  EXPECT_TRUE(fs::is_empty(Real));
}

}  // namespace
