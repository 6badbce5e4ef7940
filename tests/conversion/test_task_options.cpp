// The option records a media item turns into, rule by rule.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "conversion/TaskOptions.h"

namespace {

// An item as a profile leaves it: mp4 with libx264/aac, plain values.
struct TItemFixture {
  // Item keeps plain pointers to Profile and VideoEntry, so a fixture has to stay where it was
  // built: the Item of a copy would still point at the first one's members. Helpers therefore take
  // it by reference, and a test may change Profile or VideoEntry afterwards and the next build
  // sees it.
  TProfile Profile;
  TVideoCodc VideoEntry;
  TMediaInfo Item;

  TItemFixture() {
    Profile.Name = "MP4";
    VideoEntry.Name = "H264";
    Item.Profile = &Profile;
    Item.VideoCodec = &VideoEntry;
    // The output name is made from FilePath, not from FileName: a test that changes only this path
    // gets the new name in the output.
    Item.FilePath = "/media/v/clip.avi";
    Item.FileName = "clip.avi";
    Item.SourceFrameSize = "640x480";
    Item.OutputExt = "mp4";
    // The encoder in the options comes from this id, not from the entry's name: the plain item
    // expects mpeg4 although its entry is called H264. As mpeg4 with a profile named MP4 triggers
    // no special rule, the other fields come out unaltered.
    Item.VideoCodecId = "mpeg4";
    Item.AudioCodecId = "aac";
    Item.FrameSize = "320x240";
    Item.VideoBitrate = "768K";
    Item.AudioBitrate = "128K";
    Item.Aspect = "4:3";
    Item.FrameRate = "25";
    Item.SampleRate = "44100";
    Item.Channels = "2";
    Item.Volume = 100;
  }
};

// Makes the output name predictable and keeps the disk out of the test. Letters is captured by
// value, so the function may outlive this call. The letters never change, so a test that refuses
// names through NameIsFree must also supply letters that do change, or no draw could ever succeed.
TTaskOptionsEnv FixedLetters(const std::string& Letters = "QwEr") {
  TTaskOptionsEnv Env;
  Env.OutputPath = "/out";
  Env.RandomLetters = [Letters] { return Letters; };
  Env.NameIsFree = [](const std::string&) { return true; };
  return Env;
}

// Builds a new record from the item as it stands now, so a test can change F.Item and call this
// again. The input side, with the file and the seek, comes from BuildInputOptions instead.
TOutputOptions Build(TItemFixture& F) { return BuildOutputOptions(F.Item, FixedLetters()); }

}  // namespace

// Spoils a text, a number and, on the output side, a flag, then compares them with a freshly
// constructed record. Comparing with a fresh record instead of fixed values means a changed
// default needs no change here. Only the fields named here are checked.
TEST(TaskOptions, InitOptionsPutEveryFieldBack) {
  TInputOptions In;
  In.InFileName = "x.avi";
  In.StartOffset = 5;
  In.ProgramId = 3;
  InitInputOptions(In);
  const TInputOptions FreshIn;
  EXPECT_EQ(In.InFileName, FreshIn.InFileName);
  EXPECT_EQ(In.StartOffset, FreshIn.StartOffset);
  EXPECT_EQ(In.ProgramId, FreshIn.ProgramId);

  TOutputOptions Out;
  Out.OutFileName = "y.mp4";
  Out.VideoBitsPerSec = 768000;
  Out.DisableAudio = true;
  InitOutputOptions(Out);
  const TOutputOptions FreshOut;
  EXPECT_EQ(Out.OutFileName, FreshOut.OutFileName);
  EXPECT_EQ(Out.VideoBitsPerSec, FreshOut.VideoBitsPerSec);
  EXPECT_EQ(Out.DisableAudio, FreshOut.DisableAudio);
}

TEST(TaskOptions, PlainItemCarriesItsSettings) {
  TItemFixture F;
  TOutputOptions O = Build(F);
  EXPECT_EQ(O.FileExt, ".mp4");
  EXPECT_EQ(O.VideoEncoder, "mpeg4");
  EXPECT_EQ(O.AudioEncoder, "aac");
  EXPECT_EQ(O.VideoFrameSize, "320x240");
  EXPECT_EQ(O.VideoAspect, "4:3");
  EXPECT_EQ(O.VideoFrameRate, "25");
  // K counts as 1000, not 1024: 768K gives 768000.
  EXPECT_EQ(O.VideoBitsPerSec, 768000);
  EXPECT_EQ(O.AudioBitsPerSec, 128000);
  EXPECT_EQ(O.AudioSampleRate, 44100);
  EXPECT_EQ(O.AudioChannels, 2);
  // Volume is a percentage while AudioVol counts in 256ths, so 100 percent is 256.
  EXPECT_EQ(O.AudioVol, 256);
  EXPECT_EQ(O.OutFileName, "/out/clip.avi_(new)_QwEr.mp4");
  EXPECT_TRUE(O.EnableVideoInputHook);
  EXPECT_TRUE(O.EnableVideoOutputHook);
  EXPECT_FALSE(O.EnableAudioHook);
  // Target is 0 for an ordinary file, 1 for vcd, 2 for svcd and 3 for dvd. In the norm fields 1 is
  // PAL and 2 is NTSC; 0 in TargetNorm leaves the norm open, and TargetFallbackNorm then still
  // names one, PAL unless the entry says NTSC.
  EXPECT_EQ(O.Target, 0);
  EXPECT_EQ(O.TargetNorm, 0);
  EXPECT_EQ(O.TargetFallbackNorm, 1);
  EXPECT_TRUE(O.VideoPreset.empty());
  EXPECT_TRUE(O.VideoTag.empty());
  EXPECT_EQ(O.StartOffset, UnsetTime);
  EXPECT_EQ(O.RecordingTime, UnsetTime);
  // Without a crop record the margin is -1, not 0. A crop that rounds down to nothing gives 0, so
  // the two cases stay distinguishable.
  EXPECT_EQ(O.CropTop, -1);
  EXPECT_EQ(O.CropLeft, -1);
}

