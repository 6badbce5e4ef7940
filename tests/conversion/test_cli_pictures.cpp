// What reaches the converted pictures, decoded by the ffmpeg command. The watermark: the same clip
// converted with and without it differs where the text was placed, on every picture from the
// first, and nowhere else (beyond the encoder's own noise). The crop: the source's margins go.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support_fixtures.h"

namespace fs = std::filesystem;

namespace {

struct TFrames {
  int Width = 0, Height = 0;
  std::vector<std::vector<uint8_t>> Pictures;  // RGB24, one per frame
};

// Converts Clip with mevrano-cli (video/0, near-lossless rate) and decodes every picture.
TFrames ConvertAndDecode(const TTempFolder& Dir, const std::string& Clip, const std::string& Size,
                         const std::vector<std::string>& Extra, const std::string& Tag) {
  fs::create_directories(Dir / Tag);
  std::string Cmd = ShellQuote(CliPath()) + " --profile video/0 --video-bitrate 8000K --output " +
                    ShellQuote(Dir / Tag) + " --frame-size " + Size;
  for (const std::string& E : Extra) Cmd += " " + ShellQuote(E);
  Cmd += " " + ShellQuote(Clip);
  TRunResult R = RunCommand(Cmd);
  EXPECT_EQ(R.ExitCode, 0) << R.Out << R.Err;
  std::string Out;
  std::istringstream Lines(R.Out);
  for (std::string L; std::getline(Lines, L);)
    if (L.rfind("OK\t", 0) == 0) Out = L.substr(L.rfind('\t') + 1);
  TFrames F;
  if (Out.empty()) return F;
  auto Facts = ProbeFile(Out);
  F.Width = std::stoi(Facts["video.width"]);
  F.Height = std::stoi(Facts["video.height"]);
  std::string Raw = Dir / (Tag + ".rgb");
  TRunResult D = RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(Out) +
                            " -f rawvideo -pix_fmt rgb24 -y " + ShellQuote(Raw));
  EXPECT_EQ(D.ExitCode, 0) << D.Err;
  std::ifstream In(Raw, std::ios::binary);
  std::vector<uint8_t> All((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  const size_t Size1 = static_cast<size_t>(F.Width) * F.Height * 3;
  for (size_t At = 0; At + Size1 <= All.size(); At += Size1)
    F.Pictures.emplace_back(All.begin() + At, All.begin() + At + Size1);
  return F;
}

// Mean absolute difference of two pictures over the pixels for which Inside(x, y) holds.
template <class TInside>
double MeanDiff(const TFrames& A, const std::vector<uint8_t>& Pa, const std::vector<uint8_t>& Pb,
                TInside Inside) {
  double Sum = 0;
  long Count = 0;
  for (int Y = 0; Y < A.Height; ++Y)
    for (int X = 0; X < A.Width; ++X) {
      if (!Inside(X, Y)) continue;
      for (int C = 0; C < 3; ++C) {
        size_t I = (static_cast<size_t>(Y) * A.Width + X) * 3 + C;
        Sum += std::abs(int(Pa[I]) - int(Pb[I]));
      }
      ++Count;
    }
  return Count ? Sum / (Count * 3) : 0;
}

// The top-left corner of the strongly changed pixels of one picture.
std::pair<int, int> ChangedCorner(const TFrames& A, const std::vector<uint8_t>& Pa,
                                  const std::vector<uint8_t>& Pb) {
  int MinX = A.Width, MinY = A.Height;
  for (int Y = 0; Y < A.Height; ++Y)
    for (int X = 0; X < A.Width; ++X) {
      size_t I = (static_cast<size_t>(Y) * A.Width + X) * 3;
      int D = std::abs(int(Pa[I]) - int(Pb[I])) + std::abs(int(Pa[I + 1]) - int(Pb[I + 1])) +
              std::abs(int(Pa[I + 2]) - int(Pb[I + 2]));
      if (D < 120) continue;
      MinX = std::min(MinX, X);
      MinY = std::min(MinY, Y);
    }
  return {MinX, MinY};
}

void ExpectWatermarkAtTheCentre(const TFrames& Plain, const TFrames& Marked) {
  ASSERT_EQ(Plain.Width, Marked.Width);
  ASSERT_EQ(Plain.Height, Marked.Height);
  ASSERT_GT(Plain.Pictures.size(), 10u);
  ASSERT_EQ(Plain.Pictures.size(), Marked.Pictures.size());
  const int W = Plain.Width, H = Plain.Height;
  // Left 50 %, top 50 % of the output picture: the text starts at its centre.
  auto Text = [&](int X, int Y) {
    return X >= W / 2 && X < W / 2 + 24 && Y >= H / 2 && Y < H / 2 + 18;
  };
  // Far enough from the text that the encoder's blocks around it do not reach.
  auto Away = [&](int X, int Y) { return X < W / 2 - 16 || Y < H / 2 - 16; };
  for (size_t N = 0; N < Plain.Pictures.size(); ++N) {
    SCOPED_TRACE("picture " + std::to_string(N + 1));
    const auto& A = Plain.Pictures[N];
    const auto& B = Marked.Pictures[N];
    EXPECT_GT(MeanDiff(Plain, A, B, Text), 25.0);
    EXPECT_LT(MeanDiff(Plain, A, B, Away), 1.5);
  }
  // The ink starts where the text's corner was put (anti-aliasing and chroma aside).
  auto [X0, Y0] = ChangedCorner(Plain, Plain.Pictures[0], Marked.Pictures[0]);
  EXPECT_GE(X0, W / 2 - 2);
  EXPECT_LE(X0, W / 2 + 6);
  EXPECT_GE(Y0, H / 2 - 2);
  EXPECT_LE(Y0, H / 2 + 12);
}

}  // namespace

TEST(CliWatermark, DrawnWherePlacedOnEveryPictureFromTheFirst) {
  TTempFolder Dir;
  std::string Clip = MakeClip(Dir, "clip.mkv", "128x96", 1, "-c:v ffv1");
  TFrames Plain = ConvertAndDecode(Dir, Clip, "ignore_me", {}, "plain");
  TFrames Marked = ConvertAndDecode(Dir, Clip, "ignore_me",
                                    {"--watermark", "WM", "--watermark-pos", "50,50",
                                     "--watermark-font", "DejaVu Sans,14,#000000,bold"},
                                    "marked");
  EXPECT_EQ(Plain.Width, 128);
  ExpectWatermarkAtTheCentre(Plain, Marked);
}

TEST(CliWatermark, PlacedOnTheOutputPictureWhenItIsSmallerThanTheSource) {
  TTempFolder Dir;
  // A 256x192 source converted to 128x96: the position is a share of the picture drawn on, so
  // the text lands at the output's centre and stays visible.
  std::string Clip = MakeClip(Dir, "big.mkv", "256x192", 1, "-c:v ffv1");
  TFrames Plain = ConvertAndDecode(Dir, Clip, "128x96", {}, "plain");
  TFrames Marked = ConvertAndDecode(Dir, Clip, "128x96",
                                    {"--watermark", "WM", "--watermark-pos", "50,50"}, "marked");
  EXPECT_EQ(Plain.Width, 128);
  EXPECT_EQ(Plain.Height, 96);
  ExpectWatermarkAtTheCentre(Plain, Marked);
}

TEST(CliWatermark, PlacedOnThePictureInsideLetterboxBars) {
  TTempFolder Dir;
  // A 256x96 source in a 128x96 frame: the picture is 128x48 between bars 24 rows high, and
  // the watermark's top-left place is the picture's corner, not the bar's.
  std::string Clip = MakeClip(Dir, "wide.mkv", "256x96", 1, "-c:v ffv1");
  const std::vector<std::string> Letterbox = {"--zoom", "letterbox"};
  TFrames Plain = ConvertAndDecode(Dir, Clip, "128x96", Letterbox, "plain");
  TFrames Marked = ConvertAndDecode(Dir, Clip, "128x96",
                                    {"--zoom", "letterbox", "--watermark", "WM", "--watermark-pos",
                                     "0,0", "--watermark-font", "DejaVu Sans,12,#ffffff,bold"},
                                    "marked");
  ASSERT_EQ(Plain.Height, 96);
  ASSERT_FALSE(Plain.Pictures.empty());
  ASSERT_EQ(Plain.Pictures.size(), Marked.Pictures.size());
  auto [X0, Y0] = ChangedCorner(Plain, Plain.Pictures[0], Marked.Pictures[0]);
  EXPECT_LE(X0, 6);
  EXPECT_GE(Y0, 22);
  EXPECT_LE(Y0, 34);
  // The bars stay black.
  auto Bars = [](int, int Y) { return Y < 20 || Y >= 76; };
  EXPECT_LT(MeanDiff(Plain, Plain.Pictures[0], Marked.Pictures[0], Bars), 1.0);
}

namespace {

// The pictures of a file decoded by ffmpeg with Filter applied, as RGB24.
std::vector<std::vector<uint8_t>> Decode(const TTempFolder& Dir, const std::string& File,
                                         const std::string& Filter, size_t PictureBytes) {
  std::string Raw = Dir / "decoded.rgb";
  TRunResult D =
      RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(File) + " -vf " + ShellQuote(Filter) +
                 " -f rawvideo -pix_fmt rgb24 -y " + ShellQuote(Raw));
  EXPECT_EQ(D.ExitCode, 0) << D.Err;
  std::ifstream In(Raw, std::ios::binary);
  std::vector<uint8_t> All((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  std::vector<std::vector<uint8_t>> Pictures;
  for (size_t At = 0; At + PictureBytes <= All.size(); At += PictureBytes)
    Pictures.emplace_back(All.begin() + At, All.begin() + At + PictureBytes);
  return Pictures;
}

}  // namespace

TEST(CliCrop, MarginsAreCutFromTheSourcePicture) {
  TTempFolder Dir;
  std::string Clip = MakeClip(Dir, "clip.mkv", "128x96", 1, "-c:v ffv1");
  // A quarter off the left and the right of the 128-pixel source leaves its middle 64 columns,
  // which the output keeps at 64x96.
  TFrames Ours = ConvertAndDecode(Dir, Clip, "64x96", {"--crop", "25,0,25,0"}, "cropped");
  ASSERT_EQ(Ours.Width, 64);
  ASSERT_EQ(Ours.Height, 96);
  ASSERT_FALSE(Ours.Pictures.empty());
  const size_t Bytes = 64 * 96 * 3;
  auto Middle = Decode(Dir, Clip, "crop=64:96:32:0", Bytes);
  auto Squeezed = Decode(Dir, Clip, "scale=64:96", Bytes);  // no crop at all
  ASSERT_FALSE(Middle.empty());
  auto All = [](int, int) { return true; };
  // The first picture: same source moment in all three.
  EXPECT_LT(MeanDiff(Ours, Ours.Pictures[0], Middle[0], All), 6.0);
  EXPECT_GT(MeanDiff(Ours, Ours.Pictures[0], Squeezed[0], All), 20.0);
}

TEST(CliWatermark, FontColourAndSizeFromTheCommandLine) {
  TTempFolder Dir;
  std::string Black = Dir / "black.mkv";
  TRunResult R = RunCommand(
      "ffmpeg -nostdin -v error -f lavfi -i color=black:size=160x96:rate=25 "
      "-f lavfi -i sine -t 1 -c:v ffv1 " +
      ShellQuote(Black));
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  std::map<std::string, int> Red, Other;
  for (const std::string Points : {"10", "30"}) {
    TFrames F = ConvertAndDecode(Dir, Black, "ignore_me",
                                 {"--watermark", "MMM", "--watermark-pos", "5,5",
                                  "--watermark-font", "DejaVu Sans," + Points + ",#FF0000,bold"},
                                 "pt" + Points);
    ASSERT_FALSE(F.Pictures.empty());
    const auto& P = F.Pictures[0];
    for (size_t I = 0; I + 2 < P.size(); I += 3) {
      if (P[I] > 150 && P[I + 1] < 90 && P[I + 2] < 90)
        ++Red[Points];
      else if (P[I + 1] > 90 || P[I + 2] > 90)
        ++Other[Points];
    }
  }
  EXPECT_GT(Red["10"], 20);
  EXPECT_EQ(Other["10"], 0);  // red text: no green or blue anywhere
  EXPECT_EQ(Other["30"], 0);
  EXPECT_GT(Red["30"], 4 * Red["10"]);  // three times the size, about nine times the ink
}
