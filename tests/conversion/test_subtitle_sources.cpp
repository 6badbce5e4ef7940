// Where an item's subtitle tracks come from (the source's streams, then the files beside it with
// its base name), how the choice reaches the converter's record, and mevrano-cli's --subtitles
// and --burn-subtitles giving the converter's results in the general page's numbering.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/SubtitleSources.h"
#include "conversion/TaskOptions.h"
#include "support_fixtures.h"

namespace fs = std::filesystem;

namespace {
void Touch(const std::string& Path, const std::string& Text = "") { std::ofstream(Path) << Text; }

const char* const Cue = "1\n00:00:01,000 --> 00:00:02,000\nHello there\n\n";

// Two seconds of 160x120 video with an English SRT track, in MKV; and film.zh.srt beside it.
std::string Film(const TTempFolder& Dir) {
  Touch(Dir / "en.srt", Cue);
  Touch(Dir / "film.zh.srt", "1\n00:00:00,500 --> 00:00:01,500\n你好\n\n");
  const std::string Out = Dir / "film.mkv";
  const TRunResult R =
      RunCommand("ffmpeg -nostdin -v error -y -f lavfi -i color=c=gray:s=160x120:r=10:d=2 -i " +
                 ShellQuote(Dir / "en.srt") +
                 " -map 0 -map 1 -c:v mpeg4 -c:s srt -metadata:s:s:0 "
                 "language=eng " +
                 ShellQuote(Out));
  EXPECT_EQ(R.ExitCode, 0) << R.Err;
  return Out;
}

// The output file of mevrano-cli's "OK" line; empty without one.
std::string OutputOf(const TRunResult& R) {
  std::istringstream Lines(R.Out);
  for (std::string L; std::getline(Lines, L);)
    if (L.rfind("OK\t", 0) == 0) return L.substr(L.rfind('\t') + 1);
  return "";
}

std::string SubtitleStreams(const std::string& File) {
  return RunCommand(
             "ffprobe -v error -select_streams s -show_entries stream=codec_name:"
             "stream_tags=language -of csv=p=0 " +
             ShellQuote(File))
      .Out;
}
}  // namespace

TEST(SubtitleSources, FilesBesideTheSourceWithItsBaseNameAreFoundWithTheirLanguage) {
  TTempFolder Dir;
  for (const char* Name :
       {"film.mkv", "film.srt", "film.zh.srt", "film.chs.ass", "film.en.forced.vtt", "film2.srt",
        "other.srt", "film.txt", "film.x.SRT"})
    Touch(Dir / Name);
  fs::create_directory(Dir / "film.dir.srt");
  const auto List = SubtitleFilesBeside(Dir / "film.mkv");
  std::vector<std::string> Seen;
  for (const auto& S : List)
    Seen.push_back(fs::path(S.FileName).filename().string() + "=" + S.Language);
  EXPECT_EQ(Seen, (std::vector<std::string>{"film.chs.ass=chi", "film.en.forced.vtt=eng",
                                            "film.srt=", "film.x.SRT=", "film.zh.srt=chi"}));
}

TEST(SubtitleSources, TheChoiceReachesTheRecordAndPictureTracksArePassedOver) {
  TMediaInfo Item;
  Item.Subtitles.resize(3);
  Item.Subtitles[0].Language = "eng";
  Item.Subtitles[1].Text = false;  // a DVD track
  Item.Subtitles[2].FileName = "/films/film.zh.srt";
  Item.Subtitles[2].Language = "chi";
  Item.SubtitleChoice.Kept = {0, 1, 2, 7};
  Item.SubtitleChoice.Burnt = 2;
  TOutputOptions O;
  ApplySubtitleChoice(Item, O);
  ASSERT_EQ(O.SubtitleTracks.size(), 2u);
  EXPECT_EQ(O.SubtitleTracks[0].Language, "eng");
  EXPECT_EQ(O.SubtitleTracks[1].FileName, "/films/film.zh.srt");
  EXPECT_TRUE(O.BurnSubtitle);
  EXPECT_EQ(O.BurnTrack.FileName, "/films/film.zh.srt");
  // A burnt-in track alters the pictures: the video is encoded, never copied.
  EXPECT_TRUE(CopyConditionsOf(Item).Watermark);
  // MKV keeps the picture track as it is, in its place; any output can have it burnt in.
  for (const char* Ext : {"mkv", "mp4"}) {
    Item.OutputExt = Ext;
    Item.Subtitles[1].Index = 1;
    Item.SubtitleChoice.Kept = {0, 1};
    Item.SubtitleChoice.Burnt = 1;
    TOutputOptions P;
    ApplySubtitleChoice(Item, P);
    const bool Mkv = Item.OutputExt == "mkv";
    ASSERT_EQ(P.SubtitleTracks.size(), Mkv ? 2u : 1u) << Ext;
    if (Mkv) EXPECT_EQ(P.SubtitleTracks[1].Index, 1);
    EXPECT_TRUE(P.BurnSubtitle) << Ext;
    EXPECT_EQ(P.BurnTrack.Index, 1) << Ext;
  }

  struct TCase {
    const char* Text;
    bool Ok;
    std::vector<int> Kept;
  } Cases[] = {{"all", true, {0, 1, 2}}, {"none", true, {}}, {"3,1,3", true, {2, 0}},
               {"0", false, {}},         {"4", false, {}},   {"1,", false, {}},
               {"x", false, {}}};
  for (const TCase& C : Cases) {
    std::vector<int> Kept;
    std::string Error;
    EXPECT_EQ(ParseSubtitleNumbers(C.Text, 3, Kept, Error), C.Ok) << C.Text;
    if (C.Ok) EXPECT_EQ(Kept, C.Kept) << C.Text;
    if (!C.Ok) EXPECT_FALSE(Error.empty()) << C.Text;
  }
  EXPECT_TRUE(ExtensionTakesSoftSubtitles("mp4"));
  EXPECT_TRUE(ExtensionTakesSoftSubtitles("mkv"));
  for (const char* Ext : {"avi", "flv", "3gp", "vcd", "dvd"})
    EXPECT_FALSE(ExtensionTakesSoftSubtitles(Ext)) << Ext;
  EXPECT_TRUE(ExtensionTakesPictureSubtitles("mkv"));
  for (const char* Ext : {"mp4", "webm", "avi", ""})
    EXPECT_FALSE(ExtensionTakesPictureSubtitles(Ext)) << Ext;
}