// Item.VideoCodec still points at a video entry in both halves, so a leftover entry must not bring
// the picture back. What changes between them is the profile's own list of video codecs and the
// extension.
TEST(TaskOptions, SoundProfilesWriteNoPicture) {
  TItemFixture F;  // keeps the video settings of an earlier profile, as applying a sound one does
  TProfile Ringtone;
  Ringtone.Name = "M4R";
  F.Item.Profile = &Ringtone;
  F.Item.OutputExt = "m4r";
  EXPECT_TRUE(Build(F).DisableVideo);

  TProfile WithVideo;
  // A blank entry is enough: it is there to make the list non-empty, and its contents do not
  // matter to this test.
  WithVideo.VideoCodecs.push_back(std::make_unique<TVideoCodc>());
  F.Item.Profile = &WithVideo;
  F.Item.OutputExt = "mp4";
  EXPECT_FALSE(Build(F).DisableVideo);
}

TEST(TaskOptions, IgnoreMeLeavesSizeToSourceAndDropsAspectAndRate) {
  TItemFixture F;
  F.Item.FrameSize = "ignore_me";
  F.Item.Aspect = "ignore_me";
  F.Item.FrameRate = "ignore_me";
  TOutputOptions O = Build(F);
  // An ignored size is not passed on as empty: the source's size is written out in its place.
  // Aspect and rate have no such substitute and end up empty.
  EXPECT_EQ(O.VideoFrameSize, "640x480");
  EXPECT_TRUE(O.VideoAspect.empty());
  EXPECT_TRUE(O.VideoFrameRate.empty());
  // Only the exact word counts.
  F.Item.Aspect = "Ignore_me";
  EXPECT_EQ(Build(F).VideoAspect, "Ignore_me");
}

TEST(TaskOptions, NumbersFromTextsWithTheirFallbacks) {
  struct TCase {
    std::string VideoBitrate, AudioBitrate, Channels, SampleRate;
    int Volume;
    int WantVideo, WantAudio, WantChannels, WantRate, WantVol;
  };
  // A bitrate needs digits and one unit letter at the end, so K, 64KK and 768K2K fall back to
  // 200000 for video or 64000 for audio. Channels and sample rate must be numbers to their last
  // character: " 1" passes with its leading space, but "44100 " and "48kHz" give 22050, and "two"
  // gives 2 channels.
  const std::vector<TCase> Cases = {
      {"1500K", "96K", "1", "22050", 100, 1500000, 96000, 1, 22050, 256},
      // K and k mean the same, M megabits; the rest falls back.
      {"1500k", "128k", "two", "", 0, 1500000, 128000, 2, 22050, 0},
      {"1.5M", "default", "", "48kHz", 150, 1500000, 64000, 2, 22050, 384},
      {"default", "K", "6", "8000", 33, 200000, 64000, 6, 8000, 84},
      {"768K2K", "64KK", " 1", "44100 ", 300, 200000, 64000, 1, 22050, 768},
      {"", "", "2", "32000", 1, 200000, 64000, 2, 32000, 2},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.VideoBitrate + " / " + C.AudioBitrate + " / " + C.Channels + " / " +
                 C.SampleRate);
    TItemFixture F;
    F.Item.VideoBitrate = C.VideoBitrate;
    F.Item.AudioBitrate = C.AudioBitrate;
    F.Item.Channels = C.Channels;
    F.Item.SampleRate = C.SampleRate;
    F.Item.Volume = C.Volume;
    TOutputOptions O = Build(F);
    EXPECT_EQ(O.VideoBitsPerSec, C.WantVideo);
    EXPECT_EQ(O.AudioBitsPerSec, C.WantAudio);
    EXPECT_EQ(O.AudioChannels, C.WantChannels);
    EXPECT_EQ(O.AudioSampleRate, C.WantRate);
    // Percent times 256 over 100, fraction dropped: 33 gives 84.48 and so 84, 1 gives 2.56 and so
    // 2. Values above 100 are not capped, as 300 giving 768 shows.
    EXPECT_EQ(O.AudioVol, C.WantVol);
  }
}

