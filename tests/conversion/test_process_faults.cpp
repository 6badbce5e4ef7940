// mevrano-cli and engine-convert ended or starved from outside mid-run: every signal that asks
// them to stop leaves only files that decode whole; a pipe without reader or a file-size limit
// does not end them; closed standard streams do not end up in an output.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support_fixtures.h"
#include "support_process.h"

namespace fs = std::filesystem;

namespace {

const std::string EngineConvert = std::string(MEVRANO_BUILD_DIR) + "/engine-convert";

// Files below Folder, each checked to decode whole; the count.
int CountCleanFiles(const std::string& Folder) {
  int Count = 0;
  for (const auto& E : fs::directory_iterator(Folder)) {
    ++Count;
    EXPECT_TRUE(DecodesCleanly(E.path().string())) << E.path() << " does not decode whole";
  }
  return Count;
}

// mevrano-cli converting Files copies of Clip (named clipN.mkv beside it) into the folder Out
// under ulimit -v 4 GB, with Options before the file names.
struct TLimitedRun {
  int Code = -1;
  bool Signalled = false;
  std::string Out, Err;
  int Ok = 0;  // "OK" result lines
};
TLimitedRun ConvertCopiesUnderALimit(const std::string& Clip, int Files, const std::string& Out,
                                     std::vector<std::string> Options,
                                     std::vector<std::string> Environment = {}) {
  fs::create_directories(Out);
  std::vector<std::string> Args = std::move(Options);
  Args.insert(Args.end(), {"--output", Out});
  const fs::path Folder = fs::path(Clip).parent_path();
  for (int I = 0; I < Files; ++I) {
    Args.push_back(Folder / ("clip" + std::to_string(I) + ".mkv"));
    fs::copy_file(Clip, Args.back());
  }
  TChildOptions O;
  O.Environment = std::move(Environment);
  O.ShellPrefix = AddressSpaceLimit(4000000);
  TChildProcess P(CliPath(), Args, O);
  TLimitedRun R;
  R.Code = P.Wait();
  R.Signalled = P.EndedBySignal();
  R.Out = P.Out;
  R.Err = P.Err;
  for (const std::string& Line : NonEmptyLines(P.Out)) R.Ok += Line.rfind("OK\t", 0) == 0;
  return R;
}

struct TSignalCase {
  const char* Label;
  bool Cli;  // mevrano-cli, else engine-convert
  int Signal;
  int ExitCode;
};

class StopSignal : public testing::TestWithParam<TSignalCase> {};

TEST_P(StopSignal, LeavesOnlyWholeFiles) {
  const TSignalCase& C = GetParam();
  TTempFolder Dir;
  // Long enough that an idle machine is still converting when the first report comes (the
  // reports are a second apart), so the signal always meets a running task.
  const std::string Clip = MakeClip(Dir, "long.avi", "640x480", 60, "-c:v mpeg4 -q:v 8 -c:a mp3");
  fs::create_directories(Dir / "out");
  std::vector<std::string> Args;
  if (C.Cli)
    Args = {"--profile", "video/0", "--output", Dir / "out", Clip};
  else
    Args = {"-i", Clip, "-vcodec", "libx264", "-acodec", "aac", Dir / "out/clip.mp4"};
  TChildProcess P(C.Cli ? CliPath() : EngineConvert, Args);
  // Past the encoder's first pictures, so a kept file has some.
  ASSERT_TRUE(P.WaitForPercent(10)) << P.Err;
  P.Signal(C.Signal);
  const int Code = P.Wait();
  EXPECT_FALSE(P.EndedBySignal()) << "ended by the signal's default action\n" << P.Err;
  EXPECT_EQ(Code, C.ExitCode) << P.Err;
  EXPECT_LE(CountCleanFiles(Dir / "out"), 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, StopSignal,
                         testing::Values(TSignalCase{"CliInterrupt", true, SIGINT, 130},
                                         TSignalCase{"CliTerminate", true, SIGTERM, 128 + SIGTERM},
                                         TSignalCase{"CliHangUp", true, SIGHUP, 128 + SIGHUP},
                                         TSignalCase{"CliQuit", true, SIGQUIT, 128 + SIGQUIT},
                                         TSignalCase{"EngineTerminate", false, SIGTERM, 1},
                                         TSignalCase{"EngineHangUp", false, SIGHUP, 1},
                                         TSignalCase{"EngineQuit", false, SIGQUIT, 1}),
                         [](const testing::TestParamInfo<TSignalCase>& I) {
                           return std::string(I.param.Label);
                         });

// A reader gone from standard output (mevrano-cli ... | head -n 1) makes result lines fail to
// write; the conversions go on and every file is whole.
TEST(ProcessFaults, AStandardOutputWithoutReaderEndsNothing) {
  TTempFolder Dir;
  const std::string A = MakeClip(Dir, "a.mkv", "64x48", 1);
  const std::string B = MakeClip(Dir, "b.mkv", "64x48", 1);
  fs::create_directories(Dir / "out");
  TChildOptions O;
  O.StdoutReaderGone = true;
  TChildProcess P(CliPath(), {"--profile", "video/0", "--output", Dir / "out", A, B}, O);
  EXPECT_EQ(P.Wait(), 0) << P.Err;
  EXPECT_FALSE(P.EndedBySignal());
  EXPECT_EQ(CountCleanFiles(Dir / "out"), 2);
}

// A file-size limit (ulimit -f) with SIGXFSZ at its default: the write fails, the task fails
// with a message and its file goes; the program ends by itself.
TEST(ProcessFaults, AFileSizeLimitFailsTheTaskAndRemovesItsFile) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "big.avi", "320x240", 6, "-c:v mpeg4 -q:v 2");
  fs::create_directories(Dir / "out");
  for (bool Cli : {true, false}) {
    SCOPED_TRACE(Cli ? "mevrano-cli" : "engine-convert");
    TChildOptions O;
    O.ShellPrefix = "trap - XFSZ; ulimit -f 100";
    std::vector<std::string> Args;
    if (Cli)
      Args = {"--profile", "video/0", "--video-bitrate", "4000K", "--output", Dir / "out", Clip};
    else
      Args = {"-i", Clip, "-vcodec", "mpeg4", "-b", "4000000", Dir / "out/clip.avi"};
    TChildProcess P(Cli ? CliPath() : EngineConvert, Args, O);
    const int Code = P.Wait();
    EXPECT_FALSE(P.EndedBySignal()) << P.Err;
    EXPECT_EQ(Code, 1) << P.Err;
    if (Cli) EXPECT_NE(P.Out.find("FAILED\t"), std::string::npos) << P.Out;
    EXPECT_EQ(CountCleanFiles(Dir / "out"), 0);
  }
}

