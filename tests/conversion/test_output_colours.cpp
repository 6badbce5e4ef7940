// Outputs have the colours of their sources and say which they are: an HDR source (10-bit HEVC,
// BT.2020 with HLG or PQ) becomes 8-bit BT.709 SDR as FFmpeg's own tone-map chain makes it, and
// colour bars keep their colours through outputs that state their matrix and through those that
// cannot (which then hold what players assume of their size), an HD source scaled to SD included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "support_fixtures.h"

namespace {

// Converts Input with mevrano-cli through Profile into its own folder; the output, or empty.
std::string Convert(const TTempFolder& Dir, const std::string& Input, const std::string& Profile) {
  const std::string Out =
      Dir / ("out-" + std::to_string(std::hash<std::string>()(Input + Profile)));
  const TRunResult R = RunCommand("mkdir -p " + ShellQuote(Out) + " && " + ShellQuote(CliPath()) +
                                  " --profile " + Profile + " --output " + ShellQuote(Out) + " " +
                                  ShellQuote(Input) + " </dev/null");
  std::istringstream In(R.Out);
  for (std::string L; std::getline(In, L);)
    if (L.rfind("OK\t", 0) == 0) return L.substr(L.rfind('\t') + 1);
  ADD_FAILURE() << "no output: " << R.Out << R.Err;
  return "";
}

std::string Make(const TTempFolder& Dir, const std::string& Name, const std::string& Args) {
  const std::string File = Dir / Name;
  const TRunResult R =
      RunCommand("ffmpeg -nostdin -v error -y " + Args + " " + ShellQuote(File) + " </dev/null");
  EXPECT_EQ(R.ExitCode, 0) << R.Err;
  return File;
}

// Mean luma and saturation over every picture (FFmpeg's signalstats), after Filters.
struct TStats {
  double Luma = 0, Saturation = 0;
};
TStats Stats(const std::string& File, const std::string& Filters = "") {
  const TRunResult R =
      RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(File) + " -vf " +
                 ShellQuote(Filters + "signalstats,metadata=print:file=-") + " -f null -");
  TStats S;
  int Y = 0, Sat = 0;
  std::istringstream In(R.Out);
  for (std::string L; std::getline(In, L);) {
    if (L.rfind("lavfi.signalstats.YAVG=", 0) == 0) S.Luma += std::atof(L.c_str() + 23), ++Y;
    if (L.rfind("lavfi.signalstats.SATAVG=", 0) == 0)
      S.Saturation += std::atof(L.c_str() + 25), ++Sat;
  }
  if (Y) S.Luma /= Y;
  if (Sat) S.Saturation /= Sat;
  return S;
}

// The RGB colour of each of the seven upper bars of SMPTE bars in the first picture, as FFmpeg
// decodes the file: by its tags, and without tags as BT.601.
std::vector<int> BarColours(const std::string& File, const std::string& Filters = "") {
  const int W = 70, H = 48;
  const TRunResult R = RunCommand(
      "ffmpeg -nostdin -v error -i " + ShellQuote(File) + " -frames:v 1 -vf " +
      ShellQuote(Filters + "scale=70:48:flags=area,format=rgb24") + " -f rawvideo -");
  std::vector<int> Out;
  if (R.Out.size() < size_t(W) * H * 3) return Out;
  for (int Bar = 0; Bar < 7; ++Bar)
    for (int C = 0; C < 3; ++C)
      Out.push_back(static_cast<uint8_t>(R.Out[(H / 3 * W + Bar * 10 + 5) * 3 + C]));
  return Out;
}

int LargestDifference(const std::vector<int>& A, const std::vector<int>& B) {
  if (A.size() != B.size() || A.empty()) return 255;
  int Most = 0;
  for (size_t I = 0; I < A.size(); ++I) Most = std::max(Most, std::abs(A[I] - B[I]));
  return Most;
}

}  // namespace

TEST(OutputColours, HdrSourcesBecomeBt709SdrAsFfmpegsToneMapMakesThem) {
  TTempFolder Dir;
  const std::string Reference =
      "zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
      "zscale=t=bt709:m=bt709:r=tv,format=yuv420p,";
  for (const char* Transfer : {"arib-std-b67", "smpte2084"}) {
    const std::string Source =
        Make(Dir, std::string(Transfer) + ".mp4",
             "-f lavfi -i testsrc2=size=128x96:rate=25:duration=1 -c:v libx265 -x265-params "
             "log-level=error -pix_fmt yuv420p10le -color_primaries bt2020 -colorspace bt2020nc "
             "-color_trc " +
                 std::string(Transfer));
    const TStats Want = Stats(Source, Reference);
    ASSERT_GT(Want.Luma, 0);
    // A phone's MP4, which states its colours, and an AVI, which cannot.
    for (const char* Profile : {"iphone/2", "video/1"}) {
      SCOPED_TRACE(std::string(Transfer) + " through " + Profile);
      const std::string Out = Convert(Dir, Source, Profile);
      ASSERT_FALSE(Out.empty());
      auto F = ProbeFile(Out);
      EXPECT_EQ(F["video.pix_fmt"], "yuv420p");
      if (std::string(Profile) == "iphone/2") {
        EXPECT_EQ(F["video.color_transfer"], "bt709");
        EXPECT_EQ(F["video.color_primaries"], "bt709");
        EXPECT_EQ(F["video.color_space"], "bt709");
      }
      const TStats Got = Stats(Out);
      EXPECT_NEAR(Got.Luma, Want.Luma, Want.Luma * 0.1);
      EXPECT_NEAR(Got.Saturation, Want.Saturation, Want.Saturation * 0.1);
    }
  }
}