TEST(TaskOptions, OnlyTheFirstMatchingEncoderProfileOrExtensionRuleApplies) {
  struct TCase {
    const char* What;
    std::string Encoder, ProfileName, Ext, VideoEntry;
    std::string WantRate, WantPreset, WantTag, WantVideoEncoder, WantAudioEncoder;
    int WantTarget, WantNorm, WantFallback;
  };
  // The encoder is looked at first, then the profile name, then the extension. The x264 row with a
  // DivX profile gets the preset but no DIVX tag, and the DivX row in rm keeps its rate and audio
  // encoder. Target and norm, and the emptied encoder of flv and swf, are settled apart from that
  // chain: x264 in flv has both its preset and an empty encoder, and a vcd takes its norm from
  // NTSC but its rate of 25 from the MPEG-1 rule.
  const std::vector<TCase> Cases = {
      {"x264 beats every other rule, keeping the item's rate", "libx264", "DivX", "mp4", "H264",
       "29.97", "libx264-default", "", "libx264", "aac", 0, 0, 1},
      {"DivX tag", "mpeg4", "DivX", "avi", "H264", "29.97", "", "DIVX", "mpeg4", "aac", 0, 0, 1},
      {"MPEG-1 to mpg", "mpeg1video", "MPEG-1", "mpg", "H264", "25", "", "", "mpeg1video", "aac", 0,
       1, 1},
      {"MPEG-2 norms", "mpeg2video", "MPEG-2", "mp4", "H264", "25", "", "", "mpeg2video", "aac", 0,
       1, 1},
      {"vcd target with NTSC entry, MPEG-1 rate", "mpeg1video", "MPEG-1", "vcd", "NTSC", "25", "",
       "", "mpeg1video", "aac", 1, 2, 2},
      {"svcd target with PAL entry", "mpeg2video", "SVCD", "svcd", "PAL", "29.97", "", "",
       "mpeg2video", "aac", 2, 1, 1},
      {"dvd target, other entry keeps auto norm", "mpeg2video", "DVD", "dvd", "Best", "29.97", "",
       "", "mpeg2video", "aac", 3, 0, 1},
      {"vob gets no target", "mpeg2video", "VOB", "vob", "NTSC", "29.97", "", "", "mpeg2video",
       "aac", 0, 2, 2},
      {"rm drops rate and audio encoder", "rv10", "Real", "rm", "H264", "", "", "", "rv10", "", 0,
       0, 1},
      {"flv uses the container's video encoder", "flv", "FLV", "flv", "H264", "29.97", "", "", "",
       "aac", 0, 0, 1},
      {"swf likewise", "flv", "SWF", "swf", "H264", "29.97", "", "", "", "aac", 0, 0, 1},
      {"x264 in flv still loses its encoder", "libx264", "FLV", "flv", "H264", "29.97",
       "libx264-default", "", "", "aac", 0, 0, 1},
      {"DivX in rm: only the DivX rule", "mpeg4", "DivX", "rm", "H264", "29.97", "", "DIVX",
       "mpeg4", "aac", 0, 0, 1},
      {"profile names compare exactly", "mpeg4", "divx", "mp4", "H264", "29.97", "", "", "mpeg4",
       "aac", 0, 0, 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TItemFixture F;
    F.Item.VideoCodecId = C.Encoder;
    F.Profile.Name = C.ProfileName;
    F.Item.OutputExt = C.Ext;
    F.VideoEntry.Name = C.VideoEntry;
    // Differs from the fixture's 25 so that the table can tell the rules apart: 25 in a result
    // means a rule wrote it, empty means a rule dropped it, and 29.97 means the item's rate went
    // through untouched.
    F.Item.FrameRate = "29.97";
    TOutputOptions O = Build(F);
    EXPECT_EQ(O.VideoFrameRate, C.WantRate);
    EXPECT_EQ(O.VideoPreset, C.WantPreset);
    EXPECT_EQ(O.VideoTag, C.WantTag);
    EXPECT_EQ(O.VideoEncoder, C.WantVideoEncoder);
    EXPECT_EQ(O.AudioEncoder, C.WantAudioEncoder);
    EXPECT_EQ(O.Target, C.WantTarget);
    EXPECT_EQ(O.TargetNorm, C.WantNorm);
    EXPECT_EQ(O.TargetFallbackNorm, C.WantFallback);
  }
}

TEST(TaskOptions, TrimOnlyWhenApplied) {
  TItemFixture F;
  // The trim is complete from the start except for Applied, so the second half, which changes
  // nothing but that flag, shows that the flag alone decides.
  F.Item.DurationEft = std::make_unique<TDurationEft>();
  F.Item.DurationEft->StartTime = 10000000;
  F.Item.DurationEft->DurationTime = 30000000;
  F.Item.DurationEft->StartMark = 100;
  F.Item.DurationEft->EndMark = 400;
  // Set begin/end without applying leaves only marks: nothing reaches the options.
  EXPECT_EQ(BuildInputOptions(F.Item).StartOffset, UnsetTime);
  EXPECT_EQ(Build(F).RecordingTime, UnsetTime);
  F.Item.DurationEft->Applied = true;
  // A trim is split over two records: the start goes to the input options and the length to the
  // output options. Both builders must see the same item, or the cut would start in one place and
  // have the length of another.
  TInputOptions In = BuildInputOptions(F.Item);
  TOutputOptions O = Build(F);
  EXPECT_EQ(In.StartOffset, 10000000);
  EXPECT_EQ(O.RecordingTime, 30000000);
  EXPECT_EQ(O.StartOffset, UnsetTime);  // the seek is on the input side
}

TEST(TaskOptions, InputOptionsNameTheItemsFile) {
  TItemFixture F;
  TInputOptions In = BuildInputOptions(F.Item);
  // The full path is used here, since the bare FileName would not lead to the source's folder.
  EXPECT_EQ(In.InFileName, "/media/v/clip.avi");
  EXPECT_TRUE(In.ForceFormat.empty());
  EXPECT_EQ(In.ProgramId, -1);
  EXPECT_TRUE(In.ExtraOptions.empty());
}

TEST(TaskOptions, CropMarginsAreEvenPixelsOfTheSourcePicture) {
  struct TCase {
    std::string Source, Frame;
    double Left, Top, Right, Bottom;
    int WantLeft, WantTop, WantRight, WantBottom;
  };
  // Left and right are percentages of the width, top and bottom of the height. The fraction is
  // dropped first and an odd result then lowered by one: 33.3 % of 720 is 239.76, so 239, so 238,
  // where rounding to the nearest even number would give 240. In the same row 0.5 % of 1280 is 6.4
  // and gives 6.
  const std::vector<TCase> Cases = {
      // 10 % of 240 rows is 24; 5 % of 321 columns is 16.05 -> 16; 1 % of 150 is 1.5 -> 0.
      {"321x240", "ignore_me", 5, 10, 0, 0, 16, 24, 0, 0},
      {"640x150", "ignore_me", 0, 1, 0, 1, 0, 0, 0, 0},
      // The margins come from the source, whatever the output size.
      {"640x480", "320x240", 10, 10, 25, 5, 64, 48, 160, 24},
      {"1280x720", "176x144", 12.5, 33.3, 0.5, 0, 160, 238, 6, 0},
      // 3 % of 99 is 2.97 -> 2; 7 % of 99 is 6.93 -> 6 (down to even: 6).
      {"99x99", "64x48", 3, 7, 0, 0, 2, 6, 0, 0},
      // The source size unknown: the output size serves.
      {"", "320x240", 10, 10, 0, 0, 32, 24, 0, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Source + " -> " + C.Frame);
    TItemFixture F;
    F.Item.SourceFrameSize = C.Source;
    F.Item.FrameSize = C.Frame;
    F.Item.CropEft = std::make_unique<TCropEft>();
    F.Item.CropEft->Applied = true;
    F.Item.CropEft->LeftPercent = C.Left;
    F.Item.CropEft->TopPercent = C.Top;
    F.Item.CropEft->RightPercent = C.Right;
    F.Item.CropEft->BottomPercent = C.Bottom;
    TOutputOptions O = Build(F);
    EXPECT_EQ(O.CropLeft, C.WantLeft);
    EXPECT_EQ(O.CropTop, C.WantTop);
    EXPECT_EQ(O.CropRight, C.WantRight);
    EXPECT_EQ(O.CropBottom, C.WantBottom);
  }
}

// The preview draws burnt-in cues on the part of the source picture the output keeps: the same
// margins as the output's; none where the source size (the preview's picture) is not known.
TEST(TaskOptions, ThePreviewsCropIsTheOutputsOnTheSourcePicture) {
  const std::pair<const char*, const char*> Sizes[] = {
      {"321x240", "ignore_me"}, {"640x480", "320x240"}, {"", "320x240"}};
  for (const auto& [Source, Frame] : Sizes) {
    SCOPED_TRACE(Source);
    TItemFixture F;
    F.Item.SourceFrameSize = Source;
    F.Item.FrameSize = Frame;
    // Asked before the record exists: a missing crop has to answer as no crop, not fail on the
    // empty pointer.
    EXPECT_FALSE(SourceCropOf(F.Item).Any());  // no crop record
    F.Item.CropEft = std::make_unique<TCropEft>();
    F.Item.CropEft->LeftPercent = 5;
    F.Item.CropEft->TopPercent = 10;
    F.Item.CropEft->RightPercent = 12.5;
    F.Item.CropEft->BottomPercent = 20;
    const TOutputOptions O = Build(F);
    // For the 321x240 source both ways must come to 16 left (16.05), 24 top, 40 right (40.125) and
    // 48 bottom. If one of them rounded differently, the preview would place cues elsewhere than
    // the output does.
    const TCropPixels C = SourceCropOf(F.Item);
    if (*Source) {
      EXPECT_TRUE(C.Any());
      EXPECT_EQ(C.Left, O.CropLeft);
      EXPECT_EQ(C.Top, O.CropTop);
      EXPECT_EQ(C.Right, O.CropRight);
      EXPECT_EQ(C.Bottom, O.CropBottom);
    } else {
      // The two differ in this row: the output still takes its margins from its own 320x240, but
      // the preview has no source picture to measure them on.
      EXPECT_FALSE(C.Any());
    }
  }
}

TEST(TaskOptions, CropWithoutAKnownSizeIsLeftOutWithOneLogLine) {
  TItemFixture F;
  F.Item.SourceFrameSize = "";  // an audio-only source
  F.Item.FrameSize = "ignore_me";
  F.Item.CropEft = std::make_unique<TCropEft>();
  F.Item.CropEft->TopPercent = 10;
  std::vector<std::string> Lines;
  // The fixture's environment sets no Log, so the test adds one. It holds Lines by reference,
  // which is why Lines is declared before it.
  TTaskOptionsEnv Env = FixedLetters();
  Env.Log = [&](const std::string& L) { Lines.push_back(L); };
  TOutputOptions O = BuildOutputOptions(F.Item, Env);
  EXPECT_EQ(O.CropTop, -1);
  EXPECT_EQ(O.CropBottom, -1);
  // Stops the test here if the count is wrong, because the next checks read Lines[0].
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_EQ(Lines[0].rfind("***", 0), 0u) << Lines[0];
  EXPECT_NE(Lines[0].find("clip.avi"), std::string::npos);

  // A size given by name does not split either.
  Lines.clear();
  F.Item.FrameSize = "vga";
  O = BuildOutputOptions(F.Item, Env);
  EXPECT_EQ(O.CropTop, -1);
  EXPECT_EQ(Lines.size(), 1u);

  // Without a crop record nothing is logged.
  Lines.clear();
  // FrameSize is still the unusable "vga", so this also shows that such a size alone is not worth
  // a log line; only a crop that gets lost is.
  F.Item.CropEft.reset();
  BuildOutputOptions(F.Item, Env);
  EXPECT_TRUE(Lines.empty());
}

TEST(TaskOptions, OutputNamesKeepTheSourceNameAndNeverReplaceAFile) {
  TItemFixture F;
  // Two dots in the name: the whole name, old extension included, goes into the output name and
  // the new extension is added behind it instead of replacing anything.
  F.Item.FilePath = "/media/a.b.mkv";
  TTaskOptionsEnv Env = FixedLetters();
  Env.OutputPath = "/out/";
  // A folder text ending in the separator gives it twice, as the rule joins them.
  EXPECT_EQ(BuildOutputOptions(F.Item, Env).OutFileName, "/out//a.b.mkv_(new)_QwEr.mp4");

  // Taken names make the assembly draw again, until one is free.
  std::vector<std::string> Draws = {"AAAA", "BBBB", "CCCC"};
  size_t Next = 0;
  std::set<std::string> Taken = {"/out/a.b.mkv_(new)_AAAA.mp4", "/out/a.b.mkv_(new)_BBBB.mp4"};
  Env.OutputPath = "/out";
  // The index wraps around, so a draw too many repeats a name instead of reading past the list;
  // the count below then exposes it.
  Env.RandomLetters = [&] { return Draws[Next++ % Draws.size()]; };
  Env.NameIsFree = [&](const std::string& N) { return Taken.count(N) == 0; };
  EXPECT_EQ(BuildOutputOptions(F.Item, Env).OutFileName, "/out/a.b.mkv_(new)_CCCC.mp4");
  // One draw for each attempt: AAAA and BBBB are refused, CCCC is free, and nothing is drawn after
  // that.
  EXPECT_EQ(Next, 3u);
}

TEST(TaskOptions, DefaultNameCheckLooksAtTheDisk) {
  namespace fs = std::filesystem;
  TTempFolder Temp;
  const fs::path Dir = Temp.Path();
  TItemFixture F;
  F.Item.FilePath = "/media/clip.avi";
  // The file that is there already, and a dangling link: both names are taken.
  std::ofstream(Dir / "clip.avi_(new)_AAAA.mp4") << "keep me";
  // A check that follows links would call this name free, since the link's target does not exist.
  // Writing to it would then create the file at the link's target, so the check has to see the
  // link itself.
  fs::create_symlink(Dir / "nowhere", Dir / "clip.avi_(new)_BBBB.mp4");
  std::vector<std::string> Draws = {"AAAA", "BBBB", "CCCC"};
  size_t Next = 0;
  // Starts from an empty environment instead of FixedLetters, whose NameIsFree accepts everything;
  // leaving that function unset is what brings in the disk check.
  TTaskOptionsEnv Env;
  Env.OutputPath = Dir.string();
  Env.RandomLetters = [&] { return Draws[Next++]; };
  EXPECT_EQ(BuildOutputOptions(F.Item, Env).OutFileName,
            (Dir / "clip.avi_(new)_CCCC.mp4").string());
}

TEST(TaskOptions, RandomLettersByDefault) {
  TItemFixture F;
  TTaskOptionsEnv Env;
  // In a folder that does not exist every name is free, so each build needs one draw. Building the
  // options only composes the name and must work without the folder.
  Env.OutputPath = "/nonexistent-folder-of-mevrano";
  std::set<std::string> Names;
  for (int I = 0; I < 20; ++I) {
    std::string N = BuildOutputOptions(F.Item, Env).OutFileName;
    const std::string Head = "/nonexistent-folder-of-mevrano/clip.avi_(new)_";
    // Must hold before the name is cut at Head.size() below, as a shorter name would make substr
    // throw.
    ASSERT_EQ(N.rfind(Head, 0), 0u) << N;
    std::string Letters = N.substr(Head.size(), 4);
    for (char C : Letters) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(C))) << N;
    EXPECT_EQ(N.substr(Head.size() + 4), ".mp4");
    Names.insert(N);
  }
  // Asks for more than one name, not for twenty different ones: random letters may repeat by
  // chance, while twenty equal names mean that they are not random.
  EXPECT_GT(Names.size(), 1u);
}

