// Sources as phones, camcorders and discs make them: pictures stored on their side with a display
// matrix, interlaced pictures, key frames ten seconds apart. Checked against what the ffmpeg
// command line itself makes of the same files.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/FFDecoder.h"
#include "engine/FFEncoder.h"
#include "support_convert.h"
#include "support_media.h"

using namespace EngineMedia;

namespace {
class RealSources : public ::testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }
  TTempDir Tmp;
};

// A 96x64 clip whose stored pictures a display matrix turns, as a phone writes them: the
// matrix is added by a stream copy with the "rotate" tag (90: ffprobe's rotation 90).
std::string TurnedClip(int Rotate) {
  const std::string Plain = Clip("upright-96x64.mp4",
                                 "-f lavfi -i testsrc=size=96x64:rate=25:duration=0.4 "
                                 "-c:v libx264 -qp 0 -pix_fmt yuv420p OUT");
  if (Plain.empty()) return "";
  return Clip(
      "turned-" + std::to_string(Rotate) + ".mp4",
      "-i " + Quote(Plain) + " -c copy -metadata:s:v:0 rotate=" + std::to_string(Rotate) + " OUT");
}

// The mean difference (0..255) of two RGB pictures of the same size; 255 when the sizes differ.
double MeanDifference(const std::string& A, const std::string& B) {
  if (A.empty() || A.size() != B.size()) return 255;
  double Sum = 0;
  for (size_t I = 0; I < A.size(); ++I)
    Sum += std::abs(static_cast<int>(static_cast<uint8_t>(A[I])) - static_cast<uint8_t>(B[I]));
  return Sum / A.size();
}

// The first picture of File as the ffmpeg command line shows it (turned by its matrix, when it
// has one), scaled to Size, in RGB.
std::string ReferencePicture(const std::string& File, const std::string& Size,
                             const std::string& Filters = "") {
  return Run("ffmpeg -nostdin -v error -i " + Quote(File) + " -frames:v 1 -vf " +
             (Filters.empty() ? "" : Filters + ",") + "scale=" + Size +
             ":flags=bicubic -f rawvideo -pix_fmt rgb24 -");
}

std::string BitmapBytes(const TBitmap24& B) {
  std::string Out;
  for (int Y = 0; Y < B.Height; ++Y)
    Out.append(reinterpret_cast<const char*>(B.Row(Y)), static_cast<size_t>(B.Width) * 3);
  return Out;
}

// The text after the first ": Video: " up to the end of its line, split at ", ".
std::string VideoField(const std::string& Info, int N) {
  size_t P = Info.find(": Video: ");
  if (P == std::string::npos) return "";
  std::string Line = Info.substr(P + 9, Info.find("\r\n", P) - P - 9);
  for (int I = 0; I < N; ++I) {
    const size_t Comma = Line.find(", ");
    if (Comma == std::string::npos) return "";
    Line = Line.substr(Comma + 2);
  }
  return Line.substr(0, Line.find(", "));
}
}  // namespace

TEST_F(RealSources, TurnedPicturesComeOutUprightWithoutAMatrix) {
  struct TCase {
    int Rotate;
    const char* UprightSize;
  };
  for (const TCase C : {TCase{90, "64x96"}, TCase{180, "96x64"}, TCase{270, "64x96"}}) {
    SCOPED_TRACE(C.Rotate);
    const std::string In = TurnedClip(C.Rotate);
    ASSERT_FALSE(In.empty());
    const std::string Out = Tmp.Path("upright-" + std::to_string(C.Rotate) + ".mp4");
    TOutputOptions O = OutputRecord();
    O.VideoEncoder = "libx264";
    O.ExtraOptions = "qp=0";
    const auto R = Convert(In, InputRecord(), Out, O);
    ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    const auto P = Probe(Out);
    EXPECT_EQ(P.at("video.width") + "x" + P.at("video.height"), C.UprightSize);
    for (const auto& [Key, Value] : P) EXPECT_EQ(Key.find("side_data"), std::string::npos) << Key;
    // The pictures are the ones the command line's own turning gives; the stored ones are not.
    const std::string Reference = ReferencePicture(In, C.UprightSize);
    EXPECT_LT(MeanDifference(ReferencePicture(Out, C.UprightSize), Reference), 3.0);
    const std::string Stored = EngineMedia::Run(
        "ffmpeg -nostdin -v error -noautorotate -i " + Quote(In) +
        " -frames:v 1 -vf scale=" + C.UprightSize + ":flags=bicubic -f rawvideo -pix_fmt rgb24 -");
    EXPECT_GT(MeanDifference(Stored, Reference), 20.0);
  }
}

