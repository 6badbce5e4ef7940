// What the converted files carry for the places people take them: the source's own frame rate
// (a phone's cap divides it, never repeats pictures). Checked with ffprobe and ffmpeg on files
// made by mevrano-cli through the shipped profiles.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support_fixtures.h"

namespace {

double Rate(const std::string& Fraction) {
  const size_t Slash = Fraction.find('/');
  if (Slash == std::string::npos) return std::atof(Fraction.c_str());
  const double D = std::atof(Fraction.c_str() + Slash + 1);
  return D > 0 ? std::atof(Fraction.substr(0, Slash).c_str()) / D : 0;
}

// Converts Input with mevrano-cli and the extra arguments; the output file, or empty.
std::string Convert(const TTempFolder& Dir, const std::string& Input, const std::string& Args) {
  const TRunResult R = RunCommand(ShellQuote(CliPath()) + " --output " + ShellQuote(Dir.Path()) +
                                  " " + Args + " " + ShellQuote(Input) + " </dev/null");
  std::istringstream In(R.Out);
  for (std::string L; std::getline(In, L);)
    if (L.rfind("OK\t", 0) == 0) return L.substr(L.rfind('\t') + 1);
  ADD_FAILURE() << "no output: " << R.Out << R.Err;
  return "";
}

// The PSNR in dB of each decoded picture against the one before it (small grey pictures): a
// picture shown twice scores far above the others.
std::vector<double> NeighbourPsnr(const std::string& File) {
  const int W = 80, H = 60;
  const TRunResult R = RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(File) +
                                  " -vf scale=80:60 -f rawvideo -pix_fmt gray -");
  std::vector<double> Out;
  const size_t Size = static_cast<size_t>(W) * H;
  for (size_t At = Size; At + Size <= R.Out.size(); At += Size) {
    double Sum = 0;
    for (size_t I = 0; I < Size; ++I) {
      const double D =
          static_cast<uint8_t>(R.Out[At + I]) - static_cast<uint8_t>(R.Out[At - Size + I]);
      Sum += D * D;
    }
    const double Mse = Sum / Size;
    Out.push_back(Mse == 0 ? 100.0 : 10 * std::log10(255.0 * 255.0 / Mse));
  }
  return Out;
}

}  // namespace

// iphone/0 is the first iPhone profile, H.264 at 480x320 with a cap of 30 pictures a second.
TEST(OutputRules, TheSourcesFrameRateIsKeptAndAPhonesCapDividesIt) {
  TTempFolder Dir;
  struct TCase {
    const char* Source;  // the source's rate
    const char* Picked;  // --frame-rate; empty: the profile's default (the source's own)
    double Want;
    bool EveryPictureNew;
  };
  const TCase Cases[] = {
      {"25", "", 25, true},
      {"24", "", 24, true},
      {"30000/1001", "", 29.97, true},
      {"60", "", 30, true},
      {"50", "", 25, true},
      {"30", "25", 25, false},
      {"60000/1001", "", 29.97, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Source) + " picked " + C.Picked);
    const std::string Name = std::string("rate-") + std::to_string(Rate(C.Source)) + ".mkv";
    const TRunResult Made = RunCommand(
        "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=160x120:duration=2:rate=" +
        std::string(C.Source) + " -c:v libx264 -qp 0 " + ShellQuote(Dir / Name));
    ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
    std::string Args = "--profile iphone/0";
    if (*C.Picked) Args += std::string(" --frame-rate ") + C.Picked;
    const std::string Out = Convert(Dir, Dir / Name, Args);
    ASSERT_FALSE(Out.empty());
    const auto F = ProbeFile(Out);
    EXPECT_NEAR(Rate(F.at("video.r_frame_rate")), C.Want, 0.01);
    EXPECT_NEAR(Rate(F.at("video.avg_frame_rate")), C.Want, 0.01);
    EXPECT_NEAR(std::atof(F.at("video.nb_frames").c_str()), 2 * C.Want, 1.5);
    if (!C.EveryPictureNew) continue;
    const std::vector<double> Psnr = NeighbourPsnr(Out);
    ASSERT_GE(Psnr.size(), static_cast<size_t>(2 * C.Want - 3));
    for (size_t I = 0; I < Psnr.size(); ++I)
      EXPECT_LT(Psnr[I], 45.0) << "picture " << I + 1 << " repeats the one before it";
  }
}