TEST(TaskOptions, HelperRules) {
  int W = 0, H = 0;
  EXPECT_TRUE(SplitFrameSize("1280x720", W, H));
  EXPECT_EQ(W, 1280);
  EXPECT_EQ(H, 720);
  // The separator is a lower-case x only, and both numbers must be there. W and H are not checked
  // after a refusal, so callers should go by the returned value.
  EXPECT_FALSE(SplitFrameSize("1280X720", W, H));
  EXPECT_FALSE(SplitFrameSize("ignore_me", W, H));
  EXPECT_FALSE(SplitFrameSize("x720", W, H));
  EXPECT_FALSE(SplitFrameSize("", W, H));
  EXPECT_EQ(CropPixels(321, 5), 16);
  EXPECT_EQ(CropPixels(150, 1), 0);
  EXPECT_EQ(CropPixels(240, 10), 24);
  // The whole size is a possible result; nothing here keeps some of the picture back.
  EXPECT_EQ(CropPixels(100, 100), 100);
  EXPECT_EQ(CropPixels(99, 3), 2);
  EXPECT_EQ(OutputFileName("/out", "/in/a.avi", "ABCD", ".mp4"), "/out/a.avi_(new)_ABCD.mp4");
  // Slashes in the extension turn into underscores while its dots stay, so the result is still a
  // single name directly inside /out.
  EXPECT_EQ(OutputFileName("/out", "/in/a.avi", "ABCD", "./../../etc/x"),
            "/out/a.avi_(new)_ABCD._.._.._etc_x");
}

