// Which sound track an item converts: the rule for the track it starts with, the languages that
// count as the same, and the choice reaching the task's options, its copy decision and its
// settings digest; mevrano-cli's --audio-track and --audio-language give the chosen tone, and
// chapters come through it cut by a trim.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/TrackFixtures.h"
#include "conversion/MediaItemData.h"
#include "conversion/MediaProbe.h"
#include "conversion/SettingsDigest.h"
#include "conversion/SoundTracks.h"
#include "conversion/TaskOptions.h"
#include "engine/FFDecoder.h"
#include "support_fixtures.h"
#include "support_process.h"

namespace fs = std::filesystem;

namespace {

TSoundTrack Track(const std::string& Language, bool Default = false,
                  const std::string& Codec = "aac") {
  TSoundTrack T;
  T.Language = Language;
  T.Default = Default;
  // The codec is held twice, and the item test below copies only Facts into its probed streams.
  // Setting one without the other would give a track that disagrees with itself.
  T.Codec = T.Facts.Codec = Codec;
  return T;
}

// Under an English desktop: the messages asserted on are mevrano-cli's English ones.
TRunResult Cli(const std::vector<std::string>& Args) {
  // The locale is set for this one command, so the test process keeps its own. Each argument is
  // quoted because the command is one shell line, and paths may hold blanks.
  std::string Cmd = "LC_ALL=C.UTF-8 " + ShellQuote(CliPath());
  for (const std::string& A : Args) Cmd += " " + ShellQuote(A);
  // With no terminal input to read, a run that asks for some gets end of file instead of hanging
  // the test.
  return RunCommand(Cmd + " </dev/null");
}

// The output of the one OK line, or empty.
std::string OkOutput(const TRunResult& R) {
  // The output is whatever follows the last tab: "OK\tfilm.mkv\t/out/film.mp4" gives
  // "/out/film.mp4". The first matching line wins.
  for (const std::string& L : NonEmptyLines(R.Out))
    if (L.rfind("OK\t", 0) == 0) return L.substr(L.rfind('\t') + 1);
  return {};
}

// One line per chapter in file order, as start, end and title: "0.000000,1.000000,One". ffprobe's
// exit code is not looked at; a failed call shows up as missing lines in the caller's comparison.
std::vector<std::string> ChapterLines(const std::string& File) {
  const TRunResult R = RunCommand(
      "ffprobe -v error -show_chapters -show_entries "
      "chapter=start_time,end_time:chapter_tags=title -of csv=p=0 " +
      ShellQuote(File));
  return NonEmptyLines(R.Out);
}

}  // namespace

