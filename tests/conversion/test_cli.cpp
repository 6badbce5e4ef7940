// mevrano-cli as a script sees it: exit codes, result lines, and settings and effects that reach
// the converted files (checked with ffprobe and ffmpeg, independently of our own code).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support_fixtures.h"
#include "support_process.h"

namespace fs = std::filesystem;

namespace {

// Under an English desktop: the messages asserted on are mevrano-cli's English ones.
TRunResult Cli(const std::vector<std::string>& Args) {
  std::string Cmd = "LC_ALL=C.UTF-8 " + ShellQuote(CliPath());
  // Each argument is quoted by itself, so an empty or blank one, as some tests pass, still arrives
  // as an argument of its own.
  for (const std::string& A : Args) Cmd += " " + ShellQuote(A);
  return RunCommand(Cmd + " </dev/null");
}

// Splits a record at its tabs. An empty field in the middle is kept, but getline gives none after
// a final tab: "OK, tab, name, tab" yields two fields, so a check for three also demands a last
// field with text in it.
std::vector<std::string> Fields(const std::string& Line) {
  std::vector<std::string> F;
  std::string Part;
  std::istringstream In(Line);
  while (std::getline(In, Part, '\t')) F.push_back(Part);
  return F;
}

// The OK lines' output files, by input.
std::map<std::string, std::string> OkOutputs(const TRunResult& R) {
  // Keyed by the input as printed, still escaped. An input given twice keeps only its last output,
  // so a test that converts duplicates has to read the lines itself.
  std::map<std::string, std::string> Out;
  for (const std::string& L : NonEmptyLines(R.Out)) {
    std::vector<std::string> F = Fields(L);
    if (F.size() == 3 && F[0] == "OK") Out[F[1]] = F[2];
  }
  return Out;
}

// A missing key or a text such as "N/A" becomes NAN. Comparisons with NAN are false, so the
// EXPECT_GT, EXPECT_LT or EXPECT_NEAR that uses the figure fails instead of passing on a made-up
// zero.
double Number(const std::map<std::string, std::string>& Facts, const std::string& Key) {
  auto It = Facts.find(Key);
  if (It == Facts.end()) return NAN;
  try {
    return std::stod(It->second);
  } catch (...) {
    return NAN;
  }
}

// ffmpeg's volumedetect figure ("mean_volume" or "max_volume") of a file's sound, in dB.
double Volume(const std::string& File, const std::string& Which) {
  // The filter reports through ffmpeg's log on standard error at the info level, so this call must
  // not lower the log level to errors as other ffmpeg calls here do.
  TRunResult R = RunCommand("ffmpeg -nostdin -hide_banner -i " + ShellQuote(File) +
                            " -af volumedetect -f null -");
  std::smatch M;
  std::regex Re(Which + ": (-?[0-9.]+|-inf) dB");
  if (!std::regex_search(R.Err, M, Re)) return NAN;
  // Complete silence may be reported as -inf; a very low finite figure lets callers compare it
  // like any other volume.
  return M[1] == "-inf" ? -1000 : std::stod(M[1]);
}

}  // namespace

