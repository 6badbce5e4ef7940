// engine-convert: FFmpeg-style options fill the two records and one task runs; the exit code
// and the printed error text are what scripts rely on.

#include <gtest/gtest.h>

#include <filesystem>

#include "support_media.h"

using namespace EngineMedia;
namespace fs = std::filesystem;

namespace {
const std::string Driver = std::string(MEVRANO_BUILD_DIR) + "/engine-convert";

std::string Convert(const std::string& Args, int& Code) {
  return Run(Quote(Driver) + " " + Args + " 2>&1", &Code);
}
}  // namespace

TEST(EncoderDriverTest, ConvertsWithTheOptionsGiven) {
  TTempDir T;
  const std::string In = AviClip(1.0);
  const std::string Out = T.Path("out.mp4");
  int Code = -1;
  const std::string Text =
      Convert("-ss 0.2 -i " + Quote(In) + " -t 0.5 -s 32x24 -r 20 -vcodec libx264 -b 100000 " +
                  "-acodec aac -ab 48000 -ar 22050 -ac 2 -vol 128 -g 10 -maxrate 200000 "
                  "-bufsize 200000 -threads 2 " +
                  Quote(Out),
              Code);
  ASSERT_EQ(Code, 0) << Text;
  const auto P = Probe(Out);
  EXPECT_EQ(P.at("video.codec_name"), "h264");
  EXPECT_EQ(P.at("video.width") + "x" + P.at("video.height"), "32x24");
  EXPECT_EQ(P.at("video.r_frame_rate"), "20/1");
  EXPECT_NEAR(ProbeDouble(P, "video.duration"), 0.5, 0.05 + 1e-6);
  EXPECT_EQ(P.at("audio.sample_rate"), "22050");
  EXPECT_EQ(P.at("audio.channels"), "2");
  // The converter's log lines come as "#thread.level: text" (libx264 reports its settings).
  EXPECT_NE(Text.find(".5: [libx264 @"), std::string::npos) << Text;
  EXPECT_EQ(Text[0], '#');
}

TEST(EncoderDriverTest, FailuresExitNonZeroWithTheConvertersText) {
  TTempDir T;
  const std::string In = AviClip(1.0);
  struct TCase {
    std::string Args;
    std::string Text;
  };
  const TCase Cases[] = {
      {"-i " + Quote(In) + " -s 32by24", "Incorrect frame size"},
      {"-i " + Quote(In) + " -r x", "Incorrect frame rate"},
      {"-i " + Quote(In) + " -aspect a:b", "Incorrect aspect ratio specification."},
      {"-i " + Quote(In) + " -vpre missing", "Preset \"missing\" not found"},
      {"-i " + Quote(In) + " -croptop 30 -cropbottom 30",
       "Vertical crop dimensions are outside the range of the original image.\n"
       "Remember to crop first and scale second."},
      {"-i " + Quote(T.Path("missing.avi")), "missing.avi"},
      {"-i " + Quote(In) + " -target xvcd", "Unknown target"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Args);
    int Code = 0;
    const std::string Out = T.Path("out.mp4");
    const std::string Text = Convert(C.Args + " " + Quote(Out), Code);
    EXPECT_NE(Code, 0);
    EXPECT_NE(Text.find(C.Text), std::string::npos) << Text;
    EXPECT_FALSE(fs::exists(Out));
  }
}

TEST(EncoderDriverTest, TargetNamesCarryTheirNorm) {
  TTempDir T;
  const std::string In = AviClip(0.5);
  int Code = -1;
  const std::string Out = T.Path("ntsc.mpg");
  const std::string Text = Convert("-i " + Quote(In) + " -target ntsc-vcd " + Quote(Out), Code);
  ASSERT_EQ(Code, 0) << Text;
  const auto P = Probe(Out);
  EXPECT_EQ(P.at("video.width") + "x" + P.at("video.height"), "352x240");
  EXPECT_EQ(P.at("video.r_frame_rate"), "30000/1001");
}

TEST(EncoderDriverTest, RepeatRunsSeveralTasksAtOnce) {
  TTempDir T;
  const std::string In = AviClip(0.5);
  int Code = -1;
  const std::string Text =
      Convert("-i " + Quote(In) + " -vcodec mpeg4 -repeat 3 " + Quote(T.Path("copy.mp4")), Code);
  ASSERT_EQ(Code, 0) << Text;
  for (int I = 1; I <= 3; ++I)
    EXPECT_FALSE(Probe(T.Path("copy-" + std::to_string(I) + ".mp4")).empty()) << I;
}

TEST(EncoderDriverTest, OptionsItCannotTakeExitTwoWithTheirMessage) {
  TTempDir T;
  const std::string In = Quote(AviClip(0.5));
  const std::string Out = Quote(T.Path("out.mp4"));
  struct TCase {
    std::string Args;
    std::string Text;
  };
  const TCase Cases[] = {
      {"", "usage: engine-convert"},
      {"-i " + In, "usage: engine-convert"},
      {"-frob 1 -i " + In + " " + Out, "Unrecognized input option '-frob'"},
      {"-t 1 -i " + In + " " + Out, "Unrecognized input option '-t'"},
      {"-i " + In + " -frob 1 " + Out, "Unrecognized option '-frob'"},
      {"-i " + In + " " + Out + " -s", "Missing argument for option '-s'"},
      {"-i " + In + " -t soon " + Out, "Invalid duration specification for -t: soon"},
      {"-ss later -i " + In + " " + Out, "Invalid duration specification for -ss: later"},
      {"-i " + In + " " + Out + " " + Quote(T.Path("second.mp4")), "Only one output file"},
      {"-i " + In + " -hook sometimes " + Out, "Unknown hook: sometimes"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Args);
    int Code = 0;
    const std::string Text = Convert(C.Args, Code);
    EXPECT_EQ(Code, 2);
    EXPECT_NE(Text.find(C.Text), std::string::npos) << Text;
    EXPECT_FALSE(fs::exists(T.Path("out.mp4")));
  }
  // The usage is the option table: every option and its aliases are listed.
  int Code = 0;
  const std::string Usage = Convert("", Code);
  for (const char* Name : {"-programid", "-b, -b:v", "-acodec, -c:a", "-muxpreload", "-track"})
    EXPECT_NE(Usage.find(Name), std::string::npos) << Name << "\n" << Usage;
}

TEST(EncoderDriverTest, FlagsAndRecordFieldsReachTheOutput) {
  TTempDir T;
  const std::string In = AviClip(0.5);
  const std::string Out = T.Path("tagged.mkv");
  int Code = -1;
  const std::string Text = Convert("-i " + Quote(In) + " -vcodec mpeg4 -an -title Tagged " +
                                       "-b:v 200000 -aspect 16:9 " + Quote(Out),
                                   Code);
  ASSERT_EQ(Code, 0) << Text;
  const auto P = Probe(Out);
  EXPECT_EQ(P.count("audio.codec_name"), 0u);
  EXPECT_EQ(P.at("video.codec_name"), "mpeg4");
  EXPECT_EQ(P.at("video.display_aspect_ratio"), "16:9");
  EXPECT_EQ(P.at("format.tags.title"), "Tagged");
}
