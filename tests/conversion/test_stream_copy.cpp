// The stream-copy fit rule: each condition in and out, for both streams and for containers, and
// what the item makes of it (the user's choice, the codec files, the effects, the estimate).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/Mp4Profile.h"
#include "conversion/MediaItemData.h"
#include "conversion/StreamCopy.h"
#include "conversion/TaskOptions.h"

namespace {

using M = TCopyMismatch;

// A phone's recording: H.264 High 4.1, 1920x1080 at 30 fps, AAC-LC 44.1 kHz stereo.
TStreamFacts PhoneClip() {
  // The fit tests start from this record and spoil one field at a time, so each value here has to
  // fit the options of Iphone1080p().
  TStreamFacts S;
  S.HasVideo = S.HasAudio = true;
  S.Video.Codec = "h264";
  // Profile and level use FFmpeg's numbers: 100 is High, 77 is Main, and an H.264 level is ten
  // times its name, so 4.1 is 41.
  S.Video.Profile = 100;
  S.Video.Level = 41;
  S.Video.Width = 1920;
  S.Video.Height = 1080;
  S.Video.FrameRate = 30;
  S.Video.Yuv420p8 = S.Video.Progressive = S.Video.Sdr = true;
  // Under the item's 5000000, and so well under the 6000000 at which copying stops.
  S.Video.BitRate = 4500000;
  S.Video.HasGlobalHeader = true;
  S.Audio.Codec = "aac";
  // FFmpeg counts AAC-LC as 1. The HE-AAC case below sets 4 and must be refused.
  S.Audio.Profile = 1;
  S.Audio.SampleRate = 44100;
  S.Audio.Channels = 2;
  S.Audio.BitRate = 128000;
  S.Audio.HasGlobalHeader = true;
  return S;
}

// The options an iPhone 1080p item gets (5000K video, 128K audio), as the assembly builds them.
TOutputOptions Iphone1080p() {
  TOutputOptions O;
  O.FileExt = ".mp4";
  // The container is judged by the ending of this name: the container test changes only this field
  // and leaves FileExt at .mp4.
  O.OutFileName = "/out/clip.mp4_(new)_AbCd.mp4";
  O.VideoEncoder = "libx264";
  O.VideoPreset = "libx264-default";
  O.VideoFrameSize = "1920x1080";
  // This is a cap and not a rate to convert to. VideoFrameRate stays empty, so sources of 25 and
  // 29.97 pass and one of 60 does not.
  O.VideoMaxFrameRate = "30";
  O.VideoBitsPerSec = 5000000;
  // For 1920x1080 this text is "level=41". The fit rule reads the allowed H.264 level out of it,
  // so a test that changes the frame size must build it again.
  O.ExtraOptions = IphoneH264Limits("1920x1080");
  O.AudioEncoder = "aac";
  O.AudioSampleRate = 44100;
  O.AudioChannels = 2;
  O.AudioBitsPerSec = 128000;
  // 256 is volume 100 %, which leaves the sound as it is. 384 would be 150 % and forces encoding.
  O.AudioVol = 256;
  return O;
}

// One deviation from the fitting pair and the verdict for each stream. Two verdicts are kept
// because one stream may be copied while the other is encoded.
struct TCase {
  const char* Name;
  // It gets the source facts, the options and the conditions, since a mismatch can come from any
  // of the three.
  std::function<void(TStreamFacts&, TOutputOptions&, TCopyConditions&)> Change;
  M Video, Audio;
};

// Each row breaks one thing in a setup that otherwise fits, so the reason reported can only come
// from that row's change. A row that breaks two things would depend on the order in which the rule
// checks them.
TEST(StreamCopyFit, EachConditionInAndOut) {
  const TCase Cases[] = {
      {"the phone clip fits both", [](auto&, auto&, auto&) {}, M::Fits, M::Fits},
      // The user and the codec files.
      {"always encode", [](auto&, auto&, auto& C) { C.AlwaysEncode = true; }, M::AlwaysEncode,
       M::AlwaysEncode},
      {"video codec file forbids", [](auto&, auto&, auto& C) { C.VideoForbidden = true; },
       M::Forbidden, M::Fits},
      {"audio codec file forbids", [](auto&, auto&, auto& C) { C.AudioForbidden = true; }, M::Fits,
       M::Forbidden},
      {"a disc target", [](auto&, auto& O, auto&) { O.Target = 3; }, M::Forbidden, M::Forbidden},
      // Effects.
      {"trim", [](auto&, auto&, auto& C) { C.Trimmed = true; }, M::Effects, M::Effects},
      {"watermark", [](auto&, auto&, auto& C) { C.Watermark = true; }, M::Effects, M::Fits},
      {"crop", [](auto&, auto& O, auto&) { O.CropLeft = 2; }, M::Effects, M::Fits},
      {"the task's own filters", [](auto&, auto& O, auto&) { O.VideoFilters = "hflip"; },
       M::Effects, M::Fits},
      {"volume 150 %", [](auto&, auto& O, auto&) { O.AudioVol = 384; }, M::Fits, M::Effects},
      // Video codec, profile and level.
      {"HEVC source, H.264 encoder", [](auto& S, auto&, auto&) { S.Video.Codec = "hevc"; },
       M::Codec, M::Fits},
      {"High 10", [](auto& S, auto&, auto&) { S.Video.Profile = 110; }, M::Profile, M::Fits},
      {"Main within High", [](auto& S, auto&, auto&) { S.Video.Profile = 77; }, M::Fits, M::Fits},
      {"level 4.2 over 4.1", [](auto& S, auto&, auto&) { S.Video.Level = 42; }, M::Level, M::Fits},
      {"level unknown", [](auto& S, auto&, auto&) { S.Video.Level = -99; }, M::Level, M::Fits},
      {"no level limit outside the iPhone",
       [](auto& S, auto& O, auto&) {
         // Level 5.1 is over the 4.1 of the iPhone text, yet it fits once that text is cleared,
         // although PhoneTarget stays true. For H.264 the limit comes from the options and not
         // from the flag.
         S.Video.Level = 51;
         O.ExtraOptions.clear();
       },
       M::Fits, M::Fits},
      // Picture.
      {"1280x720 source", [](auto& S, auto&, auto&) { S.Video.Width = 1280, S.Video.Height = 720; },
       M::FrameSize, M::Fits},
      {"aspect 4:3 asked of a 16:9 picture", [](auto&, auto& O, auto&) { O.VideoAspect = "4:3"; },
       M::Aspect, M::Fits},
      {"aspect 16:9 as the picture is", [](auto&, auto& O, auto&) { O.VideoAspect = "16:9"; },
       M::Fits, M::Fits},
      {"60 fps over the cap", [](auto& S, auto&, auto&) { S.Video.FrameRate = 60; }, M::FrameRate,
       M::Fits},
      {"29.97 within 30", [](auto& S, auto&, auto&) { S.Video.FrameRate = 30000.0 / 1001; },
       M::Fits, M::Fits},
      {"25 within 30", [](auto& S, auto&, auto&) { S.Video.FrameRate = 25; }, M::Fits, M::Fits},
      {"rate unknown", [](auto& S, auto&, auto&) { S.Video.FrameRate = 0; }, M::FrameRate, M::Fits},
      {"a rate named is the source's", [](auto&, auto& O, auto&) { O.VideoFrameRate = "30"; },
       M::Fits, M::Fits},
      {"a rate named is another", [](auto&, auto& O, auto&) { O.VideoFrameRate = "25"; },
       M::FrameRate, M::Fits},
      {"10-bit or 4:2:2", [](auto& S, auto&, auto&) { S.Video.Yuv420p8 = false; }, M::PixelFormat,
       M::Fits},
      {"interlaced", [](auto& S, auto&, auto&) { S.Video.Progressive = false; }, M::Interlaced,
       M::Fits},
      {"HDR", [](auto& S, auto&, auto&) { S.Video.Sdr = false; }, M::Hdr, M::Fits},
      {"display matrix", [](auto& S, auto&, auto&) { S.Video.Turned = true; }, M::Turned, M::Fits},
      // Bit rates: up to 1.2 times the item's.
      {"video at 1.2 x", [](auto& S, auto&, auto&) { S.Video.BitRate = 6000000; }, M::Fits,
       M::Fits},
      {"video above 1.2 x", [](auto& S, auto&, auto&) { S.Video.BitRate = 6000001; }, M::BitRate,
       M::Fits},
      {"video rate unknown", [](auto& S, auto&, auto&) { S.Video.BitRate = -1; }, M::BitRate,
       M::Fits},
      {"audio above 1.2 x", [](auto& S, auto&, auto&) { S.Audio.BitRate = 160000; }, M::Fits,
       M::BitRate},
      // Audio.
      {"MP3 source, AAC encoder", [](auto& S, auto&, auto&) { S.Audio.Codec = "mp3"; }, M::Fits,
       M::Codec},
      {"HE-AAC", [](auto& S, auto&, auto&) { S.Audio.Profile = 4; }, M::Fits, M::Profile},
      {"48 kHz", [](auto& S, auto&, auto&) { S.Audio.SampleRate = 48000; }, M::Fits, M::SampleRate},
      {"mono", [](auto& S, auto&, auto&) { S.Audio.Channels = 1; }, M::Fits, M::Channels},
      // Streams present.
      {"no audio in the source", [](auto& S, auto&, auto&) { S.HasAudio = false; }, M::Fits,
       M::NoStream},
      {"audio disabled", [](auto&, auto& O, auto&) { O.DisableAudio = true; }, M::Fits,
       M::NoStream},
      {"video disabled", [](auto&, auto& O, auto&) { O.DisableVideo = true; }, M::NoStream,
       M::Fits},
  };
  for (const TCase& Case : Cases) {
    // Built anew for each row, so no change leaks into the next one.
    TStreamFacts S = PhoneClip();
    TOutputOptions O = Iphone1080p();
    TCopyConditions C;
    // Set before Change runs, so the rows are judged as a phone target unless they say otherwise.
    C.PhoneTarget = true;
    Case.Change(S, O, C);
    const TCopyFit Fit = StreamCopyFit(S, O, C);
    // Both verdicts are checked in each row, which also shows that a mismatch in one stream does
    // not spill over to the other.
    EXPECT_EQ(Fit.Video, Case.Video) << Case.Name;
    EXPECT_EQ(Fit.Audio, Case.Audio) << Case.Name;
  }
}

// The H.264 profile and level the iPhone limits of each size allow.
TEST(StreamCopyFit, H264WithinTheIphoneGenerationOfTheSize) {
  // Profiles are FFmpeg's numbers. 578 is 66 (Baseline) plus the 512 that marks it as constrained,
  // so the rule has to see past that flag.
  struct TLimitCase {
    const char* Size;
    int Profile, Level;
    M Expected;
  };
  // The allowed profile follows from the limits text: 640x480 switches off CABAC, B pictures and
  // the 8x8 transform, 1280x720 only the transform, 1920x1080 nothing. Comparing profile numbers
  // alone would not do: Extended is 88, below High's 100, and is still refused.
  const TLimitCase Cases[] = {
      {"640x480", 578, 30, M::Fits},      // Constrained Baseline 3.0
      {"640x480", 66, 30, M::Fits},       // Baseline 3.0
      {"640x480", 77, 30, M::Profile},    // Main: CABAC and B pictures
      {"640x480", 66, 31, M::Level},      // 3.1 over 3.0
      {"1280x720", 77, 31, M::Fits},      // Main 3.1
      {"1280x720", 100, 31, M::Profile},  // High: 8x8 transform
      {"1280x720", 77, 40, M::Level},    {"1920x1080", 100, 41, M::Fits},
      {"1920x1080", 88, 41, M::Profile},  // Extended
  };
  for (const TLimitCase& Case : Cases) {
    TStreamFacts S = PhoneClip();
    TOutputOptions O = Iphone1080p();
    // The source gets the size the options ask for, so the frame size check passes and only
    // profile and level can decide.
    ASSERT_TRUE(SplitFrameSize(Case.Size, S.Video.Width, S.Video.Height));
    O.VideoFrameSize = Case.Size;
    // Replaces the 1080p text from Iphone1080p(). With "level=41" left in place, the 640x480 row
    // at level 3.1 would wrongly fit.
    O.ExtraOptions = IphoneH264Limits(Case.Size);
    S.Video.Profile = Case.Profile;
    S.Video.Level = Case.Level;
    // Far below the 5000000 in the options, so the bit rate cannot be the reason for a refusal.
    S.Video.BitRate = 1000000;
    EXPECT_EQ(StreamCopyFit(S, O, {}).Video, Case.Expected)
        << Case.Size << " profile " << Case.Profile << " level " << Case.Level;
  }
}

// The steps build on each other: S and O keep what the step before set, so moving a step changes
// what the later ones test.
TEST(StreamCopyFit, HevcAndMpeg4PartTwoLevels) {
  TStreamFacts S = PhoneClip();
  TOutputOptions O = Iphone1080p();
  // These three lines match what the assembly gives an iPhone item with libx265: the hvc1 tag and
  // no extra options. With no limits text, a level limit can come only from PhoneTarget.
  O.VideoEncoder = "libx265";
  O.VideoTag = "hvc1";
  O.ExtraOptions.clear();
  S.Video.Codec = "hevc";
  S.Video.Profile = 1;  // Main
  // HEVC levels are stored as thirty times their name: 4.1 x 30 = 123 and 5.0 x 30 = 150.
  S.Video.Level = 123;  // 4.1
  TCopyConditions Phone;
  Phone.PhoneTarget = true;
  EXPECT_EQ(StreamCopyFit(S, O, Phone).Video, M::Fits);
  S.Video.Level = 150;  // 5.0: more than the phones' 1080p
  EXPECT_EQ(StreamCopyFit(S, O, Phone).Video, M::Level);
  EXPECT_EQ(StreamCopyFit(S, O, {}).Video, M::Fits);  // another HEVC profile names no level
  // The level is still 150, which fitted under the same empty conditions one step earlier, so only
  // the profile can cause the refusal.
  S.Video.Profile = 2;                                // Main 10
  EXPECT_EQ(StreamCopyFit(S, O, {}).Video, M::Profile);

  // MPEG-4 Part 2 at 640x480, 30 fps, 1500 kbit/s: Simple Profile level 4a (coded 4) is the
  // first that takes it, as the converter would tag its own output.
  S.Video.Codec = "mpeg4";
  S.Video.Width = 640;
  S.Video.Height = 480;
  S.Video.BitRate = 1500000;
  O.VideoEncoder = "mpeg4";
  // The hvc1 tag belongs to the HEVC steps above and must not stay on an MPEG-4 output.
  O.VideoTag.clear();
  O.VideoFrameSize = "640x480";
  O.VideoBitsPerSec = 1500000;
  S.Video.Profile = 0;
  S.Video.Level = 4;
  EXPECT_EQ(StreamCopyFit(S, O, {}).Video, M::Fits);
  // One level above the 4 that the item's size, rate and bit rate call for. No limits text is set
  // here, so the bound is worked out from those values.
  S.Video.Level = 5;
  EXPECT_EQ(StreamCopyFit(S, O, {}).Video, M::Level);
  S.Video.Profile = 15;  // Advanced Simple: B pictures FFmpeg's encoder is not given here
  // Back to the level that fits, so that only the profile is left to fail.
  S.Video.Level = 4;
  EXPECT_EQ(StreamCopyFit(S, O, {}).Video, M::Profile);
}

TEST(StreamCopyFit, ContainersTakeOnlyWhatTheyCanCarry) {
  struct TContainerCase {
    const char* Name;
    const char* OutName;
    // Whether the H.264 stream carries its global header. The audio keeps its own, so in the last
    // MP4 row only the video is refused.
    bool VideoHeader;
    M Video, Audio;
  };
  const TContainerCase Cases[] = {
      {"MP4", "/o/a.mp4", true, M::Fits, M::Fits},
      {"M4V", "/o/a.m4v", true, M::Fits, M::Fits},
      {"MOV", "/o/a.mov", true, M::Fits, M::Fits},
      {"Matroska", "/o/a.mkv", true, M::Fits, M::Fits},
      {"MPEG-TS", "/o/a.ts", true, M::Fits, M::Fits},
      {"WebM takes no H.264 or AAC", "/o/a.webm", true, M::Container, M::Container},
      {"MP4 without the H.264 header", "/o/a.mp4", false, M::Container, M::Fits},
  };
  for (const TContainerCase& Case : Cases) {
    TStreamFacts S = PhoneClip();
    S.Video.HasGlobalHeader = Case.VideoHeader;
    TOutputOptions O = Iphone1080p();
    // Only the name changes. Encoders, sizes and rates still fit, which leaves the container as
    // the one possible reason.
    O.OutFileName = Case.OutName;
    const TCopyFit Fit = StreamCopyFit(S, O, {});
    EXPECT_EQ(Fit.Video, Case.Video) << Case.Name;
    EXPECT_EQ(Fit.Audio, Case.Audio) << Case.Name;
  }
}

// An item through the assembly: its own choices and effects decide as the options do.
struct TItemFixture {
  // Declared before Data and so destroyed after it, because ApplyProfile is given a pointer into
  // this member.
  TMp4Profile Profile{"1920x1080", "5000K"};
  TMediaItemData Data;
  TItemFixture() {
    // The name matters: the assembly gives the H.264 limits and the cap of 30 to a profile called
    // "iPhone".
    Profile.P.Name = "iPhone";
    // As the shipped phone profiles: the source's own rate, under their cap of 30.
    Profile.P.VideoCodecs.front()->FrameRate = "ignore_me";
    Data.Info().FilePath = "/in/phone.mp4";
    Data.Info().FileName = "phone.mp4";
    Data.Info().SourceFrameSize = "1920x1080";
    // 10000000 is a duration in microseconds, the 10 s that the estimate test counts with.
    Data.LoadFacts("/in/phone.mp4", "", 10000000, true);
    // Set once more after LoadFacts, so the size holds whatever that call leaves in the field.
    Data.Info().SourceFrameSize = "1920x1080";
    Data.SetSourceStreams(PhoneClip());
    // Applied only after the profile's rate has been edited above, so that the item takes over the
    // edited value.
    Data.ApplyProfile(&Profile.P);
    // Set after ApplyProfile, so this value is the one that stands. It equals the clip's 128000
    // bit/s, which keeps the audio within the 1.2 times limit.
    Data.Info().AudioBitrate = "128K";
  }
};

// Unlike the fit tests, these rows change the item and let PlannedCopy build the options. They
// show that a setting of the item reaches the rule, so the result is only copied or not, without a
// reason.
TEST(StreamCopyItem, TheItemsChoicesAndEffectsDecide) {
  struct TItemCase {
    const char* Name;
    std::function<void(TMediaInfo&)> Change;
    bool Video, Audio;
  };
  const TItemCase Cases[] = {
      {"as applied", [](TMediaInfo&) {}, true, true},
      {"总是重新编码", [](TMediaInfo& I) { I.AlwaysEncode = true; }, false, false},
      {"trim applied",
       [](TMediaInfo& I) {
         I.DurationEft = std::make_unique<TDurationEft>();
         // Without this flag the record does not count: the next row has a trim record that is not
         // applied, and both streams are still copied.
         I.DurationEft->Applied = true;
         I.DurationEft->DurationTime = 2000000;
       },
       false, false},
      {"trim kept but not applied",
       [](TMediaInfo& I) { I.DurationEft = std::make_unique<TDurationEft>(); }, true, true},
      {"watermark",
       [](TMediaInfo& I) {
         I.WaterMarkEft = std::make_unique<TWarterMarkEft>();
         I.WaterMarkEft->Applied = true;
         I.WaterMarkEft->Text = "Mevrano";
       },
       false, true},
      {"crop",
       [](TMediaInfo& I) {
         // A crop or a watermark changes only the picture, so the audio is still copied beside the
         // encoded video.
         I.CropEft = std::make_unique<TCropEft>();
         I.CropEft->Applied = true;
         I.CropEft->TopPercent = 10;
       },
       false, true},
      {"volume 50 %", [](TMediaInfo& I) { I.Volume = 50; }, true, false},
      {"960x640 chosen", [](TMediaInfo& I) { I.FrameSize = "960x640"; }, false, true},
  };
  for (const TItemCase& Case : Cases) {
    // A new item for each row. PlannedCopy is asked after the change, because it judges the item
    // as it then stands.
    TItemFixture F;
    Case.Change(F.Data.Info());
    const TCopiedStreams C = F.Data.PlannedCopy();
    EXPECT_EQ(C.Video, Case.Video) << Case.Name;
    EXPECT_EQ(C.Audio, Case.Audio) << Case.Name;
  }
}

TEST(StreamCopyItem, ACodecFileThatForbidsCopyingMakesTheStreamEncoded) {
  TItemFixture F;
  // The item sees the profile's codec entry only as const, hence the cast. The entry belongs to
  // this test's own fixture, so other tests do not see the change.
  const_cast<TVideoCodc*>(F.Data.Info().VideoCodec)->NeverCopy = true;
  const TCopiedStreams C = F.Data.PlannedCopy();
  EXPECT_FALSE(C.Video);
  EXPECT_TRUE(C.Audio);
}

// The estimate: a copied stream counts with its own rate, an encoded one with the item's.
TEST(StreamCopyItem, EstimateUsesTheSourcesRatesForCopiedStreams) {
  // The divisions are whole numbers: 4500 / 8 gives 562, not 562.5, and 128 / 8 gives 16. The
  // first estimate is therefore 578 x 10 x 1024 = 5918720 bytes.
  TItemFixture F;
  // 10 s: copied, (4500 / 8 + 128 / 8) kB/s; encoded, (5000 / 8 + 128 / 8) kB/s.
  EXPECT_EQ(F.Data.RefreshSize(), int64_t(562 + 16) * 10 * 1024);
  F.Data.Info().AlwaysEncode = true;
  // Encoded, the video counts with the item's 5000K: 5000 / 8 = 625, so 641 x 10 x 1024 = 6563840
  // bytes.
  EXPECT_EQ(F.Data.RefreshSize(), int64_t(625 + 16) * 10 * 1024);
  // Taken back, or the video would still be encoded and count as 625 in the last step.
  F.Data.Info().AlwaysEncode = false;
  F.Data.Info().Volume = 50;  // audio encoded, video still copied
  // The same total as the first one, because the item's audio rate and the source's are both 128
  // kbit/s.
  EXPECT_EQ(F.Data.RefreshSize(), int64_t(562 + 16) * 10 * 1024);
}

TEST(StreamCopyItem, StatusAndLogSayWhatIsCopied) {
  // The second argument chooses the wording: {true, false} gives the bare text under false, and
  // the text that names the video under true.
  EXPECT_EQ(CopyStatusText({true, true}, false), "直接复制");
  EXPECT_EQ(CopyStatusText({true, false}, false), "直接复制");
  EXPECT_EQ(CopyStatusText({true, false}, true), "视频直接复制");
  EXPECT_EQ(CopyStatusText({false, true}, true), "音频直接复制");
  // With nothing copied the text is empty, here and in the log line below.
  EXPECT_EQ(CopyStatusText({}, true), "");
  EXPECT_EQ(CopyLogLine("a.mp4", {true, true}), "a.mp4: 视频和音频直接复制, 不重新编码");
  EXPECT_EQ(CopyLogLine("a.mp4", {false, true}), "a.mp4: 音频直接复制, 不重新编码");
  EXPECT_EQ(CopyLogLine("a.mp4", {}), "");

  TMediaItemData Item;
  // Before SetRunCopy the item shows the ordinary converting text.
  EXPECT_EQ(Item.StatusText(TItemState::Converting), "转换中...");
  Item.SetRunCopy({true, true}, false);
  EXPECT_EQ(Item.StatusText(TItemState::Converting), "直接复制");
  EXPECT_EQ(Item.StatusText(TItemState::Resumed), "直接复制");
  // The copy text stands in only for the running states, Converting and Resumed. Paused and
  // Finished keep their own words.
  EXPECT_EQ(Item.StatusText(TItemState::Paused), "暂停中");
  EXPECT_EQ(Item.StatusText(TItemState::Finished), "转换完成");
}

}  // namespace