// A source name near the file system's limit: the output name fits it, keeps its extension,
// marker and letters, and never ends in a cut character.
TEST(TaskOptions, ALongSourceNameGivesAnOutputNameThatFits) {
  TTempFolder Dir;
  // The limit is asked of the folder itself, since it depends on the file system, and it counts
  // bytes, not characters.
  const size_t Limit = NameLimit(Dir.Path());
  // Leaves room for the 15 bytes of marker, letters and extension plus the start of the name
  // compared below, and keeps Limit - 4 from wrapping around, as it is unsigned.
  ASSERT_GE(Limit, 64u);
  const std::string Wide = "视";  // three bytes in UTF-8
  struct TCase {
    const char* Label;
    std::string Source;
  };
  // The first source has 250 bytes, which with 15 more would pass a limit of 255; the second fills
  // the limit exactly. The third adds three-byte characters while they fit: at 255 that is 83 of
  // them, 253 bytes with the extension, and at most 80 fit in the 240 bytes the output name
  // leaves.
  const TCase Cases[] = {
      {"Ascii250", std::string(246, 'a') + ".avi"},
      {"AsciiAtLimit", std::string(Limit - 4, 'b') + ".avi"},
      {"Wide",
       [&] {
         std::string S;
         while (S.size() + Wide.size() < Limit - 4) S += Wide;
         return S + ".avi";
       }()},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Label);
    const std::string Out = OutputFileName(Dir.Path(), "/in/" + C.Source, "ABCD", ".mp4");
    const std::string Name = Out.substr(Dir.Path().size() + 1);
    EXPECT_LE(Name.size(), Limit);
    // The tail "_(new)_ABCD.mp4" is 15 bytes long and must survive whole; only the source's name
    // in front of it may be shortened.
    EXPECT_EQ(Name.substr(Name.size() - 15), "_(new)_ABCD.mp4");
    EXPECT_EQ(Name.substr(0, 8), C.Source.substr(0, 8));
    const std::string Kept = Name.substr(0, Name.size() - 15);
    // Kept consists of three-byte characters alone, so a length that is no multiple of three would
    // mean one was cut in the middle.
    if (C.Source.find(Wide) != std::string::npos) EXPECT_EQ(Kept.size() % Wide.size(), 0u);
    // the file system takes it
    std::ofstream(Out) << "x";
    EXPECT_TRUE(std::filesystem::exists(Out)) << Out;
  }
  // a short name stays whole
  EXPECT_EQ(OutputFileName(Dir.Path(), "/in/a.avi", "ABCD", ".mp4"),
            Dir.Path() + "/a.avi_(new)_ABCD.mp4");
}