// zimg needs whole chroma samples; an odd-sized HDR picture converts all the same, its bars
// coloured as FFmpeg's chain colours it padded to even.
TEST(OutputColours, OddSizedHdrSourcesBecomeBt709Sdr) {
  TTempFolder Dir;
  const std::string Source =
      Make(Dir, "pq-odd.mkv",
           "-f lavfi -i smptebars=size=69x47:rate=25:duration=1 -vf format=yuv420p10le -c:v ffv1 "
           "-color_primaries bt2020 -color_trc smpte2084 -colorspace bt2020nc");
  const std::vector<int> Want =
      BarColours(Source,
                 "pad=70:48:0:0,zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,"
                 "tonemap=tonemap=hable:desat=0,zscale=t=bt709:m=bt709:r=tv,format=yuv420p,"
                 "crop=69:47:0:0:exact=1,");
  ASSERT_EQ(Want.size(), 21u);
  // H.264 MP4 says BT.709; the AVI's MPEG-4 cannot, so holds the BT.601 of its SD size.
  for (const char* Profile : {"video/0", "video/1"}) {
    SCOPED_TRACE(Profile);
    const std::string Out = Convert(Dir, Source, Profile);
    ASSERT_FALSE(Out.empty());
    auto F = ProbeFile(Out);
    EXPECT_EQ(F["video.pix_fmt"], "yuv420p");
    if (std::string(Profile) == "video/0") {
      EXPECT_EQ(F["video.color_transfer"], "bt709");
      EXPECT_EQ(F["video.color_space"], "bt709");
    }
    EXPECT_LE(LargestDifference(BarColours(Out), Want), 10);
  }
}

TEST(OutputColours, SdrBarsKeepTheirColoursAndTheTagsSayTheMatrix) {
  TTempFolder Dir;
  struct TSource {
    std::string File;
    bool Hd;  // BT.709; else BT.601, under either of its two tags
  };
  // 4:3, so that every output below fills its frame with the bars. An HD source tagged BT.709,
  // an untagged SD one (BT.601 by its size), and RGB pictures.
  const TSource Sources[] = {
      {Make(Dir, "hd.mkv",
            "-f lavfi -i smptebars=size=960x720:rate=25:duration=1 -c:v libx264 -qp 0 -pix_fmt "
            "yuv420p -colorspace bt709 -color_primaries bt709 -color_trc bt709"),
       true},
      {Make(Dir, "sd.mkv",
            "-f lavfi -i smptebars=size=640x480:rate=25:duration=1 -c:v libx264 -qp 0 -pix_fmt "
            "yuv420p"),
       false},
      {Make(Dir, "rgb.mkv",
            "-f lavfi -i smptebars=size=640x480:rate=25:duration=1 -c:v png -pix_fmt rgb24"),
       false},
  };
  // H.264 MP4 and MPEG-2 state their colours; MPEG-4 in AVI and the VCD's MPEG-1 cannot, and
  // are SD, so their pictures must be BT.601.
  const struct {
    const char* Profile;
    bool States;
  } Outputs[] = {{"video/0", true}, {"video/4", true}, {"video/1", false}, {"disc/0", false}};
  for (const TSource& S : Sources) {
    const std::vector<int> Want = BarColours(S.File);
    ASSERT_EQ(Want.size(), 21u) << S.File;
    for (const auto& O : Outputs) {
      SCOPED_TRACE(S.File + " through " + O.Profile);
      const std::string Out = Convert(Dir, S.File, O.Profile);
      ASSERT_FALSE(Out.empty());
      EXPECT_LE(LargestDifference(BarColours(Out), Want), 10);
      auto F = ProbeFile(Out);
      if (O.States) {
        const std::string M = F["video.color_space"];
        if (S.Hd)
          EXPECT_EQ(M, "bt709");
        else
          EXPECT_TRUE(M == "smpte170m" || M == "bt470bg") << M;
        EXPECT_NE(F["video.color_primaries"], "unknown");
        EXPECT_NE(F["video.color_transfer"], "unknown");
        EXPECT_EQ(F["video.color_range"], "tv");
      }
    }
  }
}