// Exit code 2 stands for a command line that is refused as a whole, against 1 for a run in which a
// file failed. The clip is a real one, so the arguments are the only thing wrong in each case.
TEST(Cli, BadArgumentsExitTwoWithAMessageAndWriteNothing) {
  TTempFolder Dir;
  std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  fs::create_directories(Dir / "out");
  const std::string Out = Dir / "out";
  struct TCase {
    std::vector<std::string> Args;
    std::string Says;
  };
  // Says is a piece of the message that points at the cause. Without it a case could pass because
  // the program refused the line for some other reason.
  const std::vector<TCase> Cases = {
      {{}, "--profile"},
      {{"--profile", "video/0", "--output", Out}, "no files"},
      {{"--frobnicate", Clip}, "unknown option --frobnicate"},
      {{"--profile", "video/0", "-frobnicate", Clip}, "unknown option -frobnicate"},
      {{"--list-profiles=yes"}, "--list-profiles takes no value"},
      {{"--profile=video/0", "--output=" + Out, "--verbose=no", Clip}, "--verbose takes no value"},
      {{"--profile", "video/0", "--output", Out, "--jobs"}, "--jobs needs a value"},
      {{"--profile", "video/0", "--output", Out, "--jobs", "0", Clip}, "--jobs"},
      {{"--profile", "video/999", "--output", Out, Clip}, "unknown profile \"video/999\""},
      {{"--profile", "nosuchcatalogue/0", "--output", Out, Clip}, "unknown profile"},
      {{"--profile", "video", "--output", Out, Clip}, "CATALOGUE/N"},
      {{"--profile", "video/0", "--output", Out, "--frame-size", "640", Clip}, "WxH"},
      {{"--profile", "video/0", "--output", Out, "--video-bitrate", "768kbps", Clip}, "NK"},
      {{"--profile", "video/0", "--output", Out, "--audio-bitrate", "fast", Clip}, "NK"},
      {{"--profile", "video/0", "--output", Out, "--sample-rate", "44.1k", Clip}, "whole number"},
      {{"--profile", "video/0", "--output", Out, "--volume", "loud", Clip}, "percentage"},
      {{"--profile", "video/0", "--output", Out, "--trim", "00:00:05,00:00:01", Clip}, "after"},
      {{"--profile", "video/0", "--output", Out, "--trim", "5,10", Clip}, "hh:mm:ss"},
      {{"--profile", "video/0", "--output", Out, "--crop", "60,0,50,0", Clip}, "no picture"},
      {{"--profile", "video/0", "--output", Out, "--crop", "1,2,3", Clip}, "LEFT,TOP"},
      {{"--profile", "video/0", "--output", Out, "--watermark-pos", "5,5", Clip}, "--watermark"},
      {{"--profile", "video/0", "--output", Out, "--watermark", "   ", Clip}, "empty"},
      {{"--profile", "video/0", "--output", Out, "--watermark", "x", "--watermark-font",
        "Sans,12,red", Clip},
       "#RRGGBB"},
      {{"--profile", "video/0", "--output", Out, "--video-codec", "NoSuchCodec", Clip},
       "no video codec choice named \"NoSuchCodec\""},
      {{"--profile", "video/0", "--output", Dir / "missing", Clip}, "does not exist"},
      {{"--list-profiles", Clip}, "--list-profiles"},
  };
  for (const TCase& C : Cases) {
    std::string Shown;
    for (const auto& A : C.Args) Shown += A + " ";
    SCOPED_TRACE(Shown);
    TRunResult R = Cli(C.Args);
    EXPECT_EQ(R.ExitCode, 2) << R.Err;
    EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
    // Standard output is kept for result records, so a script that reads it must find nothing
    // there when the command line is refused.
    EXPECT_EQ(R.Out, "");
  }
  // The cases share one output folder, so this single look after the loop covers them all.
  EXPECT_TRUE(fs::is_empty(Out));
}