TEST(TaskOptions, IphoneProfilesKeepH264WithinTheirGeneration) {
  // One key=value to a line, compared as a whole below, so order and line breaks count too. These
  // settings switch off what H.264's Baseline profile lacks: arithmetic coding, B-frames, weighted
  // prediction and the 8x8 transform. The next text switches off only the transform, and the last
  // limits just the level.
  const std::string Baseline = "coder=0\nbf=0\nweightp=0\n8x8dct=0\nlevel=30";
  const std::string Main = "8x8dct=0\nlevel=31";
  const std::string High = "level=41";
  struct TCase {
    std::string ProfileName, Encoder, FrameSize, Want;
  };
  // The frame size picks the text: 640x480 is the largest row with Baseline and 960x640 the
  // smallest with Main, so where exactly the limit lies between them is not fixed here. The
  // ignore_me row shows that the rule reads the resolved size, not the item's text.
  const std::vector<TCase> Cases = {
      {"iPhone", "libx264", "480x320", Baseline},
      {"iPhone", "libx264", "640x480", Baseline},
      {"iPhone", "libx264", "960x640", Main},
      {"iPhone", "libx264", "1136x640", Main},
      {"iPhone", "libx264", "1280x720", Main},
      {"iPhone", "libx264", "1920x1080", High},
      {"iPhone", "libx264", "3840x2160", ""},  // no iPhone of these plays it: encoder's choice
      {"iPhone", "libx264", "ignore_me", Baseline},  // the 640x480 source
      {"iPhone", "libx265", "1920x1080", ""},
      {"iPhone", "mpeg4", "640x480", ""},
      {"MP4", "libx264", "480x320", ""},  // other profiles keep the encoder's own choice
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.ProfileName + " " + C.Encoder + " " + C.FrameSize);
    TItemFixture F;
    F.Profile.Name = C.ProfileName;
    F.Item.VideoCodecId = C.Encoder;
    F.Item.FrameSize = C.FrameSize;
    EXPECT_EQ(Build(F).ExtraOptions, C.Want);
    // H.265 for these phones needs the tag hvc1 in the file, as they do not play it under the
    // other common tag. H.264 and MPEG-4 get no tag from this rule.
    EXPECT_EQ(Build(F).VideoTag, C.ProfileName == "iPhone" && C.Encoder == "libx265" ? "hvc1" : "");
  }
}

