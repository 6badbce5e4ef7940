// engine-convert: FFmpeg-style options fill the two records and one task runs; the exit code
// and the printed error text are what scripts rely on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "support_media.h"

using namespace EngineMedia;
namespace fs = std::filesystem;

namespace {
// The tests start the built program as a separate process, so engine-convert has to exist in the
// build directory before they run.
const std::string Driver = std::string(MEVRANO_BUILD_DIR) + "/engine-convert";

// Args goes into the shell command as it is, so callers must Quote each path themselves. Error
// output is merged into the returned text, so a message is found whichever stream it was written
// to; the exit status comes back through Code.
std::string Convert(const std::string& Args, int& Code) {
  return Run(Quote(Driver) + " " + Args + " 2>&1", &Code);
}
}  // namespace

TEST(EncoderDriverTest, ConvertsWithTheOptionsGiven) {
  TTempDir T;
  // One second of source leaves room for the seek and the cut: 0.2 + 0.5 ends at 0.7, so -t sets
  // the length and not the end of the clip.
  const std::string In = AviClip(1.0);
  const std::string Out = T.Path("out.mp4");
  // Starts at a value other than success, so a run that never set it could not pass the check
  // below.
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
  // The tolerance is one picture at 20 per second (0.05 s); the extra 1e-6 absorbs rounding when
  // the difference is exactly one picture.
  EXPECT_NEAR(ProbeDouble(P, "video.duration"), 0.5, 0.05 + 1e-6);
  EXPECT_EQ(P.at("audio.sample_rate"), "22050");
  EXPECT_EQ(P.at("audio.channels"), "2");
  // The converter's log lines come as "#thread.level: text" (libx264 reports its settings).
  EXPECT_NE(Text.find(".5: [libx264 @"), std::string::npos) << Text;
  // The output has to begin with a log line. On empty text, index 0 reads the terminating null, so
  // the check fails cleanly.
  EXPECT_EQ(Text[0], '#');
}

TEST(EncoderDriverTest, FailuresExitNonZeroWithTheConvertersText) {
  TTempDir T;
  const std::string In = AviClip(1.0);
  struct TCase {
    std::string Args;
    std::string Text;
  };
  // None of these names an output; the loop appends it. The crop message is matched across its
  // line break, so both lines must arrive together and in this order.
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
    // Starts at success here, the reverse of the converting tests, because this test expects a
    // failure and an unset code must not look like one.
    int Code = 0;
    const std::string Out = T.Path("out.mp4");
    const std::string Text = Convert(C.Args + " " + Quote(Out), Code);
    EXPECT_NE(Code, 0);
    EXPECT_NE(Text.find(C.Text), std::string::npos) << Text;
    // All cases share one output path, so a file left behind by one case would fail the later ones
    // too.
    EXPECT_FALSE(fs::exists(Out));
  }
}

TEST(EncoderDriverTest, TargetNamesCarryTheirNorm) {
  TTempDir T;
  const std::string In = AviClip(0.5);
  int Code = -1;
  const std::string Out = T.Path("ntsc.mpg");
  // Only the target is given, so size and rate must both come from its norm prefix: 352x240 at
  // 30000/1001 is the NTSC form, where PAL would give 352x288 at 25.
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
  // The number goes between stem and extension and counts from 1: copy.mp4 becomes copy-1.mp4 to
  // copy-3.mp4.
  for (int I = 1; I <= 3; ++I)
    EXPECT_FALSE(Probe(T.Path("copy-" + std::to_string(I) + ".mp4")).empty()) << I;
}

TEST(EncoderDriverTest, OptionsItCannotTakeExitTwoWithTheirMessage) {
  TTempDir T;
  const std::string In = Quote(AviClip(0.5));
  // Out is already quoted here for pasting into Args, so the existence check in the loop builds
  // the plain path again.
  const std::string Out = Quote(T.Path("out.mp4"));
  struct TCase {
    std::string Args;
    std::string Text;
  };
  // Position decides the meaning: options before -i belong to the input, later ones to the output.
  // That is why -frob gets two different messages and why -t, accepted after -i elsewhere, is
  // refused before it. The -s case ends the line, so no value is left for it.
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
    // Status 2 marks a command line that could not be taken; the tests below expect 1 when the
    // line was understood but the conversion was refused or failed.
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
  // Counted and not read with at(), which would throw for the key that -an is expected to leave
  // out.
  EXPECT_EQ(P.count("audio.codec_name"), 0u);
  EXPECT_EQ(P.at("video.codec_name"), "mpeg4");
  EXPECT_EQ(P.at("video.display_aspect_ratio"), "16:9");
  EXPECT_EQ(P.at("format.tags.title"), "Tagged");
}