// Sound alone through the H.264 phone profiles: a sound file in the profile's container, also
// from an MP3 whose cover picture is a video stream to FFmpeg.
TEST(OutputRules, SoundAloneThroughAVideoProfileGivesASoundFile) {
  TTempFolder Dir;
  const std::string Tone = "-f lavfi -i sine=frequency=440:duration=1 ";
  const std::string Wav = Dir / "song.wav", Mp3 = Dir / "song.mp3", Covered = Dir / "cover.mp3";
  for (const std::string& Cmd :
       {Tone + ShellQuote(Wav), Tone + "-c:a libmp3lame " + ShellQuote(Mp3),
        Tone +
            "-f lavfi -i color=c=red:size=64x64:d=0.04 -frames:v 1 -map 0:a -map 1:v -c:a "
            "libmp3lame "
            "-c:v mjpeg -disposition:v attached_pic -id3v2_version 3 " +
            ShellQuote(Covered)}) {
    const TRunResult Made = RunCommand("ffmpeg -nostdin -v error -y " + Cmd);
    ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
  }
  ASSERT_EQ(ProbeFile(Covered).at("video.disposition_attached_pic"), "1");
  for (int N = 0; N <= 3; ++N)
    for (const std::string& Source : {Wav, Mp3, Covered}) {
      SCOPED_TRACE("iphone/" + std::to_string(N) + " " + Source);
      const std::string Out = Convert(Dir, Source, "--profile iphone/" + std::to_string(N));
      ASSERT_FALSE(Out.empty());
      const auto F = ProbeFile(Out);
      EXPECT_EQ(F.count("video.codec_name"), 0u) << F.at("video.codec_name");
      EXPECT_EQ(F.at("audio.codec_name"), "aac");
      EXPECT_NE(F.at("format.format_name").find("mp4"), std::string::npos);
      EXPECT_NEAR(std::atof(F.at("format.duration").c_str()), 1.0, 0.1);
    }
}

// Every channel at -3 dBFS: mixed down to the phone's stereo, the peak stays at or below full
// scale; a stereo source keeps its level, and a mono one is spread over both sides at -3 dB
// each, as FFmpeg spreads it (no mixing down, so no scaling either).
TEST(OutputRules, MixingChannelsDownNeverGoesPastFullScale) {
  TTempFolder Dir;
  struct TCase {
    const char* Layout;
    int Channels;
    double LowestPeak, HighestPeak;  // dBFS of the output
  };
  const TCase Cases[] = {
      {"5.1", 6, -12.0, 0.0}, {"stereo", 2, -3.6, -2.4}, {"mono", 1, -6.6, -5.4}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Layout);
    std::string Expr;
    for (int K = 0; K < C.Channels; ++K)
      Expr += (K ? "|" : "") + std::string("0.7071*sin(2*PI*440*t)");
    const std::string Source = Dir / (std::string("loud-") + C.Layout + ".mkv");
    const TRunResult Made =
        RunCommand("ffmpeg -nostdin -v error -y -f lavfi -i " +
                   ShellQuote("aevalsrc=" + Expr + ":c=" + C.Layout + ":s=48000:d=1") +
                   " -c:a flac " + ShellQuote(Source));
    ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
    const std::string Out = Convert(Dir, Source, "--profile iphone/0");
    ASSERT_FALSE(Out.empty());
    const TRunResult Level =
        RunCommand("ffmpeg -nostdin -i " + ShellQuote(Out) + " -af volumedetect -f null - 2>&1");
    const size_t At = Level.Out.find("max_volume: ");
    ASSERT_NE(At, std::string::npos) << Level.Out;
    const double Peak = std::atof(Level.Out.c_str() + At + 12);
    EXPECT_LE(Peak, C.HighestPeak);
    EXPECT_GE(Peak, C.LowestPeak);
  }
}

// A disc profile on its default norm takes the norm from the source's rate; a norm picked stays.
TEST(OutputRules, ADiscsNormFollowsTheSourceUnlessOneIsPicked) {
  TTempFolder Dir;
  struct TCase {
    const char* Source;
    const char* Pick;  // --video-codec; empty: the profile's default (PAL)
    const char* WantSize;
    double WantRate;
  };
  const TCase Cases[] = {
      {"25", "", "720x576", 25},
      {"50", "", "720x576", 25},
      {"30000/1001", "", "720x480", 29.97},
      {"24000/1001", "", "720x480", 29.97},
      {"60000/1001", "", "720x480", 29.97},
      {"25", "NTSC", "720x480", 29.97},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Source) + " " + C.Pick);
    const std::string Name = std::string("norm-") + std::to_string(Rate(C.Source)) + ".mkv";
    const TRunResult Made =
        RunCommand("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=64x48:duration=1:rate=" +
                   std::string(C.Source) + " -c:v mpeg4 " + ShellQuote(Dir / Name));
    ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
    std::string Args = "--profile disc/2";
    if (*C.Pick) Args += std::string(" --video-codec ") + C.Pick;
    const std::string Out = Convert(Dir, Dir / Name, Args);
    ASSERT_FALSE(Out.empty());
    const auto F = ProbeFile(Out);
    EXPECT_EQ(F.at("video.width") + "x" + F.at("video.height"), C.WantSize);
    EXPECT_NEAR(Rate(F.at("video.r_frame_rate")), C.WantRate, 0.01);
  }
}

