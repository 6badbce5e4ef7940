// A video filmed upright on a phone (pictures stored on their side, with a display matrix), from
// adding it to the list to the converted file: an upright thumbnail, and an upright portrait
// output that fills the phone's screen.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "conversion/MediaProbe.h"
#include "support_fixtures.h"

namespace fs = std::filesystem;

namespace {
// Both tests start from a clip whose pictures are stored 96x64 and only marked as turned. SetUp
// builds it afresh for each test in that test's own folder; one test then compares the probed
// thumbnail with ffmpeg's decoding, the other converts the clip through the command line and
// probes the result.
class PhoneVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Error;
    ASSERT_TRUE(EnsureMediaLibraries("", Error)) << Error;
    const std::string Plain = MakeClip(Dir, "plain.mp4", "96x64", 1, "-pix_fmt yuv420p");
    Turned = Dir / "turned.mp4";
    // Stream copy leaves the stored pictures lying at 96x64, so only the rotation entry can make a
    // reader show them upright.
    const TRunResult R = RunCommand("ffmpeg -nostdin -v error -y -i " + ShellQuote(Plain) +
                                    " -c copy -metadata:s:v:0 rotate=90 " + ShellQuote(Turned));
    ASSERT_EQ(R.ExitCode, 0) << R.Err;
  }
  TTempFolder Dir;
  std::string Turned;
};
}  // namespace

TEST_F(PhoneVideo, TheThumbnailStandsUprightAsTheCommandLineShowsIt) {
  const std::optional<TProbedMedia> M = ProbeMedia(Turned);
  ASSERT_TRUE(M.has_value());
  ASSERT_EQ(M->FirstPicture.size(), QSize(64, 96));
  // ffmpeg applies the rotation itself when decoding, so these bytes are an upright reference of
  // 64 * 96 * 3 = 18432 bytes.
  const TRunResult Ref = RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(Turned) +
                                    " -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
  ASSERT_EQ(Ref.Out.size(), 64u * 96 * 3);
  const QImage Picture = M->FirstPicture.convertToFormat(QImage::Format_RGB888);
  double Sum = 0;
  // X counts colour bytes, 192 to a row, not pixels.
  for (int Y = 0; Y < 96; ++Y)
    for (int X = 0; X < 64 * 3; ++X)
      Sum +=
          std::abs(Picture.constScanLine(Y)[X] - static_cast<uint8_t>(Ref.Out[(Y * 64) * 3 + X]));
  // The mean difference per colour byte, which leaves room for rounding between two YUV to RGB
  // conversions.
  EXPECT_LT(Sum / (64 * 96 * 3), 3.0);
}

TEST_F(PhoneVideo, AnIphoneProfileMakesAnUprightPortraitFile) {
  const std::string Out = Dir / "out";
  fs::create_directories(Out);
  const TRunResult R = RunCommand(ShellQuote(CliPath()) + " --profile iphone/1 --output " +
                                  ShellQuote(Out) + " " + ShellQuote(Turned) + " </dev/null");
  ASSERT_EQ(R.ExitCode, 0) << R.Out << R.Err;
  std::string Made;
  std::istringstream Lines(R.Out);
  for (std::string L; std::getline(Lines, L);)
    if (L.rfind("OK\t", 0) == 0) Made = L.substr(L.rfind('\t') + 1);
  ASSERT_FALSE(Made.empty()) << R.Out;
  const auto P = ProbeFile(Made);
  // The profile's 960x640, turned.
  EXPECT_EQ(P.at("video.width") + "x" + P.at("video.height"), "640x960");
  // A rotation left in the output would make players turn the already upright picture again.
  for (const auto& [Key, Value] : P) EXPECT_EQ(Key.find("side_data"), std::string::npos) << Key;
}
