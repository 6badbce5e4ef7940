// The sound tracks of a source as the prober lists them and the converter takes them, and the
// source's chapters in the outputs that carry chapters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TrackFixtures.h"
#include "engine/FFDecoder.h"
#include "support_convert.h"
#include "support_media.h"

using namespace EngineMedia;

namespace {

// Each test makes the same small film in its own temporary directory, then either loads it with
// the prober or converts it and reads the output back. An empty path from Film means the film
// could not be made, so the tests assert on it before using it. Conversions share the Encoded
// record and vary only the track number or the trim, and ffprobe, run as a separate program,
// supplies the languages and chapters to compare. PrepareEngine comes first in each test, before
// any decoder or conversion.
std::string Film(const TTempDir& Tmp) {
  const std::string Path = Tmp.Path("film.mkv");
  return MakeTwoTrackFilm(Path) ? Path : std::string();
}

TOutputOptions Encoded() {
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "mpeg4";
  O.AudioEncoder = "aac";
  return O;
}

// The language tag of the file's sound stream, as ffprobe reads it.
std::string SoundLanguage(const std::string& File) {
  std::string Text = Run("ffprobe -v error -select_streams a -show_entries stream_tags=language "
                         "-of csv=p=0 " +
                         Quote(File));
  while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
  // Only trailing line ends are stripped: an output with two sound streams would give "eng\nchi"
  // and fail the comparison with a single tag.
  return Text;
}

// "start,end,title" per chapter, as ffprobe reads them.
std::vector<std::string> Chapters(const std::string& File) {
  const std::string Text =
      Run("ffprobe -v error -show_chapters -show_entries "
          "chapter=start_time,end_time:chapter_tags=title -of csv=p=0 " +
          Quote(File));
  std::vector<std::string> Lines;
  size_t From = 0;
  // Takes only lines ended by a newline and skips blank ones; no output at all gives an empty
  // list, which is what the AVI case expects.
  for (size_t To; (To = Text.find('\n', From)) != std::string::npos; From = To + 1)
    if (To > From) Lines.push_back(Text.substr(From, To - From));
  return Lines;
}

}  // namespace

TEST(SoundTracks, TheProberListsEveryTrackInTheFilesOrder) {
  PrepareEngine();
  TTempDir Tmp;
  const std::string In = Film(Tmp);
  ASSERT_FALSE(In.empty());
  TFFDecoder D;
  ASSERT_TRUE(D.LoadFile(In)) << D.LastErrorText();
  const std::vector<TSoundTrack> T = D.GetSoundTracks();
  ASSERT_EQ(T.size(), 2u);
  // StreamIndex counts all the file's streams, so the first sound track has 1 here, while
  // AudioTrack in the tests below counts sound tracks alone, from 0.
  EXPECT_EQ(T[0].StreamIndex, 1);
  EXPECT_EQ(T[0].Language, "eng");
  EXPECT_EQ(T[0].Codec, "aac");
  EXPECT_EQ(T[0].Channels, 1);
  EXPECT_TRUE(T[0].Default);
  EXPECT_EQ(T[0].Title, "");
  EXPECT_EQ(T[1].StreamIndex, 2);
  EXPECT_EQ(T[1].Language, "chi");
  EXPECT_EQ(T[1].Channels, 2);
  EXPECT_EQ(T[1].Facts.Channels, 2);
  EXPECT_FALSE(T[1].Default);
  EXPECT_EQ(T[1].Title, "Second");
}

TEST(SoundTracks, TheChosenTrackIsTheOneConverted) {
  PrepareEngine();
  TTempDir Tmp;
  const std::string In = Film(Tmp);
  ASSERT_FALSE(In.empty());
  const struct {
    int Track;
    double Hz;
    const char* Language;  // the chosen track's own, carried to the output
  } Cases[] = {{-1, FirstTrackHz, "eng"}, {0, FirstTrackHz, "eng"}, {1, SecondTrackHz, "chi"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Track);
    TInputOptions I = InputRecord();
    I.AudioTrack = C.Track;
    const std::string Out = Tmp.Path("track" + std::to_string(C.Track) + ".mkv");
    const auto R = Convert(In, I, Out, Encoded());
    ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    // The sound has been through a lossy encoder, so the tone is matched within 5 percent.
    EXPECT_NEAR(ToneFrequency(Out), C.Hz, C.Hz * 0.05);
    EXPECT_EQ(SoundLanguage(Out), C.Language);
  }
}

TEST(SoundTracks, ATrackTheFileDoesNotHaveIsRefusedByNumber) {
  PrepareEngine();
  TTempDir Tmp;
  const std::string In = Film(Tmp);
  ASSERT_FALSE(In.empty());
  TInputOptions I = InputRecord();
  // Counted from 0 this is a third track; the message counts from 1, hence "sound track 3".
  I.AudioTrack = 2;
  const auto R = Convert(In, I, Tmp.Path("none.mkv"), Encoded());
  EXPECT_FALSE(R.Accepted);
  EXPECT_NE(R.SetupError.find("no sound track 3 (the file has 2)"), std::string::npos)
      << R.SetupError;
}

TEST(Chapters, KeptInMp4AndMatroskaAndCutByATrim) {
  PrepareEngine();
  TTempDir Tmp;
  const std::string In = Film(Tmp);
  ASSERT_FALSE(In.empty());
  // Offsets and lengths are in microseconds, so 6 * S / 5 is 1200000, or 1.2 s.
  const int64_t S = 1000000;
  // Compared as text, so the six decimals ffprobe prints are part of the expected value.
  const std::vector<std::string> Whole = {"0.000000,1.000000,One", "1.000000,2.000000,Two",
                                          "2.000000,3.000000,Three"};
  const struct {
    const char* Name;
    int64_t InputStart, OutputStart, Length;  // UnsetTime: none
    std::vector<std::string> Expected;
  } Cases[] = {
      {"whole.mp4", UnsetTime, UnsetTime, UnsetTime, Whole},
      {"whole.mkv", UnsetTime, UnsetTime, UnsetTime, Whole},
      {"whole.mov", UnsetTime, UnsetTime, UnsetTime, Whole},
      // 0.5 s to 2.5 s: the first chapter loses its start, the last its end.
      {"middle.mp4",
       S / 2,
       UnsetTime,
       2 * S,
       {"0.000000,0.500000,One", "0.500000,1.500000,Two", "1.500000,2.000000,Three"}},
      // 1.2 s to 2.2 s: the first chapter is wholly cut away.
      {"late.mkv", UnsetTime, 6 * S / 5, S, {"0.000000,0.800000,Two", "0.800000,1.000000,Three"}},
      // A container without chapters converts as before.
      {"plain.avi", UnsetTime, UnsetTime, UnsetTime, {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TInputOptions I = InputRecord();
    // The trim may start on the input or on the output, and chapters must shift alike: each time
    // loses the start and is held within 0 and the length. In middle.mp4, "Three" at 2 to 3 s
    // becomes 1.5 to 2.5 s and ends at 2 s.
    I.StartOffset = C.InputStart;
    TOutputOptions O = Encoded();
    O.StartOffset = C.OutputStart;
    O.RecordingTime = C.Length;
    const std::string Out = Tmp.Path(C.Name);
    const auto R = Convert(In, I, Out, O);
    ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    EXPECT_EQ(Chapters(Out), C.Expected);
  }
}