// Started with standard input, output and error closed: the output does not get one of their
// numbers, so no progress or result text lands in it.
TEST(ProcessFaults, ClosedStandardStreamsStayOutOfTheOutput) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  for (bool Cli : {true, false}) {
    SCOPED_TRACE(Cli ? "mevrano-cli" : "engine-convert");
    const std::string Out = Dir / (Cli ? "cli" : "engine");
    fs::create_directories(Out);
    TChildOptions O;
    O.CloseStandardStreams = true;
    std::vector<std::string> Args;
    if (Cli)
      Args = {"--profile", "video/0", "--output", Out, Clip};
    else
      Args = {"-i", Clip, "-vcodec", "libx264", "-acodec", "aac", Out + "/clip.mp4"};
    TChildProcess P(Cli ? CliPath() : EngineConvert, Args, O);
    EXPECT_EQ(P.Wait(), 0);
    EXPECT_EQ(CountCleanFiles(Out), 1);
  }
}

// A file of the user's moved onto the name of an output in progress, then Ctrl-C (once: the
// tasks stop and settle; twice: the program ends at once and removes what it made): the user's
// file stays as it was.
TEST(ProcessFaults, CtrlCNeverRemovesAFileMovedOntoAnOutputName) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "long.avi", "320x240", 20, "-c:v mpeg4 -q:v 8 -c:a mp3");
  for (int Interrupts : {1, 2}) {
    SCOPED_TRACE(Interrupts);
    const std::string Out = Dir / ("out" + std::to_string(Interrupts));
    fs::create_directories(Out);
    const std::string Mine = Dir / "mine.txt";
    std::ofstream(Mine) << "the user's own file";
    TChildProcess P(CliPath(), {"--profile", "video/0", "--output", Out, Clip});
    ASSERT_TRUE(P.WaitForPercent(10)) << P.Err;
    std::vector<fs::path> Outputs;
    for (const auto& E : fs::directory_iterator(Out)) Outputs.push_back(E.path());
    ASSERT_EQ(Outputs.size(), 1u);
    fs::rename(Mine, Outputs[0]);
    for (int I = 0; I < Interrupts; ++I) P.Signal(SIGINT);
    EXPECT_EQ(P.Wait(), 130) << P.Err;
    std::ifstream Back(Outputs[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Back), {}), "the user's own file");
  }
}