// Sound from a Matroska file (times in milliseconds) is timed in samples: on a DVD every AC-3
// packet (1536 samples at 48 kHz) comes 2880 ticks of 90 kHz after the one before, from the
// start and after a trim alike.
TEST(OutputRules, SoundIsTimedInSamplesWhateverTheSourcesClock) {
  TTempFolder Dir;
  const std::string Source = Dir / "ms.mkv";
  const TRunResult Made = RunCommand(
      "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=3 "
      "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=3 -c:v mpeg4 -c:a aac " +
      ShellQuote(Source));
  ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
  for (const std::string Extra : {"", "--trim 00:00:00.730,00:00:02.500"}) {
    SCOPED_TRACE(Extra);
    const std::string Out = Convert(Dir, Source, "--profile disc/2 " + Extra);
    ASSERT_FALSE(Out.empty());
    const TRunResult Packets =
        RunCommand("ffprobe -v error -select_streams a -show_entries packet=pts -of csv=p=0 " +
                   ShellQuote(Out));
    std::istringstream In(Packets.Out);
    std::vector<long long> Pts;
    for (std::string L; std::getline(In, L);)
      if (!L.empty() && L != "N/A") Pts.push_back(std::atoll(L.c_str()));
    ASSERT_GE(Pts.size(), 40u) << Packets.Out << Packets.Err;
    for (size_t I = 1; I < Pts.size(); ++I) EXPECT_EQ(Pts[I] - Pts[I - 1], 2880) << "packet " << I;
  }
}

// H.263 knows five landscape sizes only: a portrait phone clip stays in one with bars at its
// sides. RealMedia states whole pictures a second: 59.94 becomes 60, not 59.
TEST(OutputRules, FixedSizesAndWholeRatesTakeEverySource) {
  TTempFolder Dir;
  const std::string Portrait = Dir / "portrait.mp4", Phone = Dir / "phone.mp4";
  for (const std::string& Cmd :
       {"-f lavfi -i color=c=white:size=360x640:rate=30:duration=1 -f lavfi -i "
        "sine=duration=1 -c:v libx264 -pix_fmt yuv420p -c:a aac " +
            ShellQuote(Portrait),
        "-f lavfi -i testsrc2=size=320x180:rate=60000/1001:duration=1 -f lavfi -i "
        "sine=duration=1 -c:v libx264 -c:a aac " +
            ShellQuote(Phone)}) {
    const TRunResult Made = RunCommand("ffmpeg -nostdin -v error -y " + Cmd);
    ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
  }
  for (const char* Profile : {"video/11", "mobile/0"}) {
    SCOPED_TRACE(Profile);
    const std::string Out = Convert(Dir, Portrait, std::string("--profile ") + Profile);
    ASSERT_FALSE(Out.empty());
    const auto F = ProbeFile(Out);
    EXPECT_EQ(F.at("video.codec_name"), "h263");
    ASSERT_EQ(F.at("video.width") + "x" + F.at("video.height"), "176x144");
    // One grey picture: black columns at the sides, the white picture in the middle.
    const TRunResult D = RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(Out) +
                                    " -frames:v 1 -f rawvideo -pix_fmt gray -");
    ASSERT_EQ(D.Out.size(), 176u * 144);
    auto At = [&](int X, int Y) { return static_cast<uint8_t>(D.Out[Y * 176 + X]); };
    EXPECT_LT(At(4, 72), 40);
    EXPECT_LT(At(171, 72), 40);
    EXPECT_GT(At(88, 72), 200);
    EXPECT_GT(At(88, 4), 200);  // the picture's full height is kept
  }
  const std::string Rm = Convert(Dir, Phone, "--profile video/8");
  ASSERT_FALSE(Rm.empty());
  EXPECT_EQ(ProbeFile(Rm).at("video.r_frame_rate"), "60/1");
}