TEST(TaskOptions, ALandscapeFrameSizeTurnsForAnUprightPortraitSource) {
  struct TCase {
    std::string Source, Frame, Aspect, Ext;
    std::string WantSize, WantAspect;
  };
  // The size turns only when the source is taller than wide and the chosen frame is wider than
  // tall; then both numbers swap, and a named aspect swaps with them, 16:9 becoming 9:16. A dvd
  // row is left alone although its source is portrait, because a disc allows only certain sizes.
  const std::vector<TCase> Cases = {
      // A phone filmed upright: the prober reports the upright size, portrait.
      {"720x1280", "960x640", "ignore_me", "mp4", "640x960", ""},
      {"720x1280", "960x640", "16:9", "mp4", "640x960", "9:16"},
      {"720x1280", "640x960", "ignore_me", "mp4", "640x960", ""},  // portrait already
      {"1280x720", "960x640", "4:3", "mp4", "960x640", "4:3"},     // a landscape source
      {"720x720", "960x640", "ignore_me", "mp4", "960x640", ""},   // a square one
      {"720x1280", "ignore_me", "ignore_me", "mp4", "720x1280", ""},
      {"", "960x640", "ignore_me", "mp4", "960x640", ""},      // the source size unknown
      {"480x720", "720x576", "4:3", "dvd", "720x576", "4:3"},  // discs keep their sizes
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Source + " -> " + C.Frame + " " + C.Ext);
    TItemFixture F;
    F.Item.SourceFrameSize = C.Source;
    F.Item.FrameSize = C.Frame;
    F.Item.Aspect = C.Aspect;
    F.Item.OutputExt = C.Ext;
    const TOutputOptions O = Build(F);
    EXPECT_EQ(O.VideoFrameSize, C.WantSize);
    EXPECT_EQ(O.VideoAspect, C.WantAspect);
  }
  // The crop margins stay pixels of the upright source.
  TItemFixture F;
  F.Item.SourceFrameSize = "720x1280";
  F.Item.FrameSize = "960x640";
  F.Item.CropEft = std::make_unique<TCropEft>();
  F.Item.CropEft->Applied = true;
  F.Item.CropEft->TopPercent = 10;
  F.Item.CropEft->LeftPercent = 10;
  const TOutputOptions O = Build(F);
  // 10 % of 1280 rows is 128 and 10 % of 720 columns is 72. Margins taken from the turned 640x960
  // frame would be 96 and 64.
  EXPECT_EQ(O.CropTop, 128);
  EXPECT_EQ(O.CropLeft, 72);
}