TEST(SoundTrackRules, LanguagesMatchWhateverCodeTheFileUses) {
  // Letter case and region do not matter, and both three-letter codes for Chinese match "zh". A
  // code with no two-letter form, such as "tlh", still matches itself, but "und" does not, since
  // two unknown languages are not known to be equal.
  const struct {
    const char* Tag;
    const char* Language;
    bool Same;
  } Cases[] = {
      {"chi", "zh", true},  {"zho", "zh_CN", true}, {"zh-TW", "zh", true}, {"ENG", "en_US", true},
      {"eng", "zh", false}, {"ger", "deu", true},   {"und", "und", false}, {"", "zh", false},
      {"chi", "", false},   {"tlh", "tlh", true},   {"fre", "fr", true},   {"jpn", "ko", false},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(SameLanguage(C.Tag, C.Language), C.Same) << C.Tag << " / " << C.Language;
  EXPECT_TRUE(UndeterminedLanguage(""));
  EXPECT_TRUE(UndeterminedLanguage("und"));
  EXPECT_FALSE(UndeterminedLanguage("eng"));
}

TEST(SoundTrackRules, TheDefaultTrackThenTheInterfacesLanguageOverAnUndeterminedOne) {
  // Expected is an index from 0, or -1 without tracks. In "untagged gives way" nothing is marked,
  // so track 0 is the candidate; it has no language, "eng" does not match "zh", and "zho" at index
  // 2 does. A candidate with a known language is kept even when another track matches the
  // interface.
  const struct {
    const char* Name;
    std::vector<TSoundTrack> Tracks;
    const char* Interface;
    int Expected;
  } Cases[] = {
      {"no tracks", {}, "zh", -1},
      {"none marked: the first", {Track("eng"), Track("chi")}, "en", 0},
      {"the marked one", {Track("eng"), Track("chi", true)}, "en", 1},
      {"the first of two marked", {Track("eng"), Track("fre", true), Track("chi", true)}, "zh", 1},
      {"a known language stays", {Track("eng", true), Track("chi")}, "zh", 0},
      {"undetermined gives way", {Track("und", true), Track("chi")}, "zh_CN", 1},
      {"untagged gives way", {Track(""), Track("eng"), Track("zho")}, "zh", 2},
      {"nothing in the interface's", {Track("und", true), Track("eng")}, "zh", 0},
      {"no interface language", {Track("", true), Track("chi")}, "", 0},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(DefaultSoundTrack(C.Tracks, C.Interface), C.Expected) << C.Name;
  EXPECT_EQ(SoundTrackInLanguage({Track("eng"), Track("chi")}, "zh"), 1);
  // Unlike the default rule, a search by language has no fallback to the first track.
  EXPECT_EQ(SoundTrackInLanguage({Track("eng"), Track("chi")}, "ja"), -1);
}

TEST(SoundTrackItem, TheChoiceReachesTheTaskItsCopyAndItsDigest) {
  TMediaItemData Data;
  // A reference into Data, so a later write to Item is seen by Data's own methods.
  TMediaInfo& Item = Data.Info();
  Item.FilePath = "/films/film.mkv";
  TStreamFacts Probed;
  Probed.HasAudio = true;
  Probed.Audio = Track("eng").Facts;
  // Only the probed stream gets a rate; the tracks made by Track() are given none. That makes the
  // 96000 expected further down traceable to this line.
  Probed.Audio.BitRate = 96000;
  Data.SetSourceStreams(Probed);

  // One track: the converter's own choice stays.
  Data.SetSoundTracks({Track("eng", true)}, "zh");
  // -1 stands for no choice made, and it must reach the options unchanged.
  EXPECT_EQ(Item.AudioTrack, -1);
  EXPECT_EQ(BuildInputOptions(Item).AudioTrack, -1);

  // The marked track is undetermined, so the Chinese one at index 1 is taken. Its codec differs
  // from the first track's, which makes a wrong pick visible.
  Data.SetSoundTracks({Track("und", true), Track("chi", false, "mp3")}, "zh");
  ASSERT_EQ(Data.SoundTracks().size(), 2u);
  EXPECT_EQ(Item.AudioTrack, 1);
  EXPECT_EQ(BuildInputOptions(Item).AudioTrack, 1);
  // A copy is decided on the chosen track: its codec, and the measured rate standing in.
  EXPECT_EQ(Data.SourceStreams().Audio.Codec, "mp3");
  EXPECT_EQ(Data.SourceStreams().Audio.BitRate, 96000);

  // Taken while track 1 is chosen; the track is the only setting changed before the second digest.
  const std::string Second = SettingsDigest(Item);
  // Written straight to the field, with no call to tell Data. SourceStreams() has to follow the
  // current value, so a result stored when the tracks were set would fail here.
  Item.AudioTrack = 0;
  EXPECT_EQ(BuildInputOptions(Item).AudioTrack, 0);
  EXPECT_EQ(Data.SourceStreams().Audio.Codec, "aac");
  EXPECT_NE(SettingsDigest(Item), Second);
}

TEST(SoundTrackItem, TheProberGivesTheItemItsTracks) {
  TTempFolder Dir;
  const std::string Film = Dir.File("film.mkv");
  ASSERT_TRUE(MakeTwoTrackFilm(Film));
  std::string Error;
  ASSERT_TRUE(EnsureMediaLibraries("", Error)) << Error;
  const std::optional<TProbedMedia> M = ProbeMedia(Film, &Error);
  ASSERT_TRUE(M) << Error;
  ASSERT_EQ(M->SoundTracks.size(), 2u);
  EXPECT_EQ(M->SoundTracks[1].Title, "Second");

  // The same film again, this time through a loaded decoder into an item, the other way tracks
  // arrive.
  TFFDecoder D;
  ASSERT_TRUE(D.LoadFile(Film)) << D.LastErrorText();
  TMediaItemData Data;
  Data.LoadMedia(D);
  EXPECT_EQ(Data.SoundTracks().size(), 2u);
  EXPECT_EQ(Data.Info().AudioTrack, 0);  // the track the file marks as default
}

TEST(CliSoundTrack, TheChosenTracksToneAndTheChaptersReachTheOutput) {
  TTempFolder Dir;
  const std::string Film = Dir.File("film.mkv");
  ASSERT_TRUE(MakeTwoTrackFilm(Film));
  fs::create_directories(Dir / "out");
  const struct {
    std::vector<std::string> Choice;
    const char* Ext;
    double Hz;
    // Times are cut to the trim and shifted to start at 0. For 1.2 to 2.2 s, One ends before the
    // cut and is dropped, Two (1 to 2) becomes 0 to 0.8, and Three (2 to 3) becomes 0.8 to 1.0.
    std::vector<std::string> Chapters;
  } Cases[] = {
      {{},
       "mp4",
       FirstTrackHz,
       {"0.000000,1.000000,One", "1.000000,2.000000,Two", "2.000000,3.000000,Three"}},
      {{"--audio-track", "2", "--trim", "00:00:00.500,00:00:02.500"},
       "mp4",
       SecondTrackHz,
       {"0.000000,0.500000,One", "0.500000,1.500000,Two", "1.500000,2.000000,Three"}},
      {{"--audio-language", "zh", "--trim", "00:00:01.200,00:00:02.200"},
       "mkv",
       SecondTrackHz,
       {"0.000000,0.800000,Two", "0.800000,1.000000,Three"}},
      {{"--audio-track", "1"},
       "mkv",
       FirstTrackHz,
       {"0.000000,1.000000,One", "1.000000,2.000000,Two", "2.000000,3.000000,Three"}},
  };
  for (const auto& C : Cases) {
    std::vector<std::string> Args = {"--profile", "video/0", "--output",
                                     Dir / "out", "--ext",   C.Ext};
    Args.insert(Args.end(), C.Choice.begin(), C.Choice.end());
    Args.push_back(Film);
    std::ostringstream Name;
    for (const std::string& A : Args) Name << A << ' ';
    SCOPED_TRACE(Name.str());
    const TRunResult R = Cli(Args);
    // An ASSERT leaves the whole test, so the cases after a failed run are not tried.
    ASSERT_EQ(R.ExitCode, 0) << R.Out << R.Err;
    // The path comes from the run's own report, as several runs write the same film into one
    // folder.
    const std::string Out = OkOutput(R);
    ASSERT_FALSE(Out.empty()) << R.Out;
    // The tolerance is relative: a 1000 Hz tone may measure 950 to 1050.
    EXPECT_NEAR(ToneFrequency(Out), C.Hz, C.Hz * 0.05);
    EXPECT_EQ(ChapterLines(Out), C.Chapters);
  }
}

TEST(CliSoundTrack, ATrackTheFileLacksFailsThatFileWithItsReason) {
  TTempFolder Dir;
  const std::string Film = Dir.File("film.mkv");
  ASSERT_TRUE(MakeTwoTrackFilm(Film));
  fs::create_directories(Dir / "out");
  const std::string Out = Dir / "out";
  const struct {
    std::vector<std::string> Choice;
    // 1 when the options are valid but the file cannot satisfy them, 2 when the options themselves
    // are refused.
    int Exit;
    // A string rather than a pointer, because the first text is built from the film's path at run
    // time.
    std::string Said;
  } Cases[] = {
      {{"--audio-track", "3"},
       1,
       "FAILED\t" + Film + "\tthere is no sound track 3 (the file has 2)"},
      {{"--audio-language", "jpn"}, 1, "no sound track is in language \"jpn\""},
      {{"--audio-track", "0"}, 2, "--audio-track: \"0\" is not a track number"},
      {{"--audio-track", "two"}, 2, "--audio-track: \"two\" is not a track number"},
      {{"--audio-track", "1", "--audio-language", "eng"}, 2, "give one"},
  };
  for (const auto& C : Cases) {
    std::vector<std::string> Args = {"--profile", "video/0", "--output", Out};
    Args.insert(Args.end(), C.Choice.begin(), C.Choice.end());
    Args.push_back(Film);
    const TRunResult R = Cli(Args);
    EXPECT_EQ(R.ExitCode, C.Exit) << C.Said << "\n" << R.Out << R.Err;
    EXPECT_NE((R.Out + R.Err).find(C.Said), std::string::npos) << R.Out << R.Err;
  }
  // Looked at once after all runs: neither a refused command nor a failed file may leave even a
  // partial output behind.
  EXPECT_TRUE(fs::is_empty(Out));
}
