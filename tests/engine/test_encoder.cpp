// The converter's outputs: every record field does what its FFmpeg option does, checked with
// ffprobe on short generated clips.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/FFDecoder.h"
#include "engine/FFEncoder.h"
#include "support_convert.h"
#include "support_media.h"

using namespace EngineMedia;
namespace fs = std::filesystem;

namespace {
// GoogleTest makes a new fixture object for each test, so every test prepares the engine again and
// starts with an empty folder of its own.
class EncoderTest : public ::testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }
  TTempDir Tmp;
};

// Black for the first second, white for the second, with a tone throughout.
std::string BlackThenWhite() {
  // The concat filter joins the two pictures without sound (a=0), and the tone is mapped from the
  // third input. It therefore runs unbroken over the change at one second, and a trimmed output
  // can be checked for picture and sound alike.
  return Clip("black-white.avi",
              "-f lavfi -i color=c=black:size=64x48:rate=25:duration=1 "
              "-f lavfi -i color=c=white:size=64x48:rate=25:duration=1 "
              "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 "
              "-filter_complex [0:v][1:v]concat=n=2:v=1:a=0[v] -map [v] -map 2:a "
              "-c:v mpeg4 -q:v 2 -c:a libmp3lame OUT");
}

// Mean brightness (0..255) of the first and of the last picture of a file.
std::pair<double, double> FirstAndLastBrightness(const std::string& File) {
  // Decodes the file from start to end with the engine's own decoder. A file that cannot be loaded
  // or has no picture gives -1 for both values.
  TFFDecoder D;
  if (!D.LoadFile(File) || !D.DecodeFrame()) return {-1, -1};
  auto Mean = [&] {
    TBitmap24 B;
    if (!D.CopyFrameToBitmap(B)) return -1.0;
    double Sum = 0;
    // Goes row by row through Row(Y) and over Width * 3 bytes, so the sum holds the three colour
    // bytes of each pixel and no padding at the row ends.
    for (int Y = 0; Y < B.Height; ++Y)
      for (int X = 0; X < B.Width * 3; ++X) Sum += B.Row(Y)[X];
    return Sum / (B.Width * B.Height * 3);
  };
  const double First = Mean();
  // A file with a single picture never enters the loop below and reports the same brightness
  // twice.
  double Last = First;
  while (D.DecodeFrame()) Last = Mean();
  return {First, Last};
}

// Read as binary, so that encoder settings can be searched for in the bytes of a media file. A
// file that cannot be opened gives an empty text.
std::string FileText(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}
}  // namespace

// The source is 64x48 at 25 pictures a second with 44.1 kHz mono sound. Size, rate, sample rate
// and channel count expected below all differ from it, so none of them can come out right by
// merely being passed through.
TEST_F(EncoderTest, PhoneOutputHasTheAskedCodecsSizesRatesAndLength) {
  const std::string In = AviClip(2.0);
  ASSERT_FALSE(In.empty());
  TOutputOptions O = SmallPhoneRecord();
  const std::string Out = Tmp.Path("out.mp4");
  const auto R = Convert(In, InputRecord(), Out, O);
  // Accepted covers the set-up and Finished the run, each with its own error text. Both are
  // asserted because the checks after them need a complete file.
  ASSERT_TRUE(R.Accepted) << R.SetupError;
  ASSERT_TRUE(R.Task.Finished) << R.Task.ErrorText;
  EXPECT_FALSE(R.Task.Failed);
  const auto P = Probe(Out);
  // The at() calls throw when ffprobe found no such entry, which GoogleTest reports as a failure
  // of this test.
  EXPECT_EQ(P.at("video.codec_name"), "h264");
  EXPECT_EQ(P.at("video.pix_fmt"), "yuv420p");
  EXPECT_EQ(P.at("video.width"), "48");
  EXPECT_EQ(P.at("video.height"), "32");
  EXPECT_EQ(P.at("video.r_frame_rate"), "30/1");
  // The length may be off by one picture at the new rate, 1/30 s; the tiny extra absorbs rounding
  // in the printed number.
  EXPECT_NEAR(ProbeDouble(P, "video.duration"), 2.0, 1.0 / 30 + 1e-6);
  EXPECT_EQ(P.at("audio.codec_name"), "aac");
  EXPECT_EQ(P.at("audio.sample_rate"), "22050");
  EXPECT_EQ(P.at("audio.channels"), "2");
  // AAC codes 1024 samples at a time, about 46 ms at 22050 Hz, so the sound may be longer or
  // shorter by one such block.
  EXPECT_NEAR(ProbeDouble(P, "audio.duration"), 2.0, 0.06);
  // In sync: both start together.
  EXPECT_NEAR(ProbeDouble(P, "video.start_time"), ProbeDouble(P, "audio.start_time"), 0.03);
  // The built-in preset reached libx264 (its settings are written into the stream).
  const std::string Bytes = FileText(Out);
  for (const char* Setting : {"me=hex", "subme=7", "keyint=250", "bframes=3", "ref=3", "trellis=1",
                              "weightp=2", "qpmin=10", "bitrate=200"})
    EXPECT_NE(Bytes.find(Setting), std::string::npos) << Setting;
}