TEST_F(RealSources, TheProberDescribesAndShowsTheUprightPicture) {
  const std::string In = TurnedClip(90);
  ASSERT_FALSE(In.empty());
  TFFDecoder D;
  ASSERT_TRUE(D.LoadFile(In));
  const std::string Info = D.FileInfoText();
  EXPECT_EQ(VideoField(Info, 2), "64x96") << Info;
  EXPECT_NE(Info.find("stored 96x64 turned 90° counter-clockwise"), std::string::npos) << Info;
  EXPECT_EQ(D.GetFileStreamInfo().FrameWidth, 64);
  EXPECT_EQ(D.GetFileStreamInfo().FrameHeight, 96);
  // The thumbnail is the first picture, upright.
  ASSERT_TRUE(D.DecodeFrame());
  TBitmap24 B;
  ASSERT_TRUE(D.CopyFrameToBitmap(B));
  ASSERT_EQ(B.Width, 64);
  ASSERT_EQ(B.Height, 96);
  EXPECT_LT(MeanDifference(BitmapBytes(B), ReferencePicture(In, "64x96")), 3.0);
}

TEST_F(RealSources, CropMarginsAreCutFromTheUprightPicture) {
  const std::string In = TurnedClip(90);
  ASSERT_FALSE(In.empty());
  const std::string Out = Tmp.Path("cropped.mp4");
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "libx264";
  O.ExtraOptions = "qp=0";
  O.CropTop = 32;  // of the 96 rows the upright picture has
  O.CropLeft = 16;
  const auto R = Convert(In, InputRecord(), Out, O);
  ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
  const auto P = Probe(Out);
  EXPECT_EQ(P.at("video.width") + "x" + P.at("video.height"), "48x64");
  EXPECT_LT(MeanDifference(ReferencePicture(Out, "48x64"),
                           ReferencePicture(In, "48x64", "crop=48:64:16:32")),
            3.0);
}

namespace {
// 160x120 MPEG-2 whose frames each hold two fields 1/50 s apart, top field first, as camcorders
// and broadcast write them.
std::string InterlacedClip() {
  return Clip("interlaced-tff.mpg",
              "-f lavfi -i testsrc2=size=160x120:rate=50:duration=1 -vf tinterlace=interleave_top "
              "-c:v mpeg2video -flags +ildct+ilme -top 1 -b:v 2M OUT");
}

// idet's verdict over a whole file: the counts of its multi-frame detection.
struct TFieldCounts {
  int Tff = 0, Bff = 0, Progressive = 0;
};
TFieldCounts DetectFields(const std::string& File) {
  const std::string Out = Run("ffmpeg -nostdin -hide_banner -i " + Quote(File) +
                              " -map 0:v:0 -vf idet -f null - 2>&1 | grep 'Multi frame'");
  TFieldCounts C;
  auto Count = [&](const char* Name) {
    const size_t P = Out.find(Name);
    return P == std::string::npos ? -1 : std::atoi(Out.c_str() + P + std::string(Name).size());
  };
  C.Tff = Count("TFF:");
  C.Bff = Count("BFF:");
  C.Progressive = Count("Progressive:");
  return C;
}
}  // namespace