// Many files at once under an address-space limit (ulimit -v 4 GB): only as many tasks run at
// once as the limit allows, so every file converts (or a task fails cleanly: never a broken
// file, never the whole batch ended).
TEST(ProcessFaults, ManyFilesUnderAnAddressSpaceLimitAllEndWell) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  constexpr int Files = 40;
  const TLimitedRun R = ConvertCopiesUnderALimit(Clip, Files, Dir / "out", {"--profile", "video/0"});
  EXPECT_FALSE(R.Signalled) << R.Err;
  EXPECT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(R.Ok, Files) << R.Out;
  EXPECT_EQ(CountCleanFiles(Dir / "out"), R.Ok);
}

// --jobs far past what ulimit -v 4 GB holds: the run says how many tasks it runs at once, fewer
// than were asked and than there are files, and every file converts.
TEST(ProcessFaults, JobsPastTheAddressSpaceLimitAreCutDownWithANotice) {
  if (SanitizedBuild) GTEST_SKIP() << "a sanitizer build cannot start under ulimit -v";
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  const std::string Out = Dir / "out";
  constexpr int Files = 5;
  const TLimitedRun R = ConvertCopiesUnderALimit(Clip, Files, Out,
                                                 {"--profile", "video/0", "--jobs", "200"},
                                                 {"LC_ALL=C.UTF-8", "LANGUAGE="});
  EXPECT_EQ(R.Code, 0) << R.Err;
  const std::string Notice = "mevrano-cli: --jobs 200: ";
  const size_t At = R.Err.find(Notice);
  ASSERT_NE(At, std::string::npos) << R.Err;
  const int AtOnce = std::atoi(R.Err.c_str() + At + Notice.size());
  EXPECT_GE(AtOnce, 1) << R.Err;
  EXPECT_LT(AtOnce, Files) << R.Err;
  EXPECT_EQ(R.Ok, Files) << R.Out << R.Err;
  EXPECT_EQ(CountCleanFiles(Out), R.Ok);
}

// Two hundred tiny files in one run under ulimit -v 4 GB: the task budget keeps as many at once
// as the memory allows, every file converts, and nothing the run leaves is broken.
TEST(ProcessFaults, TwoHundredFilesUnderAnAddressSpaceLimitAllConvert) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1, "-t 0.2");
  constexpr int Files = 200;
  const std::string Out = Dir / "out";
  const TLimitedRun R = ConvertCopiesUnderALimit(Clip, Files, Out, {"--profile", "video/0"});
  EXPECT_FALSE(R.Signalled) << R.Err;
  EXPECT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(R.Ok, Files) << R.Out << R.Err;
  EXPECT_EQ(CountCleanFiles(Out), R.Ok);
}
}  // namespace
