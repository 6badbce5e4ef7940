// mevrano-cli with names and inputs that once went wrong: names in another encoding, names near
// the file system's limit, an empty output folder name, a playlist that names itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support_fixtures.h"
#include "support_process.h"

namespace fs = std::filesystem;

namespace {

// The output of the one OK line (empty when there is none).
std::string OkOutput(const std::string& Out) {
  const size_t At = Out.find("OK\t");
  if (At == std::string::npos) return {};
  const size_t Tab = Out.find('\t', At + 3);
  const size_t End = Out.find('\n', Tab);
  return Out.substr(Tab + 1, End - Tab - 1);
}

struct TNameCase {
  const char* Label;
  std::string Name;  // the input's file name, as bytes
};

class CliInputName : public testing::TestWithParam<TNameCase> {};

// Named on the command line, the file converts, whatever bytes its name holds, and the output's
// name keeps the marker and extension within the file system's limit.
TEST_P(CliInputName, Converts) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  const std::string Input = Dir / GetParam().Name;
  fs::rename(Clip, Input);
  fs::create_directories(Dir / "out");
  TChildOptions O;
  O.Environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  TChildProcess P(CliPath(), {"--profile", "video/0", "--output", Dir / "out", Input}, O);
  ASSERT_EQ(P.Wait(), 0) << P.Out << P.Err;
  const std::string Output = OkOutput(P.Out);
  ASSERT_FALSE(Output.empty()) << P.Out;
  EXPECT_TRUE(DecodesCleanly(Output)) << Output;
  const std::string Name = fs::path(Output).filename().string();
  EXPECT_LE(Name.size(), 255u);
  EXPECT_NE(Name.find("_(new)_"), std::string::npos) << Name;
  EXPECT_EQ(fs::path(Name).extension(), ".mp4") << Name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, CliInputName,
    testing::Values(TNameCase{"Gbk", "\xca\xd3\xc6\xb5 \xce\xc4\xbc\xfe.mkv"},  // 视频 文件
                    TNameCase{"Utf8", "视频 文件.mkv"},
                    TNameCase{"Long250", std::string(246, 'n') + ".mkv"},
                    TNameCase{"PatternLike", "img%d.mkv"}),
    [](const testing::TestParamInfo<TNameCase>& I) { return std::string(I.param.Label); });

TEST(CliInputs, AnEmptyOutputFolderNameIsRefused) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  TChildProcess P(CliPath(), {"--profile", "video/0", "--output", "", Clip});
  EXPECT_EQ(P.Wait(), 2);
  EXPECT_NE(P.Err.find("--output"), std::string::npos) << P.Err;
  EXPECT_EQ(P.Out, "");
}

// A playlist that names itself, under an address-space limit: refused with a reason, at once,
// instead of growing until the memory is gone.
TEST(CliInputs, APlaylistThatNamesItselfIsRefused) {
  TTempFolder Dir;
  std::ofstream(Dir / "self.m3u8") << "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nself.m3u8\n";
  fs::create_directories(Dir / "out");
  TChildOptions O;
  O.ShellPrefix = AddressSpaceLimit(4000000);
  TChildProcess P(CliPath(), {"--profile", "video/0", "--output", Dir / "out", Dir / "self.m3u8"},
                  O);
  EXPECT_EQ(P.Wait(), 1) << P.Err;
  EXPECT_NE(P.Out.find("FAILED\t"), std::string::npos) << P.Out;
  EXPECT_NE(P.Out.find("the playlist names itself"), std::string::npos) << P.Out << P.Err;
  EXPECT_TRUE(fs::is_empty(Dir / "out"));
}

// A trim that starts after the clip's end: that input fails with the reason, before any file is
// made; the run goes on with the others.
TEST(CliInputs, ATrimFromTheEndOnFailsBeforeAnyFileIsMade) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  fs::create_directories(Dir / "out");
  TChildProcess P(CliPath(), {"--profile", "video/0", "--trim", "00:00:05,00:00:06", "--output",
                              Dir / "out", Clip});
  EXPECT_EQ(P.Wait(), 1) << P.Err;
  EXPECT_NE(P.Out.find("FAILED\t"), std::string::npos) << P.Out;
  EXPECT_NE(P.Out.find("start time is at or after the end"), std::string::npos) << P.Out;
  EXPECT_TRUE(fs::is_empty(Dir / "out"));
}

// A watermark of 100 000 characters is refused at once (it once took a gigabyte to draw); one at
// the bound converts.
TEST(CliInputs, AWatermarkTextIsBound) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  fs::create_directories(Dir / "out");
  TChildOptions English;  // the refusal asserted on is the English one
  English.Environment = {"LC_ALL=C.UTF-8"};
  TChildProcess Long(CliPath(),
                     {"--profile", "video/0", "--watermark", std::string(100000, 'x'), "--output",
                      Dir / "out", Clip},
                     English);
  EXPECT_EQ(Long.Wait(), 2);
  EXPECT_NE(Long.Err.find("--watermark: the text is longer than 2000 characters"),
            std::string::npos)
      << Long.Err;
  EXPECT_TRUE(fs::is_empty(Dir / "out"));
  TChildProcess AtBound(CliPath(), {"--profile", "video/0", "--watermark", std::string(2000, 'x'),
                                    "--output", Dir / "out", Clip});
  EXPECT_EQ(AtBound.Wait(), 0) << AtBound.Err;
  EXPECT_TRUE(DecodesCleanly(OkOutput(AtBound.Out))) << AtBound.Out;
}

}  // namespace