TEST_F(RealSources, InterlacedSourcesAreDeinterlacedUnlessADiscKeepsTheFields) {
  const std::string In = InterlacedClip();
  ASSERT_FALSE(In.empty());
  const TFieldCounts Source = DetectFields(In);
  ASSERT_GE(Source.Tff, 20) << "the fixture is not interlaced";

  TFFDecoder D;
  ASSERT_TRUE(D.LoadFile(In));
  EXPECT_NE(D.FileInfoText().find("160x120, interlaced"), std::string::npos) << D.FileInfoText();

  // At the same size, as a phone gets it: one whole picture per frame.
  const std::string Out = Tmp.Path("progressive.mp4");
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "libx264";
  O.DisableAudio = true;
  const auto R = Convert(In, InputRecord(), Out, O);
  ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
  // idet calls most pictures of the joined fields whole (it calls every source picture combed);
  // a few of the busy test picture's still look combed to it, as with the command line's bwdif.
  const TFieldCounts Made = DetectFields(Out);
  EXPECT_GT(Made.Progressive, 2 * (Made.Tff + Made.Bff))
      << Made.Tff << " " << Made.Bff << " " << Made.Progressive;
  const auto P = Probe(Out);
  EXPECT_EQ(P.at("video.r_frame_rate"), "25/1");
  EXPECT_EQ(P.at("video.nb_frames"), "25");

  // A DVD keeps the fields, coded as fields in the source's order.
  const std::string Disc = Tmp.Path("disc.dvd");
  TOutputOptions Dvd = OutputRecord();
  Dvd.Target = 3;
  Dvd.TargetNorm = 1;
  Dvd.VideoFrameSize = "720x576";
  const auto RD = Convert(In, InputRecord(), Disc, Dvd);
  ASSERT_TRUE(RD.Task.Finished) << RD.SetupError << RD.Task.ErrorText;
  const TFieldCounts Kept = DetectFields(Disc);
  EXPECT_GT(Kept.Tff, Kept.Progressive + Kept.Bff)
      << Kept.Tff << " " << Kept.Bff << " " << Kept.Progressive;
  EXPECT_EQ(Probe(Disc).at("video.field_order"), "tt");
}

namespace {
// 12 s at 25 fps with key frames 10 s apart (at 0 and 10 s) whose pictures tell their number:
// luma 16 + 4 * (N mod 50) and blue difference 16 + 24 * (N div 50), lossless; silent sound
// but for a tone from 10.5 s.
std::string NumberedClip() {
  return Clip("numbered-gop250.mkv",
              "-f lavfi -i color=c=black:size=32x32:rate=25:duration=12 -f lavfi -i " +
                  Quote("aevalsrc=if(gte(t\\,10.5)\\,0.5*sin(2*PI*440*t)\\,0):s=44100:d=12") +
                  " -vf " +
                  Quote("format=yuv420p,geq=lum=16+4*mod(N\\,50):cb=16+24*floor(N/50):cr=128") +
                  " -c:v libx264 -qp 0 -g 250 -keyint_min 250 -sc_threshold 0 -bf 0"
                  " -c:a pcm_s16le OUT");
}

// The number each picture of File shows.
std::vector<int> PictureNumbers(const std::string& File) {
  const std::string Raw = RawFrames(File, "yuv420p");
  const size_t Luma = 32 * 32, Size = Luma * 3 / 2;
  std::vector<int> Numbers;
  for (size_t At = 0; At + Size <= Raw.size(); At += Size) {
    const int Y = static_cast<uint8_t>(Raw[At + 16 * 32 + 16]);
    const int Cb = static_cast<uint8_t>(Raw[At + Luma + 8 * 16 + 8]);
    Numbers.push_back(static_cast<int>(std::lround((Cb - 16) / 24.0)) * 50 +
                      static_cast<int>(std::lround((Y - 16) / 4.0)));
  }
  return Numbers;
}

// Seconds from the start of File's sound to the first loud sample; -1 when none.
double ToneOnset(const std::string& File) {
  const std::string Pcm = Run("ffmpeg -nostdin -v error -i " + Quote(File) +
                              " -map 0:a:0 -ac 1 -ar 44100 -f s16le -acodec pcm_s16le -");
  for (size_t I = 0; I + 1 < Pcm.size(); I += 2) {
    const int16_t S = static_cast<int16_t>(static_cast<uint8_t>(Pcm[I]) |
                                           (static_cast<uint8_t>(Pcm[I + 1]) << 8));
    if (std::abs(S) > 3000) return (I / 2) / 44100.0;
  }
  return -1;
}
}  // namespace