TEST(TaskOptions, FrameRatesAreTheSourcesUnlessNamedAndPhonesGetTheirCap) {
  struct TCase {
    const char* What;
    std::string ProfileName, Encoder, ItemRate;
    std::string WantRate, WantCap;
  };
  // The cap is a field of its own and the rate is not lowered here: with 60 picked, the record
  // holds 60 as the rate and 30 as the cap. Code that reads only VideoFrameRate would miss the
  // limit.
  const std::vector<TCase> Cases = {
      {"x264 keeps the source's rate", "MP4", "libx264", "ignore_me", "", ""},
      {"\"default\" names no rate", "MP4", "libx264", "default", "", ""},
      {"a named rate is used as given", "MP4", "libx264", "24", "24", ""},
      {"iPhone H.264: capped at 30", "iPhone", "libx264", "ignore_me", "", "30"},
      {"iPhone, a picked rate is capped too", "iPhone", "libx264", "60", "60", "30"},
      {"iPhone MPEG-4 likewise", "iPhone", "mpeg4", "ignore_me", "", "30"},
      {"other profiles have no cap", "MKV", "libx265", "ignore_me", "", ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TItemFixture F;
    F.Profile.Name = C.ProfileName;
    F.Item.VideoCodecId = C.Encoder;
    F.Item.FrameRate = C.ItemRate;
    const TOutputOptions O = Build(F);
    EXPECT_EQ(O.VideoFrameRate, C.WantRate);
    EXPECT_EQ(O.VideoMaxFrameRate, C.WantCap);
  }
}

TEST(TaskOptions, ADiscOnItsDefaultEntryLeavesTheNormToTheSource) {
  struct TCase {
    const char* What;
    std::string Pick;  // the entry the item holds
    std::string FrameSize, FrameRate;
    int WantNorm, WantFallback;
    std::string WantSize, WantRate;
  };
  // The norm stays open only if the item holds the profile's default entry and still has that
  // entry's size and rate; size and rate are then left empty so that they cannot contradict the
  // norm found later. The NTSC row matches its own entry but is not the default, and 352x288
  // departs from the entry's 720x576, so both state everything.
  const std::vector<TCase> Cases = {
      {"default entry as it came", "PAL", "720x576", "25", 0, 1, "", ""},
      {"the other norm picked", "NTSC", "720x480", "30000/1001", 2, 2, "720x480", "30000/1001"},
      {"default entry, size changed", "PAL", "352x288", "25", 1, 1, "352x288", "25"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TItemFixture F;
    F.Profile.Name = "DVD";
    F.Profile.DefaultVideoCodec = "PAL";
    F.Item.OutputExt = "dvd";
    F.Item.VideoCodecId = "mpeg2video";
    F.VideoEntry.Name = C.Pick;
    // The entry's own values, against which the item's size and rate are compared. They follow
    // Pick, so the third row differs from its entry in size alone.
    F.VideoEntry.Size = C.Pick == "PAL" ? "720x576" : "720x480";
    F.VideoEntry.FrameRate = C.Pick == "PAL" ? "25" : "30000/1001";
    F.Item.FrameSize = C.FrameSize;
    F.Item.FrameRate = C.FrameRate;
    const TOutputOptions O = Build(F);
    EXPECT_EQ(O.Target, 3);
    EXPECT_EQ(O.TargetNorm, C.WantNorm);
    EXPECT_EQ(O.TargetFallbackNorm, C.WantFallback);
    EXPECT_EQ(O.VideoFrameSize, C.WantSize);
    EXPECT_EQ(O.VideoFrameRate, C.WantRate);
  }
}

TEST(TaskOptions, TheZoomModesTheConverterKnowsPassAndOtherWordsStretch) {
  // Stretching is expressed by an empty text, so the word "stretch" itself is not passed on
  // either, and an unknown word such as "fit" ends up the same way.
  const std::pair<std::string, std::string> Cases[] = {
      {"letterbox", "letterbox"}, {"crop", "crop"}, {"stretch", ""}, {"fit", ""}, {"", ""}};
  for (const auto& [Zoom, Want] : Cases) {
    SCOPED_TRACE(Zoom);
    TItemFixture F;
    F.Item.Zoom = Zoom;
    EXPECT_EQ(Build(F).VideoZoom, Want);
  }
}

// The item's subtitles: a text track of the source, a DVD (picture) track of the source, a
// side file; Kept and Burnt chosen as the subtitle page would.
void GiveThreeSubtitleTracks(TItemFixture& F, const char* Ext, const std::vector<int>& Kept,
                             int Burnt) {
  F.Item.OutputExt = Ext;
  // Kept and Burnt hold positions in this list counted from 0, with -1 for no burnt track, while
  // the log and the command line count from 1: position 1, the picture track, is track 2 there.
  F.Item.Subtitles.resize(3);
  F.Item.Subtitles[0].Index = 0;
  F.Item.Subtitles[1].Index = 1;
  F.Item.Subtitles[1].Text = false;
  F.Item.Subtitles[1].Codec = "dvd_subtitle";
  F.Item.Subtitles[2].FileName = "/media/v/clip.zh.srt";
  F.Item.SubtitleChoice.Kept = Kept;
  F.Item.SubtitleChoice.Burnt = Burnt;
}

// A kept picture track that the output cannot carry would vanish without a word: the log names
// the file and the track, once per track; a track that arrives in some form is not mentioned.
TEST(TaskOptions, APictureTrackTheOutputCannotKeepIsNamedInTheLog) {
  struct TCase {
    const char* Ext;
    std::vector<int> Kept;
    int Burnt;
    std::vector<std::string> Tracks;  // the track numbers the log names
  } Cases[] = {
      {"mp4", {1}, -1, {"2"}},
      {"mp4", {0, 1, 2, 1}, -1, {"2"}},
      {"webm", {1, 2}, -1, {"2"}},
      {"mp4", {1}, 1, {}},  // burnt in instead
      {"mp4", {0, 2}, -1, {}},
      {"mkv", {1}, -1, {}},
      {"mp4", {}, 1, {}},
  };
  // Position 1 kept twice still gives one line. No line is due when the picture track is burnt in,
  // when MKV carries it, or when it was not kept in the first place.
  for (const TCase& C : Cases) {
    TItemFixture F;
    GiveThreeSubtitleTracks(F, C.Ext, C.Kept, C.Burnt);
    std::vector<std::string> Lines;
    TTaskOptionsEnv Env = FixedLetters();
    Env.Log = [&](const std::string& L) { Lines.push_back(L); };
    BuildOutputOptions(F.Item, Env);
    // Every logged line counts here, so an unrelated message would fail the test as well. The
    // count must match before the loop uses the same index in both lists.
    ASSERT_EQ(Lines.size(), C.Tracks.size()) << C.Ext << " " << ::testing::PrintToString(C.Kept);
    for (size_t I = 0; I < Lines.size(); ++I) {
      EXPECT_EQ(Lines[I].rfind("***clip.avi: ", 0), 0u) << Lines[I];
      // The spaces around the number keep it from being found inside a longer number or a file
      // name.
      EXPECT_NE(Lines[I].find(" " + C.Tracks[I] + " "), std::string::npos) << Lines[I];
      // The line also offers the option that would save the track, with the number as the command
      // line counts it.
      EXPECT_NE(Lines[I].find("--burn-subtitles " + C.Tracks[I]), std::string::npos) << Lines[I];
    }
  }
}

// A burnt-in track with others kept as streams ("全部" with the burn box): one line says which
// track is drawn in and which stay as streams; nothing is said where no stream goes beside it.
TEST(TaskOptions, TracksKeptBesideABurntInOneAreNamedInTheLog) {
  struct TCase {
    const char* Ext;
    std::vector<int> Kept;
    int Burnt;
    const char* Line;  // empty: no such line
  } Cases[] = {
      {"mp4", {1, 2}, 0, "clip.avi: 字幕 1 烧录进画面, 字幕 3 作为字幕流保留"},  // 2: pictures
      {"mkv", {0, 1, 2}, 1, "clip.avi: 字幕 2 烧录进画面, 字幕 1, 2, 3 作为字幕流保留"},
      // mevrano-cli --subtitles all --burn-subtitles 1: the burnt one is a stream as well.
      {"mp4", {0, 2}, 0, "clip.avi: 字幕 1 烧录进画面, 字幕 1, 3 作为字幕流保留"},
      {"mp4", {1}, 0, ""},  // a picture track MP4 cannot keep: the warning of its own says so
      {"mp4", {}, 2, ""},
      {"mp4", {0, 2}, -1, ""},
  };
  for (const TCase& C : Cases) {
    TItemFixture F;
    GiveThreeSubtitleTracks(F, C.Ext, C.Kept, C.Burnt);
    std::vector<std::string> Lines;
    TTaskOptionsEnv Env = FixedLetters();
    Env.Log = [&](const std::string& L) {
      // Only the lines about burning are collected: the rows that keep the picture track in MP4
      // may log a warning for it too, which the test above covers.
      if (L.find("烧录进画面") != std::string::npos) Lines.push_back(L);
    };
    const TOutputOptions O = BuildOutputOptions(F.Item, Env);
    // Burning depends on Burnt alone, whatever is kept and whether the track is text, pictures or
    // a side file.
    EXPECT_EQ(O.BurnSubtitle, C.Burnt >= 0) << C.Ext;
    // An expected line must be the only one of its kind. In the other branch Lines.front() is read
    // only when the check fails, and then the list has an entry.
    if (*C.Line)
      EXPECT_EQ(Lines, std::vector<std::string>{C.Line}) << C.Ext;
    else
      EXPECT_TRUE(Lines.empty()) << C.Ext << ": " << Lines.front();
  }
}