// The preset and a single field are given together: the field must win for the value it names,
// while the preset's other settings still reach the encoder.
TEST_F(EncoderTest, FieldsGivenOverrideThePreset) {
  const std::string In = AviClip(1.0);
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "libx264";
  O.VideoPreset = "libx264-default";
  // x264 reports this value as keyint in the settings text it writes into the stream.
  O.GopSize = 50;
  O.DisableAudio = true;
  const std::string Out = Tmp.Path("gop.mp4");
  const auto R = Convert(In, InputRecord(), Out, O);
  ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
  const std::string Bytes = FileText(Out);
  // The blank after the number matters: without it, keyint=500 would match as well.
  EXPECT_NE(Bytes.find("keyint=50 "), std::string::npos);
  // No field sets subme, so finding it shows that the preset was applied too.
  EXPECT_NE(Bytes.find("subme=7"), std::string::npos);
  EXPECT_FALSE(Probe(Out).count("audio.codec_name"));
}

// Times are in microseconds on a two-second source that turns from black to white at 1.0 s.
// Duration shows how much was kept, and the brightness of the first and last picture shows which
// part it was.
TEST_F(EncoderTest, TrimsStartAndEndWhereAsked) {
  const std::string In = BlackThenWhite();
  ASSERT_FALSE(In.empty());
  struct TCase {
    const char* Name;
    int64_t InputStart, OutputStart, Length;
    double Duration;
    bool FirstWhite, LastWhite;
  };
  // Stands for a field that is not given, so each case sets just the times it is about.
  const int64_t U = UnsetTime;
  // Starting at 1.2 s leaves 0.8 s, all white. Start 0.5 s with length 1.0 s runs to 1.5 s, from
  // black into white. The two starts add up: 0.6 + 0.6 = 1.2 s, and 0.4 s from there is all white;
  // if one were ignored, the first picture would be black.
  const TCase Cases[] = {
      {"input start", 1200000, U, U, 0.8, true, true},
      {"output start", U, 1200000, U, 0.8, true, true},
      {"length only", U, U, 600000, 0.6, false, false},
      {"start and length", 500000, U, 1000000, 1.0, false, true},
      {"both starts", 600000, 600000, 400000, 0.4, true, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TInputOptions I = InputRecord();
    I.StartOffset = C.InputStart;
    TOutputOptions O = OutputRecord();
    O.VideoEncoder = "mpeg4";
    O.AudioEncoder = "aac";
    O.StartOffset = C.OutputStart;
    O.RecordingTime = C.Length;
    // Each case has its own output name, as an existing file would be refused. The names contain
    // blanks, which Probe's quoting takes care of.
    const std::string Out = Tmp.Path(std::string(C.Name) + ".mp4");
    const auto R = Convert(In, I, Out, O);
    ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    const auto P = Probe(Out);
    // One picture lasts 0.04 s at 25 a second, so a cut may fall one picture to either side.
    EXPECT_NEAR(ProbeDouble(P, "video.duration"), C.Duration, 0.04 + 1e-6);
    EXPECT_NEAR(ProbeDouble(P, "audio.duration"), C.Duration, 0.05);
    // Wherever the cut begins, the output's time stamps have to start again near zero.
    EXPECT_NEAR(ProbeDouble(P, "video.start_time"), 0, 0.03);
    const auto [First, Last] = FirstAndLastBrightness(Out);
    // 128 is the middle of the range; black and white lie far to either side of it, so coding loss
    // does not change the answer.
    EXPECT_EQ(First > 128, C.FirstWhite) << First;
    EXPECT_EQ(Last > 128, C.LastWhite) << Last;
  }
}

// The source is 64x48 and the margins are in its pixels. Cropping 12 rows and 16 columns leaves
// 48x36, which is then scaled to 32x24. Margins taken after scaling would cut other parts of the
// bands, so the colours at three points tell the order of the two steps.
TEST_F(EncoderTest, CropsTheSourceBeforeScaling) {
  // Blue, with a red band over the top 12 rows and a green one over the left 16 columns.
  const std::string In = Clip("bands.avi",
                              "-f lavfi -i color=c=blue:size=64x48:rate=25:duration=0.4 -vf "
                              "drawbox=x=0:y=0:w=64:h=12:color=red:t=fill,"
                              "drawbox=x=0:y=0:w=16:h=48:color=lime:t=fill -c:v mpeg4 -q:v 2 OUT");
  ASSERT_FALSE(In.empty());
  struct TCase {
    // -1 leaves that side uncropped. With Top -1 and Left 16, 48x48 is scaled to 32x24 and the 12
    // red rows become 6.
    int Top, Left;
    bool RedTop, GreenLeft;
  };
  for (const TCase C :
       {TCase{12, 16, false, false}, TCase{12, 0, false, true}, TCase{-1, 16, true, false}}) {
    SCOPED_TRACE(testing::Message() << C.Top << "," << C.Left);
    TOutputOptions O = OutputRecord();
    O.VideoEncoder = "mpeg4";
    O.VideoFrameSize = "32x24";
    O.CropTop = C.Top;
    O.CropLeft = C.Left;
    // A high rate for so small a picture, which keeps the colours clear of the thresholds 100 and
    // 150 used below.
    O.VideoBitsPerSec = 2000000;
    const std::string Out = Tmp.Path("crop.avi");
    fs::remove(Out);  // the case before wrote it, and an output is never replaced
    const auto R = Convert(In, InputRecord(), Out, O);
    ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    TFFDecoder D;
    ASSERT_TRUE(D.LoadFile(Out));
    ASSERT_TRUE(D.DecodeFrame());
    TBitmap24 B;
    ASSERT_TRUE(D.CopyFrameToBitmap(B));
    // The output has the asked size whatever was cropped, so the fixed points below lie inside the
    // picture in each case.
    ASSERT_EQ(B.Width, 32);
    ASSERT_EQ(B.Height, 24);
    // Pixels are three bytes with red first and blue last. The points lie away from the band
    // edges: with Left 0 the green covers 16 of 64 columns, thus 8 of the 32, and column 1 is well
    // within it.
    const uint8_t* TopRight = B.Row(1) + 28 * 3;  // red band, if kept
    const uint8_t* LeftMid = B.Row(16) + 1 * 3;   // green band, if kept
    const uint8_t* Inside = B.Row(18) + 26 * 3;   // always blue
    EXPECT_EQ(TopRight[0] > 150 && TopRight[2] < 100, C.RedTop);
    EXPECT_EQ(LeftMid[1] > 150 && LeftMid[2] < 100, C.GreenLeft);
    EXPECT_GT(Inside[2], 150);
    EXPECT_LT(Inside[0], 100);
  }
}

// 256 leaves the sound as it is and smaller values scale it in proportion. Half the amplitude is
// 20 * log10(2) = 6.02 dB lower, and a quarter is 12.04 dB lower.
TEST_F(EncoderTest, VolumeScalesTheSound) {
  const std::string In = AviClip(1.0);
  double Reference = 0;
  struct TCase {
    int Vol;
    double DbBelowReference;  // < 0: silence
  };
  // The case with 256 has to come first, since it sets the Reference that the later ones are
  // measured against.
  for (const TCase C : {TCase{256, 0}, TCase{128, 6.02}, TCase{64, 12.04}, TCase{0, -1}}) {
    SCOPED_TRACE(C.Vol);
    TOutputOptions O = OutputRecord();
    O.AudioVol = C.Vol;
    // Uncompressed samples, so no lossy encoder shifts the peak that is measured.
    O.AudioEncoder = "pcm_s16le";
    const std::string Out = Tmp.Path("vol" + std::to_string(C.Vol) + ".wav");
    const auto R = Convert(In, InputRecord(), Out, O);
    ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    const double Max = MaxVolume(Out);
    if (C.Vol == 256) Reference = Max;
    if (C.DbBelowReference < 0)
      EXPECT_LT(Max, -80);
    else
      EXPECT_NEAR(Reference - Max, C.DbBelowReference, 0.5);
  }
  EXPECT_GT(Reference, -20);  // the tone itself is loud
}

// Going by the case names and expected values, targets 1, 2 and 3 are VCD, SVCD and DVD, norms 1
// and 2 are PAL and NTSC, and norm 0 derives the norm from the source's frame rate.
TEST_F(EncoderTest, DiscTargetsFollowTheirNorm) {
  struct TCase {
    const char* Name;
    int Target, Norm, Fallback, SourceRate;
    const char* Rate;  // a frame rate field given over the target's, or empty
    const char* Ext;
    const char* VideoCodec;
    const char* Size;
    const char* OutRate;
    const char* AudioCodec;
    const char* SampleRate;
  };
  // In the automatic cases from 25, 30 and 50 fps the fallback names the opposite norm, so a right
  // answer must come from the source's rate. 15 fps fits neither norm and appears with both
  // fallbacks, and the result follows them. With rate 25 given for NTSC, the size stays 352x240
  // and just the rate changes.
  const TCase Cases[] = {
      {"vcd pal", 1, 1, 1, 25, "", ".vcd", "mpeg1video", "352x288", "25/1", "mp2", "44100"},
      {"vcd ntsc", 1, 2, 1, 25, "", ".vcd", "mpeg1video", "352x240", "30000/1001", "mp2", "44100"},
      {"vcd auto from 25 fps", 1, 0, 2, 25, "", ".mpg", "mpeg1video", "352x288", "25/1", "mp2",
       "44100"},
      {"vcd auto, 30 fps is ntsc", 1, 0, 1, 30, "", ".mpg", "mpeg1video", "352x240",
       "30000/1001", "mp2", "44100"},
      {"vcd auto from 50 fps", 1, 0, 2, 50, "", ".mpg", "mpeg1video", "352x288", "25/1", "mp2",
       "44100"},
      {"vcd auto, 15 fps falls back to pal", 1, 0, 1, 15, "", ".mpg", "mpeg1video", "352x288",
       "25/1", "mp2", "44100"},
      {"vcd auto, 15 fps falls back to ntsc", 1, 0, 2, 15, "", ".mpg", "mpeg1video", "352x240",
       "30000/1001", "mp2", "44100"},
      {"vcd ntsc with rate 25", 1, 2, 2, 25, "25", ".vcd", "mpeg1video", "352x240", "25/1", "mp2",
       "44100"},
      {"svcd pal", 2, 1, 1, 25, "", ".svcd", "mpeg2video", "480x576", "25/1", "mp2", "44100"},
      {"dvd ntsc", 3, 2, 1, 25, "", ".dvd", "mpeg2video", "720x480", "30000/1001", "ac3", "48000"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The rate is part of the clip's recipe, so each source rate gets a file of its own.
    const std::string In = AviClip(0.5, 64, 48, C.SourceRate);
    TOutputOptions O = OutputRecord();
    O.Target = C.Target;
    O.TargetNorm = C.Norm;
    O.TargetFallbackNorm = C.Fallback;
    O.VideoFrameRate = C.Rate;
    const std::string Out = Tmp.Path(std::string("disc") + C.Ext);
    // Several cases share an extension and thus this name; a file left by an earlier case would
    // make the set-up refuse the output.
    fs::remove(Out);
    const auto R = Convert(In, InputRecord(), Out, O);
    ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    const auto P = Probe(Out);
    // ffprobe calls all these files mpeg whatever their extension, so the norm and disc type are
    // told from the streams.
    EXPECT_EQ(P.at("format.format_name"), "mpeg");
    EXPECT_EQ(P.at("video.codec_name"), C.VideoCodec);
    EXPECT_EQ(P.at("video.width") + "x" + P.at("video.height"), C.Size);
    EXPECT_EQ(P.at("video.r_frame_rate"), C.OutRate);
    EXPECT_EQ(P.at("audio.codec_name"), C.AudioCodec);
    EXPECT_EQ(P.at("audio.sample_rate"), C.SampleRate);
    // VCD is stereo by definition; the other discs keep the source's channels.
    EXPECT_EQ(P.at("audio.channels"), C.Target == 1 ? "2" : "1");
  }
}

// Each case spoils one thing in an otherwise default record. The refusal must come from
// SetOutputFile, before any conversion runs, and the text is compared in full because it is what
// the caller gets to show.
TEST_F(EncoderTest, ValuesTheConverterCannotUseAreRefusedWithItsText) {
  const std::string In = AviClip(1.0);
  struct TCase {
    const char* Error;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*Set)(TOutputOptions&);
  };
  const TCase Cases[] = {
      {"Incorrect frame size", [](TOutputOptions& O) { O.VideoFrameSize = "320y240"; }},
      {"Incorrect frame size", [](TOutputOptions& O) { O.VideoFrameSize = "ignore_me"; }},
      {"Incorrect frame rate", [](TOutputOptions& O) { O.VideoFrameRate = "fast"; }},
      {"Incorrect frame rate", [](TOutputOptions& O) { O.VideoFrameRate = "-5"; }},
      {"Incorrect aspect ratio specification.", [](TOutputOptions& O) { O.VideoAspect = "x:y"; }},
      {"Incorrect aspect ratio specification.", [](TOutputOptions& O) { O.VideoAspect = "-4:3"; }},
      {"Preset \"nosuch\" not found", [](TOutputOptions& O) { O.VideoPreset = "nosuch"; }},
      {"Preset \"loud\" not found", [](TOutputOptions& O) { O.AudioPreset = "loud"; }},
      {"Vertical crop dimensions are outside the range of the original image.\n"
       "Remember to crop first and scale second.",
       [](TOutputOptions& O) {
         // 24 + 24 rows are the whole height of 48, so nothing would be left. A left margin of 64
         // does the same to the width.
         O.CropTop = 24;
         O.CropBottom = 24;
       }},
      {"Horizontal crop dimensions are outside the range of the original image.\n"
       "Remember to crop first and scale second.",
       [](TOutputOptions& O) { O.CropLeft = 64; }},
      {"Unknown encoder 'nosuch'", [](TOutputOptions& O) { O.VideoEncoder = "nosuch"; }},
      {"Unknown encoder 'nosuch'", [](TOutputOptions& O) { O.AudioEncoder = "nosuch"; }},
      {"Error in the video filters \"hflip,nosuchfilter\": Invalid argument",
       [](TOutputOptions& O) { O.VideoFilters = "hflip,nosuchfilter"; }},
  };
  // One encoder serves all cases. Each removes its task at the end, which is why the next AddTask
  // gives index 0 again.
  TFFEncoder E;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Error);
    const int Index = E.AddTask(In, InputRecord());
    ASSERT_EQ(Index, 0);
    TOutputOptions O = OutputRecord();
    C.Set(O);
    const std::string Out = Tmp.Path("refused.mp4");
    EXPECT_FALSE(E.SetOutputFile(Index, Out, O));
    EXPECT_EQ(E.LastErrorText(), C.Error);
    // A refused output must not leave an empty file behind under the asked name.
    EXPECT_FALSE(fs::exists(Out));
    EXPECT_TRUE(E.RemoveTask(Index));
  }
  // A crop that leaves a picture is fine: the margins are checked against the source, 64x48.
  const int Index = E.AddTask(In, InputRecord());
  TOutputOptions O = OutputRecord();
  // 20 + 20 of the 48 rows go, and the remaining 8 are enlarged to the asked size.
  O.CropTop = 20;
  O.CropBottom = 20;
  O.VideoFrameSize = "320x240";
  const std::string Fine = Tmp.Path("fine.mp4");
  EXPECT_TRUE(E.SetOutputFile(Index, Fine, O)) << E.LastErrorText();
  // Setting the same output again must not lose the file the task is about to write.
  EXPECT_TRUE(E.SetOutputFile(Index, Fine, O)) << E.LastErrorText();
  bool Ended = false;
  // Reports with a task's own index are passed over; the one with a negative index ends the wait.
  // It is set before Start, so that no report can come ahead of it.
  E.OnTerminate = [&](const TTerminateInfo& T) { Ended = Ended || T.TaskIndex < 0; };
  ASSERT_TRUE(E.Start(1)) << E.LastErrorText();
  PumpUntil([&] { return Ended; });
  E.ClearTasks();
  EXPECT_EQ(Probe(Fine).at("video.width"), "320");
}