TEST(CliSubtitles, KeptTracksAndABurntInTrackInTheGeneralPagesNumbering) {
  TTempFolder Dir;
  const std::string Src = Film(Dir);
  auto Cli = [&](const std::string& Tag, const std::string& Options) {
    fs::create_directories(Dir / Tag);
    return RunCommand("LC_ALL=C.UTF-8 " + ShellQuote(CliPath()) + " --profile video/0 --ext mp4 " +
                      Options + " --output " + ShellQuote(Dir / Tag) + " " + ShellQuote(Src));
  };
  const TRunResult All = Cli("all", "--subtitles all");
  ASSERT_EQ(All.ExitCode, 0) << All.Out << All.Err;
  EXPECT_EQ(SubtitleStreams(OutputOf(All)), "mov_text,eng\nmov_text,chi\n");
  const TRunResult Second = Cli("second", "--subtitles 2");
  ASSERT_EQ(Second.ExitCode, 0) << Second.Err;
  EXPECT_EQ(SubtitleStreams(OutputOf(Second)), "mov_text,chi\n");
  const TRunResult None = Cli("none", "");
  EXPECT_EQ(SubtitleStreams(OutputOf(None)), "");

  // Burnt in: the pictures of the cue's second differ, the others do not.
  const TRunResult Burnt = Cli("burnt", "--burn-subtitles 1 --subtitles none");
  ASSERT_EQ(Burnt.ExitCode, 0) << Burnt.Err;
  EXPECT_EQ(SubtitleStreams(OutputOf(Burnt)), "");
  auto Frame = [&](const std::string& File, double At) {
    return RunCommand("ffmpeg -nostdin -v error -ss " + std::to_string(At) + " -i " +
                      ShellQuote(File) + " -frames:v 1 -f rawvideo -pix_fmt gray -")
        .Out;
  };
  const std::string Plain = OutputOf(None), Drawn = OutputOf(Burnt);
  auto Differ = [](const std::string& A, const std::string& B) {
    if (A.size() != B.size() || A.empty()) return -1;
    int N = 0;
    for (size_t I = 0; I < A.size(); ++I)
      N += std::abs(int(uint8_t(A[I])) - int(uint8_t(B[I]))) > 40;
    return N;
  };
  EXPECT_GT(Differ(Frame(Plain, 1.5), Frame(Drawn, 1.5)), 20);
  EXPECT_EQ(Differ(Frame(Plain, 0.5), Frame(Drawn, 0.5)), 0);
  // One track drawn in and the other kept as a stream in the same output.
  const TRunResult Both = Cli("both", "--burn-subtitles 1 --subtitles 2");
  ASSERT_EQ(Both.ExitCode, 0) << Both.Err;
  EXPECT_EQ(SubtitleStreams(OutputOf(Both)), "mov_text,chi\n");
  EXPECT_GT(Differ(Frame(Plain, 1.5), Frame(OutputOf(Both), 1.5)), 20);

  // A file without the track asked for fails with the reason; a number that is none is a
  // usage error.
  for (const char* Missing : {"--subtitles 3", "--burn-subtitles 5"}) {
    const TRunResult R = Cli("missing", Missing);
    EXPECT_EQ(R.ExitCode, 1) << Missing;
    EXPECT_NE(R.Out.find("FAILED"), std::string::npos) << Missing << ": " << R.Out;
    EXPECT_NE(R.Out.find("subtitle track"), std::string::npos) << Missing << ": " << R.Out;
  }
  const TRunResult Usage = Cli("usage", "--burn-subtitles 0");
  EXPECT_EQ(Usage.ExitCode, 2);
  EXPECT_NE(Usage.Err.find("--burn-subtitles"), std::string::npos) << Usage.Err;
}