TEST_F(RealSources, TrimsStartOnTheAskedPictureFarFromAKeyFrame) {
  const std::string In = NumberedClip();
  ASSERT_FALSE(In.empty());
  ASSERT_EQ(PictureNumbers(In).at(260), 260) << "the fixture's numbers do not read back";
  struct TCase {
    const char* Name;
    int64_t Start;  // microseconds
  };
  const int64_t Length = 1000000;
  for (const TCase C : {TCase{"on the key frame", 10000000}, TCase{"just after it", 10200000},
                        TCase{"just before it", 9800000}}) {
    SCOPED_TRACE(C.Name);
    TInputOptions I = InputRecord();
    I.StartOffset = C.Start;
    TOutputOptions O = OutputRecord();
    O.VideoEncoder = "libx264";
    O.ExtraOptions = "qp=0";
    O.AudioEncoder = "aac";
    O.RecordingTime = Length;
    const std::string Out = Tmp.Path(std::string(C.Name) + ".mp4");
    const auto R = Convert(In, I, Out, O);
    ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    const std::vector<int> Numbers = PictureNumbers(Out);
    ASSERT_FALSE(Numbers.empty());
    EXPECT_EQ(Numbers.front(), C.Start * 25 / 1000000);
    EXPECT_NEAR(static_cast<double>(Numbers.size()), 25.0, 1.0);
    for (size_t K = 1; K < Numbers.size(); ++K) EXPECT_EQ(Numbers[K], Numbers[0] + int(K));
    const auto P = Probe(Out);
    EXPECT_NEAR(ProbeDouble(P, "video.duration"), Length / 1e6, 0.04 + 1e-6);
    // The sound starts at the same place, within one AAC frame, and lasts as long.
    const double AudioFrame = 1024 / 44100.0;
    EXPECT_NEAR(ProbeDouble(P, "audio.start_time"), ProbeDouble(P, "video.start_time"), AudioFrame);
    EXPECT_NEAR(ToneOnset(Out), 10.5 - C.Start / 1e6, AudioFrame);
    EXPECT_NEAR(ProbeDouble(P, "audio.duration"), Length / 1e6, AudioFrame);
  }
}

TEST_F(RealSources, DeepColourSurroundSoundAndVariableRatesComeOutAsPhonesPlayThem) {
  struct TCase {
    const char* Name;
    std::string Source;
    const char* Encoder;
  };
  // 10-bit HEVC; 5.1 AC-3; pictures 65 ms and 15 ms apart by turns (timed in a Matroska file).
  const std::string Deep =
      Clip("hevc-10bit.mkv",
           "-f lavfi -i testsrc=size=64x48:rate=25:duration=0.4 "
           "-c:v libx265 -pix_fmt yuv420p10le -x265-params log-level=none OUT");
  const std::string Surround = Clip("ac3-51.mkv",
                                    "-f lavfi -i testsrc=size=64x48:rate=25:duration=0.4 "
                                    "-f lavfi -i sine=frequency=440:duration=0.4 "
                                    "-af aformat=channel_layouts=5.1 "
                                    "-c:v mpeg4 -c:a ac3 OUT");
  const std::string Variable = Clip(
      "variable-rate.mkv", "-f lavfi -i testsrc=size=64x48:rate=25:duration=1 -vf " +
                               Quote("settb=1/1000,setpts=N*40+if(mod(N\\,2)\\,25\\,0)") +
                               " -c:v mpeg4 -q:v 3 -enc_time_base 1/1000 -vsync passthrough OUT");
  ASSERT_FALSE(Deep.empty());
  ASSERT_FALSE(Surround.empty());
  ASSERT_FALSE(Variable.empty());
  for (const TCase C :
       {TCase{"10-bit to H.264", Deep, "libx264"}, TCase{"10-bit to HEVC", Deep, "libx265"},
        TCase{"5.1 AC-3", Surround, "libx264"}, TCase{"variable rate", Variable, "libx264"}}) {
    SCOPED_TRACE(C.Name);
    // As an iPhone item gets them: stereo AAC, and libx264's 30 pictures a second.
    TOutputOptions O = OutputRecord();
    O.VideoEncoder = C.Encoder;
    O.VideoFrameRate = "30";
    O.AudioEncoder = "aac";
    O.AudioChannels = 2;
    O.AudioSampleRate = 44100;
    const std::string Out = Tmp.Path(std::string(C.Name) + ".mp4");
    const auto R = Convert(C.Source, InputRecord(), Out, O);
    ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    const auto P = Probe(Out);
    EXPECT_EQ(P.at("video.pix_fmt"), "yuv420p");
    EXPECT_EQ(P.at("video.r_frame_rate"), "30/1");
    EXPECT_EQ(P.at("video.avg_frame_rate"), "30/1");
    EXPECT_EQ(P.count("audio.channels"), C.Source == Surround ? 1u : 0u);
    if (P.count("audio.channels")) {
      EXPECT_EQ(P.at("audio.channels"), "2");
      EXPECT_EQ(P.at("audio.channel_layout"), "stereo");
    }
  }
}