// Covers file names whose extension is not itself a muxer's name, and inputs that lack sound or
// picture. The output must hold the streams that both the source and the format offer, and no
// others.
TEST_F(EncoderTest, ExtensionsWithoutAMuxerOfTheirNameAndStreamChoice) {
  const std::string In = AviClip(0.5);
  const std::string Tone = Clip("tone.mp3", "-f lavfi -i sine=duration=0.5 -c:a libmp3lame OUT");
  // Both sides are odd on purpose, for the check of even sizes at the end.
  const std::string Still = Clip("still.png", "-f lavfi -i testsrc=size=63x47 -frames:v 1 OUT");
  struct TCase {
    std::string In;
    const char* Name;
    const char* Format;
    const char* Brand;  // major brand, for the MP4 family
    bool Video, Audio;
  };
  // ffprobe gives one format name for the whole MP4 family, so the major brand is what tells its
  // members apart. An empty brand is not checked.
  const TCase Cases[] = {
      {In, "ring.m4r", "mov,mp4,m4a,3gp,3g2,mj2", "M4V ", true, true},
      {In, "disc.dvd", "mpeg", "", true, true},
      {In, "sound.mp3", "mp3", "", false, true},  // no cover-art stream made from the video
      {Tone, "tone.mp4", "mov,mp4,m4a,3gp,3g2,mj2", "isom", false, true},
      {Still, "still.mp4", "mov,mp4,m4a,3gp,3g2,mj2", "isom", true, false},
      {Still, "still.hevc.mp4", "mov,mp4,m4a,3gp,3g2,mj2", "isom", true, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOutputOptions O = OutputRecord();
    // A picture in RGB would become 4:4:4, which phones do not play.
    if (std::string(C.Name) == "still.mp4") O.VideoEncoder = "libx264";
    // The second still goes through the other encoder, so that the even size and the pixel format
    // are checked for both.
    if (std::string(C.Name) == "still.hevc.mp4") O.VideoEncoder = "libx265";
    const std::string Out = Tmp.Path(C.Name);
    const auto R = Convert(C.In, InputRecord(), Out, O);
    ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    const auto P = Probe(Out);
    EXPECT_EQ(P.at("format.format_name"), C.Format);
    if (*C.Brand) EXPECT_EQ(P.at("format.tags.major_brand"), C.Brand);
    EXPECT_EQ(P.count("video.codec_name") > 0, C.Video);
    EXPECT_EQ(P.count("audio.codec_name") > 0, C.Audio);
    if (std::string(C.Name).rfind("still.", 0) == 0) {
      // 4:2:0 needs even sizes: 63x47 becomes 62x46.
      EXPECT_EQ(P.at("video.width") + "x" + P.at("video.height"), "62x46");
      EXPECT_EQ(P.at("video.pix_fmt"), "yuv420p");
    }
  }
}

// The first half checks the codec tag, the aspect, the text entries and the parsing of
// ExtraOptions on an AVI file; the second checks languages and the remaining entries on a Matroska
// file.
TEST_F(EncoderTest, MetadataAspectTagAndExtraOptions) {
  const std::string In = AviClip(0.5);
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "mpeg4";
  O.VideoTag = "DIVX";
  O.VideoAspect = "16:9";
  O.StreamInfo.Title = "Title ünïcode";
  O.StreamInfo.Comment = "a comment";
  O.StreamInfo.Year = 2009;
  // Options are separated either by the literal text <CRLF> or by a real line break, and blanks
  // around them do not count. This text therefore holds three lines, the last without a value.
  O.ExtraOptions = "  qmin=3<CRLF>qmax=5\r\nbogus_ignored_by_nobody  ";
  const std::string Out = Tmp.Path("tagged.avi");
  TFFEncoder E;
  const int Index = E.AddTask(In, InputRecord());
  // A line without "=" is refused, naming the line.
  EXPECT_FALSE(E.SetOutputFile(Index, Out, O));
  EXPECT_NE(E.LastErrorText().find("bogus_ignored_by_nobody"), std::string::npos);
  // Now each line has the right form, but one names an option nobody knows. The task survives the
  // refusal before, so the same index is used again.
  O.ExtraOptions = "  qmin=3<CRLF>qmax=5\r\nnosuchoption=1 ";
  EXPECT_FALSE(E.SetOutputFile(Index, Out, O));
  EXPECT_EQ(E.LastErrorText(), "Unrecognized option 'nosuchoption'");
  O.ExtraOptions = "  qmin=3<CRLF>qmax=5\r\n";
  // The Convert call below is given this same encoder and adds the input itself, so the task used
  // for the refusals goes first.
  E.RemoveTask(Index);
  const auto R = Convert(E, In, InputRecord(), Out, O);
  ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
  const auto P = Probe(Out);
  EXPECT_EQ(P.at("video.codec_tag_string"), "DIVX");
  // The source's 64x48 is 4:3, so 16:9 can come from the field alone.
  EXPECT_EQ(P.at("video.display_aspect_ratio"), "16:9");
  // The letters outside ASCII must pass through the container and back unchanged.
  EXPECT_EQ(P.at("format.tags.title"), "Title ünïcode");
  EXPECT_EQ(P.at("format.tags.comment"), "a comment");

  // The stream languages, the other entries and a time stamp in days from 1899-12-30.
  TOutputOptions M = OutputRecord();
  M.VideoEncoder = "mpeg4";
  M.VideoLanguage = "fre";
  M.AudioLanguage = "eng";
  // Day 40000 from 1899-12-30 is 2009-07-06, and the half day makes it noon, which is the
  // creation_time expected below.
  M.StreamInfo.TimeStamp = 40000.5;
  M.StreamInfo.Track = 7;
  M.StreamInfo.Author = "An Author";
  M.StreamInfo.Copyright = "(c) Someone";
  M.StreamInfo.Album = "An Album";
  M.StreamInfo.Genre = "Jazz";
  const std::string Mkv = Tmp.Path("tagged.mkv");
  const auto R2 = Convert(In, InputRecord(), Mkv, M);
  ASSERT_TRUE(R2.Task.Finished) << R2.SetupError << R2.Task.ErrorText;
  const auto Q = Probe(Mkv);
  EXPECT_EQ(Q.at("video.tags.language"), "fre");
  EXPECT_EQ(Q.at("audio.tags.language"), "eng");
  EXPECT_EQ(Q.at("format.tags.creation_time"), "2009-07-06T12:00:00.000000Z");
  EXPECT_EQ(Q.at("format.tags.track"), "7");
  // The Author field is stored as the artist. Matroska hands these four tags back with upper-case
  // names, and the map's keys are case-sensitive.
  EXPECT_EQ(Q.at("format.tags.ARTIST"), "An Author");
  EXPECT_EQ(Q.at("format.tags.COPYRIGHT"), "(c) Someone");
  EXPECT_EQ(Q.at("format.tags.ALBUM"), "An Album");
  EXPECT_EQ(Q.at("format.tags.GENRE"), "Jazz");
}

// Follows an output file through its possible ends: refused, replaced, opened but never written,
// not a plain file, and failed at the start of the run.
TEST_F(EncoderTest, ExistingOutputIsKeptUnlessReplacingAndEmptyOutputsAreDeleted) {
  const std::string In = AviClip(0.5);
  const std::string Out = Tmp.Path("old.mp4");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // converter looks.
  std::ofstream(Out) << "an old file of the same name";
  // The output is made anew: a file by that name (one that appeared after the caller looked,
  // too) is refused and left as it was.
  const auto Refused = Convert(In, InputRecord(), Out, OutputRecord());
  EXPECT_FALSE(Refused.Accepted);
  EXPECT_EQ(Refused.SetupError, "The output file '" + Out + "' already exists.");
  EXPECT_EQ(FileText(Out), "an old file of the same name");
  // Replacing, as ffmpeg -y does.
  TFFEncoder Replacing;
  // Belongs to the encoder and not to the output record, so it holds for each output set on it
  // from here on.
  Replacing.OverwriteOutputs = true;
  const auto R = Convert(Replacing, In, InputRecord(), Out, OutputRecord());
  ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
  EXPECT_FALSE(Probe(Out).empty());

  // Set up, never run: the file it opened is empty and goes with the task.
  TFFEncoder E;
  const int Index = E.AddTask(In, InputRecord());
  ASSERT_TRUE(E.SetOutputFile(Index, Tmp.Path("never.mp4"), OutputRecord()));
  // SetOutputFile creates the file at once; that is why removing an unused task has something to
  // delete.
  EXPECT_TRUE(fs::exists(Tmp.Path("never.mp4")));
  EXPECT_TRUE(E.RemoveTask(Index));
  EXPECT_FALSE(fs::exists(Tmp.Path("never.mp4")));

  // Only a plain file counts as an empty output: a pipe (or a device such as /dev/null) has no
  // size and must stay. Opened for reading first, so that opening it for writing does not wait.
  const std::string Pipe = Tmp.Path("pipe.ts");
  ASSERT_EQ(mkfifo(Pipe.c_str(), 0600), 0);
  // Without O_NONBLOCK this open would wait for a writer, and the writer is opened later on this
  // same thread.
  const int Reader = open(Pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(Reader, 0);
  const int PipeTask = E.AddTask(In, InputRecord());
  E.OverwriteOutputs = true;  // the pipe is there already
  ASSERT_TRUE(E.SetOutputFile(PipeTask, Pipe, OutputRecord())) << E.LastErrorText();
  EXPECT_TRUE(E.RemoveTask(PipeTask));
  close(Reader);
  // Checks the type as well as the presence: the name must still be a pipe, not a plain file made
  // in its place.
  EXPECT_EQ(fs::status(Pipe).type(), fs::file_type::fifo);

  // A task that fails before writing anything leaves no file behind.
  TOutputOptions Big = OutputRecord();
  Big.VideoEncoder = "h261";
  Big.VideoFrameSize = "320x240";  // H.261 codes only 176x144 and 352x288: its encoder will not open
  const auto F = Convert(In, InputRecord(), Tmp.Path("big.avi"), Big);
  // The set-up accepts the record, and the failure comes when the task runs, so it is reported
  // through Task and not through SetupError.
  ASSERT_TRUE(F.Accepted) << F.SetupError;
  EXPECT_TRUE(F.Task.Failed);
  EXPECT_FALSE(F.Task.Finished);
  // The text has to name the encoder, so that a user can tell which setting was at fault.
  EXPECT_NE(F.Task.ErrorText.find("h261"), std::string::npos);
  EXPECT_FALSE(fs::exists(Tmp.Path("big.avi")));
}

// An empty file, plain text under a media name, a clip cut off after 300 bytes and a name that
// does not exist must each give -1 and an error text.
TEST_F(EncoderTest, BrokenInputsAreRefusedByAddTask) {
  {
    std::ofstream(Tmp.Path("empty.avi"));
    std::ofstream(Tmp.Path("words.mp4")) << "no media in here\n";
    const std::string Good = FileText(AviClip(1.0));
    // 300 bytes keep the start of a real AVI file, so it can be recognised by its beginning and
    // yet holds too little to convert.
    std::ofstream(Tmp.Path("head.avi"), std::ios::binary).write(Good.data(), 300);
  }
  TFFEncoder E;
  for (const char* Name : {"empty.avi", "words.mp4", "head.avi", "missing.avi"}) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(E.AddTask(Tmp.Path(Name), InputRecord()), -1);
    EXPECT_FALSE(E.LastErrorText().empty());
  }
  // Refused inputs must not take up a place in the task list; the next accepted one gets index 0.
  EXPECT_EQ(E.TaskCount(), 0);
  // The record's own file name takes the place of the one given.
  TInputOptions I = InputRecord();
  // The name passed to AddTask does not exist, so success shows that this one was opened.
  I.InFileName = AviClip(1.0);
  EXPECT_EQ(E.AddTask(Tmp.Path("missing.avi"), I), 0) << E.LastErrorText();
}

// A file cut in the middle may be refused or converted, as both are reasonable answers. What is
// checked is that the outcome is stated and the call comes back.
TEST_F(EncoderTest, TruncatedInputConvertsWhatIsThereWithoutHanging) {
  const std::string Good = FileText(AviClip(2.0));
  const std::string Cut = Tmp.Path("half.avi");
  std::ofstream(Cut, std::ios::binary)
      .write(Good.data(), static_cast<std::streamsize>(Good.size() / 2));
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "mpeg4";
  const auto R = Convert(Cut, InputRecord(), Tmp.Path("half.mp4"), O);
  // A refusal is accepted here provided that it comes with an error text.
  if (!R.Accepted) {
    EXPECT_FALSE(R.SetupError.empty());
    return;
  }
  // The task has to report one of the two ends; a wait that ran out without either fails here.
  EXPECT_TRUE(R.Task.Finished || R.Task.Failed);
  // Half the bytes cannot give the full two seconds, so the output's length must follow the data
  // found and not the length the source's header states.
  if (R.Task.Finished) EXPECT_LT(ProbeDouble(Probe(Tmp.Path("half.mp4")), "format.duration"), 1.9);
}
