// Probing a file for the media list: the facts and first picture that come back, and that the
// file is closed again once they have.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/MediaFixtures.h"
#include "common/qt/PictureChecks.h"
#include "conversion/MediaProbe.h"
#include "support_fixtures.h"

namespace fs = std::filesystem;

namespace {

// Counts the entries of /proc/self/fd, so it works on Linux only. Listing the folder takes a
// descriptor of its own, which is in each count and so cancels out when two counts are compared.
size_t OpenDescriptors() {
  size_t Count = 0;
  for ([[maybe_unused]] const auto& E : fs::directory_iterator("/proc/self/fd")) ++Count;
  return Count;
}

class MediaProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Error;
    ASSERT_TRUE(EnsureMediaLibraries("", Error)) << Error;
    // Twice is harmless: the second call finds them set up.
    ASSERT_TRUE(EnsureMediaLibraries("", Error)) << Error;
  }
  TTempFolder Dir;
};

TEST_F(MediaProbe, FactsAndFirstPicture) {
  struct TCase {
    std::string File;
    bool HasVideo;
    QSize Picture;
  };
  // The "-vn" clip has sound alone. Its expected size is 0 by 0 because that is the size of a null
  // QImage, while a default QSize would be -1 by -1.
  const TCase Cases[] = {
      {MakeClip(Dir, "clip.mp4", "64x48", 2), true, QSize(64, 48)},
      {MakeClip(Dir, "tone.wav", "64x48", 1, "-vn"), false, QSize(0, 0)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    // The marker text shows that a successful probe leaves the caller's error string alone.
    std::string Error = "untouched";
    const std::optional<TProbedMedia> M = ProbeMedia(C.File, &Error);
    ASSERT_TRUE(M.has_value());
    EXPECT_EQ(Error, "untouched");
    EXPECT_EQ(M->FilePath, C.File);
    EXPECT_NE(M->InfoText.find("Format Name:"), std::string::npos);
    EXPECT_GT(M->DurationUs, 0);
    EXPECT_EQ(M->HasVideo, C.HasVideo);
    EXPECT_EQ(M->FirstPicture.size(), C.Picture);
    EXPECT_EQ(M->PictureError, "");
  }
}

TEST_F(MediaProbe, ThePictureOutlivesTheProbe) {
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  // Declared outside the inner block so that it outlives the probe result. Copying a QImage shares
  // its pixels, so an image that merely wrapped a buffer of the probe would dangle after the
  // block.
  QImage Kept;
  {
    std::optional<TProbedMedia> M = ProbeMedia(Clip);
    ASSERT_TRUE(M.has_value());
    Kept = M->FirstPicture;
  }
  ASSERT_EQ(Kept.size(), QSize(64, 48));
  // The size alone would still be right if the pixels were lost, so the content is read as well.
  EXPECT_GT(ColourChangesAcross(Kept), 3);
}

TEST_F(MediaProbe, AFileThatDoesNotOpenGivesNothingAndTheReason) {
  const std::string Garbage = Dir / "garbage.avi";
  MakeGarbage(Garbage);
  for (const std::string& File : {Garbage, Dir / "missing.mp4"}) {
    std::string Error;
    EXPECT_FALSE(ProbeMedia(File, &Error).has_value()) << File;
    EXPECT_NE(Error, "") << File;
    // The error argument may be left out, and failure still gives an empty result.
    EXPECT_FALSE(ProbeMedia(File).has_value()) << File;
  }
}

TEST_F(MediaProbe, NoFileStaysOpen) {
  const std::string Clip = MakeClip(Dir, "clip.mp4", "64x48", 1);
  // The results are kept alive while descriptors are counted, so the files must have been closed
  // by the probe itself and not by destroying its result. One descriptor left per probe would give
  // Before + 5.
  std::vector<TProbedMedia> Kept;
  const size_t Before = OpenDescriptors();
  for (int I = 0; I < 5; ++I) Kept.push_back(*ProbeMedia(Clip));
  EXPECT_EQ(OpenDescriptors(), Before);
}

}  // namespace