TEST(EncoderDriverTest, AnExistingOutputIsRefusedUnlessDashY) {
  TTempDir T;
  const std::string In = Quote(AviClip(0.5));
  const std::string Out = T.Path("out.mp4");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // converter looks at the path.
  std::ofstream(Out) << "the user's file";
  int Code = 0;
  std::string Text = Convert("-i " + In + " -vcodec mpeg4 " + Quote(Out), Code);
  EXPECT_EQ(Code, 1);
  EXPECT_NE(Text.find("The output file '" + Out + "' already exists. Use -y to replace it."),
            std::string::npos)
      << Text;
  // Refusing is not enough: the old content must survive, which would fail if the output were
  // opened before the check.
  std::ifstream Kept(Out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Kept), {}), "the user's file");
  Text = Convert("-y -i " + In + " -vcodec mpeg4 " + Quote(Out), Code);
  ASSERT_EQ(Code, 0) << Text;
  EXPECT_EQ(Probe(Out).at("video.codec_name"), "mpeg4");
}

TEST(EncoderDriverTest, BitRatesTakeFFmpegsSuffixesAndPlainNumbersStayBits) {
  TTempDir T;
  const std::string In = Quote(AviClip(1.0, 160, 120));
  // The same settings written two ways give the same bytes; a plain number is bits per second.
  struct TCase {
    std::string Name, Rates;
  };
  // The suffixes are decimal: 300k is 300000, 0.4M is 400000 and 1M is 1000000. The third row
  // drops the video suffixes without adding zeros, so 300 must stay 300 bits per second.
  const TCase Cases[] = {{"suffix", "-b 300k -maxrate 0.4M -bufsize 1M -ab 64k"},
                         {"plain", "-b 300000 -maxrate 400000 -bufsize 1000000 -ab 64000"},
                         {"tiny", "-b 300 -maxrate 400 -bufsize 1000 -ab 64000"}};
  std::map<std::string, std::string> Bytes;
  for (const TCase& C : Cases) {
    int Code = -1;
    const std::string Out = T.Path(C.Name + ".avi");
    // Comparing whole files needs a repeatable encode; a single thread keeps thread scheduling out
    // of the result.
    const std::string Text = Convert(
        "-i " + In + " -vcodec mpeg4 -acodec mp2 -threads 1 " + C.Rates + " " + Quote(Out), Code);
    ASSERT_EQ(Code, 0) << C.Name << "\n" << Text;
    std::ifstream F(Out, std::ios::binary);
    Bytes[C.Name] = std::string(std::istreambuf_iterator<char>(F), {});
  }
  EXPECT_EQ(Bytes["suffix"], Bytes["plain"]);
  // Guards the equality above, which would also hold if the rates were ignored altogether.
  EXPECT_NE(Bytes["tiny"], Bytes["plain"]);
  int Code = 0;
  const std::string Text = Convert("-i " + In + " -b 3x " + Quote(T.Path("x.mp4")), Code);
  EXPECT_EQ(Code, 2);
  EXPECT_NE(Text.find("Invalid number for -b: 3x"), std::string::npos) << Text;
}

TEST(EncoderDriverTest, AWriteErrorMidWayFailsAndRemovesTheOutput) {
  TTempDir T;
  const std::string In = Quote(AviClip(1.0));
  const std::string Out = T.Path("big.avi");
  // The file size limit turns the write past 64 KB into an error (EFBIG), as a full disk would;
  // its signal is ignored so that the write returns instead of ending the program.
  int Code = -1;
  // Run is qualified because inside a test body the plain name would find the private member
  // testing::Test::Run first. Paths are quoted for the inner bash, then the whole script again for
  // the outer shell. An ignored signal stays ignored across exec, and exec makes the status seen
  // here the converter's own. Raw video without compression makes the output outgrow the limit.
  const std::string Text =
      EngineMedia::Run("bash -c " +
                           Quote("ulimit -f 64; trap '' XFSZ; exec " + Quote(Driver) + " -i " + In +
                                 " -vcodec rawvideo -an " + Quote(Out)) +
                           " 2>&1",
                       &Code);
  EXPECT_EQ(Code, 1) << Text;
  EXPECT_NE(Text.find("File too large"), std::string::npos) << Text;
  EXPECT_FALSE(fs::exists(Out));
}