TEST(Cli, HelpAndVersionGoToStandardOutputAndExitZero) {
  for (const std::string Help : {"--help", "-h"}) {
    // The profile is given without an output folder or an input, which would be an error by
    // itself: asking for help has to win over those checks.
    TRunResult R = Cli({"--profile", "video/0", Help});
    EXPECT_EQ(R.ExitCode, 0) << R.Err;
    EXPECT_EQ(R.Err, "");
    // Every option is listed with its value, also the ones that come after the settings.
    for (const char* Line : {"--list-profiles", "--profile <CATALOGUE/N>", "--trim <START,END>",
                             "--watermark-font <FONT>", "--jobs <N>", "--data <DIR>", "--version"})
      EXPECT_NE(R.Out.find(Line), std::string::npos) << Line << "\n" << R.Out;
  }
  TRunResult R = Cli({"--version"});
  EXPECT_EQ(R.ExitCode, 0) << R.Err;
  // regex_match takes the whole output, so a second line or a missing line end fails as well as a
  // malformed number.
  EXPECT_TRUE(std::regex_match(R.Out, std::regex("mevrano-cli [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << R.Out;
}

// Tries both a listing and a conversion, since each has to load the catalogue first and must stop
// with the same message when that fails.
TEST(Cli, ABrokenCatalogueExitsTwoWithTheParsersMessage) {
  TTempFolder Dir;
  fs::create_directories(Dir / "Profile");
  // The elements are left open and the text ends inside a tag. The stream is a temporary that
  // closes at the end of this statement, so the file is complete on disk before the program reads
  // it.
  std::ofstream(Dir / "Profile/general.xml") << "<general><name>g</name><catalog>\n<oops";
  std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  for (const std::vector<std::string>& Args :
       {std::vector<std::string>{"--data", Dir.Path(), "--list-profiles"},
        std::vector<std::string>{"--data", Dir.Path(), "--profile", "video/0", "--output",
                                 Dir.Path(), Clip}}) {
    TRunResult R = Cli(Args);
    EXPECT_EQ(R.ExitCode, 2);
    EXPECT_NE(R.Err.find("cannot load the profile catalogue"), std::string::npos) << R.Err;
    EXPECT_NE(R.Err.find("general.xml"), std::string::npos) << R.Err;
    EXPECT_EQ(R.Out, "");
  }
  // No catalogue at all.
  TRunResult R = Cli({"--data", Dir / "nowhere", "--list-profiles"});
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_NE(R.Err.find("cannot load the profile catalogue"), std::string::npos) << R.Err;
}

// One broken profile file costs only its profile: the others are listed under their own numbers
// and convert, with a warning naming the file; the broken one is refused by name.
TEST(Cli, ABrokenProfileFileCostsOnlyItsProfile) {
  TTempFolder Dir;
  // Works on a copy of the whole catalogue, so that the shipped one stays as it is and a single
  // file makes the difference between the two listings.
  fs::copy(DataFolder() + "/Profile", Dir / "Profile", fs::copy_options::recursive);
  std::ofstream(Dir / "Profile/video/mp4_h264.xml", std::ios::trunc)
      << "<?xml version=\"1.0\"?>\n<profile unique_id=\"x\">\n<name>MP4</nam>\n";
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  fs::create_directories(Dir / "out");

  TRunResult Listed = Cli({"--data", Dir.Path(), "--list-profiles"});
  EXPECT_EQ(Listed.ExitCode, 0) << Listed.Err;
  EXPECT_NE(Listed.Err.find("warning: catalogue file skipped: " + (Dir / "Profile") +
                            "/video/mp4_h264.xml: line 3: "),
            std::string::npos)
      << Listed.Err;
  // the same listing as the shipped catalogue's, less the broken profile, numbers unchanged
  const std::vector<std::string> Shipped = NonEmptyLines(Cli({"--list-profiles"}).Out);
  std::vector<std::string> Expected;
  for (const std::string& Line : Shipped)
    if (Line.rfind("video/0\t", 0) != 0) Expected.push_back(Line);
  // Proves that exactly one line was filtered out. Had video/0 not been in the shipped listing,
  // the comparison below would say nothing about the broken profile.
  ASSERT_EQ(Expected.size() + 1, Shipped.size());
  // Compares whole lines in order, so a profile that moved up into the free number would show
  // here.
  EXPECT_EQ(NonEmptyLines(Listed.Out), Expected);

  TRunResult Refused =
      Cli({"--data", Dir.Path(), "--profile", "video/0", "--output", Dir / "out", Clip});
  EXPECT_EQ(Refused.ExitCode, 2) << Refused.Err;
  EXPECT_NE(Refused.Err.find("\"video/0\" was left out of the catalogue"), std::string::npos)
      << Refused.Err;
  EXPECT_TRUE(fs::is_empty(Dir / "out"));

  // video/1 is still the second profile (AVI)
  TRunResult Converted =
      Cli({"--data", Dir.Path(), "--profile", "video/1", "--output", Dir / "out", Clip});
  EXPECT_EQ(Converted.ExitCode, 0) << Converted.Err;
  // The warning appears even though the profile asked for is not the broken one.
  EXPECT_NE(Converted.Err.find("mp4_h264.xml"), std::string::npos) << Converted.Err;
  const std::map<std::string, std::string> Ok = OkOutputs(Converted);
  ASSERT_EQ(Ok.size(), 1u) << Converted.Out;
  // The extension shows which profile was really used: had the numbers closed up after the loss,
  // video/1 would be a different profile.
  EXPECT_EQ(fs::path(Ok.begin()->second).extension(), ".avi") << Converted.Out;
}

// Each record is a reference, then two texts that must not be empty. The reference has the
// CATALOGUE/N form that --profile takes, so a script can pass the first field straight back.
TEST(Cli, ListsEveryProfileOnce) {
  TRunResult R = Cli({"--list-profiles"});
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  std::vector<std::string> L = NonEmptyLines(R.Out);
  ASSERT_GE(L.size(), 30u);
  std::set<std::string> Refs;
  for (const std::string& Line : L) {
    std::vector<std::string> F = Fields(Line);
    ASSERT_EQ(F.size(), 3u) << Line;
    EXPECT_TRUE(std::regex_match(F[0], std::regex("[^/]+/[0-9]+"))) << Line;
    EXPECT_FALSE(F[1].empty()) << Line;
    EXPECT_FALSE(F[2].empty()) << Line;
    // insert reports false for a reference already in the set, which is how a profile listed twice
    // is caught.
    EXPECT_TRUE(Refs.insert(F[0]).second) << Line;
  }
  EXPECT_TRUE(Refs.count("iphone/0"));

  // Without a watermark the program runs as a core application; Qt's GUI options still work
  // (they make it a GUI one).
  for (const std::vector<std::string>& Words :
       {std::vector<std::string>{"-platform", "offscreen", "--list-profiles"},
        std::vector<std::string>{"--list-profiles", "-reverse"}}) {
    const TRunResult WithQtOption = Cli(Words);
    EXPECT_EQ(WithQtOption.ExitCode, 0) << Words[0] << ": " << WithQtOption.Err;
    // The full listing must come back unchanged. This shows that the Qt words were taken neither
    // for unknown options, as "-frobnicate" is, nor for input files, which --list-profiles
    // refuses.
    EXPECT_EQ(NonEmptyLines(WithQtOption.Out), L);
  }
}

// A setting of the right form that the encoder cannot take fails that file with the field's name
// (never replaced by a default), exit 1, and leaves no file.
TEST(Cli, AValueTheEncoderCannotTakeFailsTheFileNamingTheField) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  const std::string Out = Dir / "out";
  fs::create_directories(Out);
  struct TCase {
    std::vector<std::string> Setting;
    std::string Field;
  };
  // Field is the start of the reason as the program words it: the setting's name and the value in
  // its own unit, so "0K" comes back as "0 kbit/s".
  const std::vector<TCase> Cases = {
      {{"--video-bitrate", "0K"}, "Video bit rate 0 kbit/s"},
      {{"--audio-bitrate", "999999K"}, "Audio bit rate 999999 kbit/s"},
      {{"--frame-rate", "0.001"}, "Frame rate 0.001"},
      {{"--frame-size", "99998x99998"}, "Frame size 99998x99998"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Field);
    std::vector<std::string> Args = {"--profile", "video/0", "--output", Out};
    Args.insert(Args.end(), C.Setting.begin(), C.Setting.end());
    Args.push_back(Clip);
    TRunResult R = Cli(Args);
    EXPECT_EQ(R.ExitCode, 1) << R.Err;
    const std::vector<std::string> Lines = NonEmptyLines(R.Out);
    ASSERT_EQ(Lines.size(), 1u) << R.Out;
    // rfind with position 0 only tests the beginning of the line, so the reason may go on after
    // the field and its value.
    EXPECT_EQ(Lines[0].rfind("FAILED\t" + Clip + "\t" + C.Field, 0), 0u) << Lines[0];
    // Checked within the loop, so that a file left behind is traced to the setting that caused it.
    EXPECT_TRUE(fs::is_empty(Out));
  }
}

// The run goes on past inputs it cannot convert: each of the four gets its own record, and the
// exit code 1 tells that at least one failed.
TEST(Cli, ABrokenInputFailsWhileTheOthersConvert) {
  TTempFolder Dir;
  std::string Good1 = MakeClip(Dir, "good1.mkv", "64x48", 1);
  std::string Good2 = MakeClip(Dir, "good2.avi", "64x48", 1, "-c:v mpeg4 -c:a mp3");
  std::string Broken = Dir / "broken.mp4";
  // This file exists and has a media extension but holds no media, while the next path is never
  // created: one input fails on its content, the other on its absence.
  std::ofstream(Broken) << std::string(4096, 'x');
  std::string Missing = Dir / "missing.mp4";
  fs::create_directories(Dir / "out");
  TRunResult R =
      Cli({"--profile", "video/0", "--output", Dir / "out", Good1, Broken, Missing, Good2});
  EXPECT_EQ(R.ExitCode, 1) << R.Err;
  std::map<std::string, std::string> Failed;
  for (const std::string& L : NonEmptyLines(R.Out)) {
    std::vector<std::string> F = Fields(L);
    ASSERT_EQ(F.size(), 3u) << L;
    ASSERT_TRUE(F[0] == "OK" || F[0] == "FAILED") << L;
    if (F[0] == "FAILED") Failed[F[1]] = F[2];
  }
  EXPECT_EQ(Failed.size(), 2u) << R.Out;
  EXPECT_TRUE(Failed.count(Broken)) << R.Out;
  EXPECT_TRUE(Failed.count(Missing)) << R.Out;
  for (auto& [In, Reason] : Failed) EXPECT_FALSE(Reason.empty()) << In;
  std::map<std::string, std::string> Ok = OkOutputs(R);
  ASSERT_EQ(Ok.size(), 2u) << R.Out;
  for (const std::string& In : {Good1, Good2}) {
    ASSERT_TRUE(Ok.count(In)) << R.Out;
    const std::string& O = Ok[In];
    EXPECT_EQ(fs::path(O).parent_path(), fs::path(Dir / "out"));
    const std::string Name = fs::path(O).filename().string();
    // The input's own extension stays in the name, as in "good1.mkv_(new)_AbCd.mp4".
    const std::string Head = fs::path(In).filename().string() + "_(new)_";
    EXPECT_EQ(Name.rfind(Head, 0), 0u) << O;
    // Only the rest after Head is matched by the expression, because Head holds dots and
    // parentheses that would have a meaning of their own in it.
    EXPECT_TRUE(std::regex_match(Name.substr(Head.size()), std::regex("[A-Za-z]{4}\\.mp4"))) << O;
    EXPECT_EQ(ProbeFile(O)["video.codec_name"], "h264") << O;
  }
}

// Sets several options at once and reads them back from the file with ffprobe. The container is
// checked by its format as well as by the extension, since a renamed MP4 would satisfy the
// extension alone.
TEST(Cli, SettingsAndTrimReachTheOutput) {
  TTempFolder Dir;
  std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 3);
  fs::create_directories(Dir / "out");
  TRunResult R = Cli({"--profile", "video/0", "--output", Dir / "out", "--frame-size", "96x64",
                      "--sample-rate", "22050", "--channels", "1", "--audio-bitrate", "48K",
                      "--ext", "mkv", "--trim", "00:00:00.500,00:00:02.000", Clip});
  ASSERT_EQ(R.ExitCode, 0) << R.Out << R.Err;
  std::map<std::string, std::string> Ok = OkOutputs(R);
  ASSERT_EQ(Ok.size(), 1u) << R.Out;
  const std::string Out = Ok[Clip];
  EXPECT_EQ(fs::path(Out).extension(), ".mkv");
  auto Facts = ProbeFile(Out);
  EXPECT_EQ(Facts["format.format_name"], "matroska,webm");
  EXPECT_EQ(Facts["video.width"], "96");
  EXPECT_EQ(Facts["video.height"], "64");
  EXPECT_EQ(Facts["audio.sample_rate"], "22050");
  EXPECT_EQ(Facts["audio.channels"], "1");
  // From 0.5 s to 2.0 s is 1.5 s of the 3 s clip. The tolerance accepts 1.35 to 1.65 s, which
  // leaves room for whole frames and sound packets but not for an untrimmed output.
  EXPECT_NEAR(Number(Facts, "format.duration"), 1.5, 0.15);
}

// Tags pass from source to output one by one: an option replaces its own tag and leaves the others
// as the source had them.
TEST(Cli, SourceTagsAndCoverAreKeptAndTagOptionsReplaceThem) {
  TTempFolder Dir;
  const std::string Song = Dir / "song.mp3";
  // Makes a one-second song whose single video frame is marked as an attached picture, which is
  // how a cover is stored.
  TRunResult Made = RunCommand(
      "ffmpeg -nostdin -v error -y -f lavfi -i sine=duration=1 -f lavfi -i "
      "testsrc=size=64x48:duration=1 -frames:v 1 -map 0:a -map 1:v -c:v mjpeg "
      "-disposition:v attached_pic -metadata title=Song -metadata artist=Singer "
      "-metadata album=First " +
      ShellQuote(Song));
  ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
  fs::create_directories(Dir / "out");
  struct TCase {
    const char* Profile;
    std::vector<std::string> Options;
    const char* Title;
    const char* Album;
    const char* Year;
  };
  // The first case keeps everything, the second replaces the title and adds a year, and the third
  // clears the album with an empty value. An empty text in the table also stands for a tag that is
  // absent, because looking up a missing key in Facts gives an empty string.
  for (const TCase& C : std::vector<TCase>{
           {"ringtone/1", {}, "Song", "First", ""},
           {"audio/0", {"--title", "新歌", "--year", "2001"}, "新歌", "First", "2001"},
           {"ringtone/1", {"--album", "", "--track", "2"}, "Song", "", ""}}) {
    SCOPED_TRACE(C.Profile + (C.Options.empty() ? std::string() : " " + C.Options[0]));
    std::vector<std::string> Args = {"--profile", C.Profile, "--output", Dir / "out"};
    Args.insert(Args.end(), C.Options.begin(), C.Options.end());
    Args.push_back(Song);
    TRunResult R = Cli(Args);
    ASSERT_EQ(R.ExitCode, 0) << R.Out << R.Err;
    auto Facts = ProbeFile(OkOutputs(R)[Song]);
    EXPECT_EQ(Facts["format.tags_title"], C.Title);
    EXPECT_EQ(Facts["format.tags_artist"], "Singer");
    EXPECT_EQ(Facts["format.tags_album"], C.Album);
    EXPECT_EQ(Facts["format.tags_date"], C.Year);
    // The cover picture went on with the sound.
    EXPECT_EQ(Facts["video.codec_name"], "mjpeg");
    // Without this mark the picture would be an ordinary video stream and not a cover.
    EXPECT_EQ(Facts["video.disposition_attached_pic"], "1");
  }
  // A track that is not a number is refused with the command line, before any file is converted.
  TRunResult Bad = Cli({"--profile", "audio/0", "--output", Dir / "out", "--track", "two", Song});
  EXPECT_EQ(Bad.ExitCode, 2);
  EXPECT_NE(Bad.Err.find("--track"), std::string::npos) << Bad.Err;
}

TEST(Cli, BitRatesReachTheEncoder) {
  TTempFolder Dir;
  // Noise cannot be compressed below the bit rate it is given, so the rate shows in the size.
  std::string Clip =
      MakeClip(Dir, "noise.mkv", "160x120", 2, "-vf noise=alls=60:allf=t+u -c:v ffv1 -c:a flac");
  std::map<std::string, double> Sizes;
  for (const std::string Rate : {"128K", "1000K"}) {
    fs::create_directories(Dir / Rate);
    TRunResult R = Cli({"--profile", "video/0", "--output", Dir / Rate, "--frame-size", "ignore_me",
                        "--video-bitrate", Rate, "--audio-bitrate", "64K", Clip});
    ASSERT_EQ(R.ExitCode, 0) << R.Err;
    auto Ok = OkOutputs(R);
    ASSERT_EQ(Ok.size(), 1u);
    auto Facts = ProbeFile(Ok[Clip]);
    // With "ignore_me" as the frame size the source's width of 160 must remain. The sizes below
    // are then compared for the same picture, with the bit rate as the only difference.
    EXPECT_EQ(Facts["video.width"], "160");
    Sizes[Rate] = static_cast<double>(fs::file_size(Ok[Clip]));
  }
  // 2 s at 1000 kbit/s is about 250 kB; at 128 kbit/s about 32 kB (plus 16 kB of sound).
  EXPECT_GT(Sizes["1000K"], 3 * Sizes["128K"]);
  // Bytes times 8, over 2 seconds and 1000, gives kbit/s: 266000 bytes come out as 1064. The
  // tolerance accepts 664 to 1464, as so short a clip gives rate control little time to settle.
  EXPECT_NEAR(Sizes["1000K"] * 8 / 2 / 1000, 1000 + 64, 400);
}

// A profile's bit rate with a lower-case k means kilobits as "128K" does, and a misspelt element
// is told of on standard error while the profile still converts.
TEST(Cli, ALowerCaseKInAProfileIsKilobitsAndAnUnknownElementOnlyWarns) {
  TTempFolder Dir;
  fs::copy(DataFolder() + "/Profile", Dir / "Profile", fs::copy_options::recursive);
  const std::string Profile = Dir / "Profile/video/mp4_h264.xml";
  std::string Text;
  {
    std::ifstream In(Profile);
    Text.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
  const std::string Aac = "<entry name=\"AAC\" href=\"codec/audio/aac.xml\"/>";
  const std::string H264 = "<entry name=\"H.264\" href=\"codec/video/h264.xml\"/>";
  // Both entries must be in the shipped profile word for word. If its text changes, the test stops
  // here with a clear failure instead of calling replace with a position that was not found.
  ASSERT_NE(Text.find(Aac), std::string::npos);
  ASSERT_NE(Text.find(H264), std::string::npos);
  Text.replace(Text.find(Aac), Aac.size(),
               "<entry name=\"AAC\" href=\"codec/audio/aac.xml\"><bitrate>128k</bitrate></entry>");
  // The unknown element is put on a line of its own, so the warning has to give that line and not
  // the one where the entry begins.
  Text.replace(Text.find(H264), H264.size(),
               "<entry name=\"H.264\" href=\"codec/video/h264.xml\">\n"
               "      <fast_strat>1</fast_strat></entry>");
  std::ofstream(Profile, std::ios::trunc) << Text;
  const long Line = 1 + static_cast<long>(std::count(
                            Text.begin(), Text.begin() + Text.find("<fast_strat>"), '\n'));
  // Noise keeps the encoder at the rate it is given.
  const std::string Clip = Dir / "noise.mkv";
  TRunResult Made = RunCommand(
      "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=4 -f lavfi "
      "-i anoisesrc=sample_rate=44100:amplitude=0.5:duration=4 -ac 2 -shortest " +
      ShellQuote(Clip));
  ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
  fs::create_directories(Dir / "out");

  TRunResult R = Cli({"--data", Dir.Path(), "--profile", "video/0", "--output", Dir / "out", Clip});
  // Exit code 0 shows that the unknown element is only warned about and does not cost the profile.
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  EXPECT_NE(R.Err.find("mevrano-cli: warning: catalogue file: " + Profile + ": line " +
                       std::to_string(Line) + ": unknown element <fast_strat> in <entry>"),
            std::string::npos)
      << R.Err;
  auto Ok = OkOutputs(R);
  ASSERT_EQ(Ok.size(), 1u) << R.Out;
  auto Facts = ProbeFile(Ok[Clip]);
  EXPECT_EQ(Facts["audio.codec_name"], "aac");
  // 128 kbit/s, not the 64 kbit/s a "K"-only reading falls back to.
  EXPECT_NEAR(Number(Facts, "audio.bit_rate") / 1000, 128, 16) << Facts["audio.bit_rate"];
}

// Converts the same tone at three volumes and measures the results with ffmpeg, so the figures do
// not depend on the program's own idea of loudness.
TEST(Cli, VolumeScalesTheSound) {
  TTempFolder Dir;
  std::string Clip = MakeClip(Dir, "tone.mkv", "64x48", 2);
  std::map<std::string, double> Mean, Max;
  for (const std::string V : {"0", "50", "100"}) {
    fs::create_directories(Dir / V);
    TRunResult R = Cli({"--profile", "video/0", "--output", Dir / V, "--volume", V, Clip});
    ASSERT_EQ(R.ExitCode, 0) << R.Err;
    auto Ok = OkOutputs(R);
    ASSERT_EQ(Ok.size(), 1u);
    Mean[V] = Volume(Ok[Clip], "mean_volume");
    Max[V] = Volume(Ok[Clip], "max_volume");
  }
  EXPECT_LT(Max["0"], -80);                          // silence
  // Half the amplitude is 20 * log10(0.5), about -6.02 dB. Taking the difference of two converted
  // files leaves out the level of the source tone and what the encoder does to both alike.
  EXPECT_NEAR(Mean["50"] - Mean["100"], -6.0, 1.0);  // half the amplitude (128/256)
}

TEST(Cli, AFolderGivesTheMediaFilesBelowIt) {
  TTempFolder Dir;
  // Both folders must exist before the clips are made, because ffmpeg does not create the folders
  // of its output path.
  fs::create_directories(Dir / "in/sub");
  MakeClip(Dir, "in/a.mkv", "64x48", 1);
  MakeClip(Dir, "in/sub/b.avi", "64x48", 1, "-c:v mpeg4 -c:a mp3");
  std::ofstream(Dir / "in/notes.txt") << "not media";
  fs::create_directories(Dir / "out");
  TRunResult R = Cli({"--profile", "video/0", "--output", Dir / "out", "--jobs", "1", Dir / "in"});
  // The text file must be passed over, not tried: a failed attempt would give a FAILED record and
  // exit code 1.
  EXPECT_EQ(R.ExitCode, 0) << R.Out << R.Err;
  auto Ok = OkOutputs(R);
  EXPECT_EQ(Ok.size(), 2u) << R.Out;
  // The inputs are reported by their full path below the folder given, so files of the same name
  // in different subfolders can be told apart.
  EXPECT_TRUE(Ok.count(Dir / "in/a.mkv")) << R.Out;
  EXPECT_TRUE(Ok.count(Dir / "in/sub/b.avi")) << R.Out;
}

TEST(Cli, AnExistingOutputIsNeverReplaced) {
  TTempFolder Dir;
  std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  fs::create_directories(Dir / "out");
  // Two runs of the same file into the same folder and a third with two copies of it at once:
  // four different outputs, and a file the user had stays as it was.
  std::ofstream(Dir / "out/mine.txt") << "mine";
  std::set<std::string> Outputs;
  for (int Run = 0; Run < 2; ++Run) {
    TRunResult R = Cli({"--profile", "video/0", "--output", Dir / "out", Clip});
    ASSERT_EQ(R.ExitCode, 0) << R.Err;
    for (auto& [In, O] : OkOutputs(R)) Outputs.insert(O);
  }
  TRunResult R = Cli({"--profile", "video/0", "--output", Dir / "out", Clip, Clip});
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  // Both records name the same input, and OkOutputs would keep only one of them, so the last field
  // of each line is taken directly.
  for (const std::string& L : NonEmptyLines(R.Out)) Outputs.insert(Fields(L).back());
  // Two single runs and one run with two copies make 1 + 1 + 2 = 4 names; the set would be smaller
  // if one had been used again.
  EXPECT_EQ(Outputs.size(), 4u);
  size_t Files = 0;
  for (auto& E : fs::directory_iterator(Dir / "out")) Files += E.is_regular_file();
  // The four outputs and mine.txt. A temporary file left behind would raise the count.
  EXPECT_EQ(Files, 5u);
  std::ifstream Mine(Dir / "out/mine.txt");
  std::string Text;
  Mine >> Text;
  EXPECT_EQ(Text, "mine");
}

// One interrupt has to stop both running conversions, and what they leave must be playable files.
// The clips last 30 seconds so that the signal arrives while there is still work to stop.
TEST(Cli, InterruptStopsEveryTaskCleanly) {
  TTempFolder Dir;
  std::string Clip = MakeClip(Dir, "long.avi", "640x480", 30, "-c:v mpeg4 -q:v 8 -c:a mp3");
  std::string Clip2 = Dir / "long2.avi";
  fs::copy_file(Clip, Clip2);
  fs::create_directories(Dir / "out");
  // Ctrl-C once a progress line shows at least 10 %, past the encoder's first pictures.
  TChildProcess P(CliPath(), {"--profile", "video/0", "--output", Dir / "out", "--frame-size",
                              "640x480", Clip, Clip2});
  ASSERT_TRUE(P.WaitForPercent(10)) << P.Err;
  P.Signal(SIGINT);
  // 130 is 128 + 2, the usual code for an end by SIGINT. The next check shows that the program
  // returned it by itself after handling the signal, and was not killed by it.
  EXPECT_EQ(P.Wait(), 130) << P.Err;
  EXPECT_FALSE(P.EndedBySignal()) << P.Err;
  // What stays was closed with its trailer: ffprobe reads it, finds its pictures and a duration
  // that is part of the source's. A task stopped before its encoder gave a picture leaves
  // nothing; the one that had reported progress long enough has pictures.
  int Outputs = 0;
  for (auto& E : fs::directory_iterator(Dir / "out")) {
    ++Outputs;
    auto Facts = ProbeFile(E.path().string());
    EXPECT_EQ(Facts["video.codec_name"], "h264") << E.path();
    double D = Number(Facts, "format.duration");
    EXPECT_GT(D, 0) << E.path();
    // Shorter than the 30 s source, so the conversion really was cut off and had not simply
    // finished before the signal.
    EXPECT_LT(D, 30) << E.path();
  }
  EXPECT_GE(Outputs, 1);
  EXPECT_LE(Outputs, 2);
}

namespace {
// A record field back as the text it stands for (the CLI writes \\, \t, \n, \r and \xHH).
std::string Unescape(const std::string& Field) {
  std::string Out;
  for (size_t I = 0; I < Field.size(); ++I) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (Field[I] != '\\' || I + 1 == Field.size()) {
      Out += Field[I];
      continue;
    }
    const char C = Field[++I];
    if (C == 'x' && I + 2 < Field.size()) {
      Out += static_cast<char>(std::stoi(Field.substr(I + 1, 2), nullptr, 16));
      I += 2;
    } else {
      // Any other character stands for itself, which turns a doubled backslash into one. As both
      // were consumed together, a "t" that follows them stays a letter and does not become a tab.
      Out += C == 't' ? '\t' : C == 'n' ? '\n' : C == 'r' ? '\r' : C;
    }
  }
  return Out;
}

}  // namespace

// File names may hold the very characters that separate records and fields. The program has to
// escape them so that lines and tabs can still be split blindly, and the names must come back
// exactly.
TEST(Cli, OneRecordPerLineWhateverTheFileNameHolds) {
  TTempFolder Dir;
  // Holds a real line end, a real tab and a backslash followed by "tab". The last would turn into
  // a tab when read back if the backslash itself were not escaped.
  const std::string Odd = Dir / "two\nlines\tand\\tab.mkv";
  fs::copy_file(MakeClip(Dir, "clip.mkv", "64x48", 1), Odd);
  const std::string Empty = Dir / "empty\r.avi";
  std::ofstream(Empty).close();
  fs::create_directories(Dir / "out");
  TRunResult R = Cli({"--profile", "video/0", "--output", Dir / "out", Odd, Empty});
  EXPECT_EQ(R.ExitCode, 1) << R.Err;
  const std::vector<std::string> L = NonEmptyLines(R.Out);
  ASSERT_EQ(L.size(), 2u) << R.Out;
  std::map<std::string, std::vector<std::string>> ByInput;
  for (const std::string& Line : L) {
    std::vector<std::string> F = Fields(Line);
    ASSERT_EQ(F.size(), 3u) << Line;
    // Unescaping comes after the split. Done before it, the tab in the name would cut the record
    // into too many fields.
    for (std::string& Field : F) Field = Unescape(Field);
    ByInput[F[1]] = F;
  }
  ASSERT_TRUE(ByInput.count(Odd)) << R.Out;
  EXPECT_EQ(ByInput[Odd][0], "OK");
  EXPECT_FALSE(ProbeFile(ByInput[Odd][2]).empty()) << ByInput[Odd][2];
  ASSERT_TRUE(ByInput.count(Empty)) << R.Out;
  EXPECT_EQ(ByInput[Empty][0], "FAILED");
  // The same words as the converter and the player use for it.
  EXPECT_EQ(ByInput[Empty][2], Empty + ": the file is empty");
  // Progress lines are records too: one per line, the name escaped.
  for (const std::string& Line : NonEmptyLines(R.Err))
    if (Line.find('%') != std::string::npos) EXPECT_EQ(Fields(Line).size(), 2u) << Line;
}

// The second interrupt arrives while the first is still being handled. The exit code stays 130 and
// the program still ends by itself, only without waiting for the files to be completed.
TEST(Cli, ASecondInterruptEndsAtOnceAndLeavesNoBrokenFile) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "long.avi", "640x480", 30, "-c:v mpeg4 -q:v 8 -c:a mp3");
  const std::string Clip2 = Dir / "long2.avi";
  fs::copy_file(Clip, Clip2);
  fs::create_directories(Dir / "out");
  TChildOptions English;  // the stop message waited for is the English one
  English.Environment = {"LC_ALL=C.UTF-8"};
  TChildProcess P(
      CliPath(),
      {"--profile", "video/0", "--output", Dir / "out", "--frame-size", "640x480", Clip, Clip2},
      English);
  ASSERT_TRUE(P.WaitForText("%")) << P.Err;
  P.Signal(SIGINT);
  // The first one is being handled (every task writes its trailer): the second cuts that short.
  ASSERT_TRUE(P.WaitForText("stopping every task")) << P.Err;
  // Waiting for the stop message first matters: two SIGINTs sent back to back can merge into one
  // while the first is pending, and the second would then never be seen.
  P.Signal(SIGINT);
  EXPECT_EQ(P.Wait(), 130) << P.Err;
  EXPECT_FALSE(P.EndedBySignal()) << P.Err;
  // What it could not finish is gone; anything left was settled whole before the second one.
  for (auto& E : fs::directory_iterator(Dir / "out"))
    EXPECT_GT(Number(ProbeFile(E.path().string()), "format.duration"), 0) << E.path();
}
