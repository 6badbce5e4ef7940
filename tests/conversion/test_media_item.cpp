// The item's data side: facts read from the probe, the codec choices it remembers, the size
// estimate, and the parameter pages' codec picks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/CodecSettings.h"
#include "catalogue/UnitTools.h"
#include "conversion/MediaItemData.h"
#include "conversion/TaskOptions.h"
#include "engine/FFDecoder.h"
#include "engine/MediaLibraries.h"
#include "support_fixtures.h"

namespace {

std::unique_ptr<TVideoCodc> VideoChoice(const std::string& Name, const std::string& Codec,
                                        const std::string& Size, const std::string& Bitrate) {
  auto C = std::make_unique<TVideoCodc>();
  C->Name = Name;
  C->Codec = Codec;
  C->Size = Size;
  C->Bitrate = Bitrate;
  C->FrameRate = "25";
  C->DefaultZoom = "letterbox";
  return C;
}

std::unique_ptr<TAudioCodc> AudioChoice(const std::string& Name, const std::string& Bitrate) {
  auto C = std::make_unique<TAudioCodc>();
  C->Name = Name;
  C->Codec = "aac";
  C->Bitrate = Bitrate;
  C->SampleRate = "44100";
  C->Channels = "2";
  return C;
}

// Two video and two audio choices; the defaults name the second of each.
struct TProfileFixture {
  TProfile P;
  TProfileFixture() {
    P.Name = "MP4";
    P.FullName = "MP4 video";
    P.DefaultExt = "mp4";
    P.VideoCodecs.push_back(VideoChoice("Low", "mpeg4", "320x240", "384K"));
    P.VideoCodecs.push_back(VideoChoice("High", "libx264", "640x480", "768K"));
    P.AudioCodecs.push_back(AudioChoice("Low", "64K"));
    P.AudioCodecs.push_back(AudioChoice("High", "128K"));
    P.DefaultVideoCodec = "High";
    P.DefaultAudioCodec = "High";
  }
};

const char* InfoWithVideo =
    "File Name: /m/clip.mp4\r\n"
    "Format Name: mov,mp4,m4a,3gp,3g2,mj2\r\n"
    "File Size: 1.20 MB\r\n"
    "Duration: 00:01:00.00\r\n"
    "Stream #0, 1/12800: Video: h264, yuv420p, 1280x720, (High) (avc1 / 0x31637661), 25 fps\r\n"
    "Stream #1, 1/44100: Audio: aac, 44100 Hz, stereo\r\n";

}  // namespace

TEST(MediaItem, SourceFrameSizeIsTheThirdFieldOfTheFirstVideoLine) {
  EXPECT_EQ(SourceFrameSizeFromInfo(InfoWithVideo), "1280x720");
  // Blanks split as commas do, but not inside double quotes.
  EXPECT_EQ(SourceFrameSizeFromInfo("x: Video: h264 yuv420p 64x48 more\r\n"), "64x48");
  EXPECT_EQ(SourceFrameSizeFromInfo("x: Video: \"h 264\", yuv420p, 64x48\r\n"), "64x48");
  // Only the line of the first video stream counts.
  EXPECT_EQ(SourceFrameSizeFromInfo("a: Video: h264, yuv420p\r\nb: Video: a, b, 9x9\r\n"), "");
  EXPECT_EQ(SourceFrameSizeFromInfo("Stream #0: Audio: aac, 44100 Hz, stereo\r\n"), "");
}

TEST(MediaItem, ExtensionAndLengthTexts) {
  EXPECT_EQ(ExtensionText("a.b.mp4"), "mp4");
  EXPECT_EQ(ExtensionText("noext"), "");
  EXPECT_EQ(ExtensionText("trailing."), "");
  EXPECT_EQ(LengthText(3723004000), "01:02:03");
  EXPECT_EQ(LengthText(-1), "00:00:00");
}

TEST(MediaItem, LoadFactsFillsWhatTheRowShows) {
  TMediaItemData D;
  D.LoadFacts("/m/clip.mp4", InfoWithVideo, 60000000, true);
  const TMediaInfo& I = D.Info();
  EXPECT_EQ(I.FileName, "clip.mp4");
  EXPECT_EQ(I.FilePath, "/m/clip.mp4");
  EXPECT_EQ(I.FormatName, " mov,mp4,m4a,3gp,3g2,mj2");  // the blank after the colon stays
  EXPECT_EQ(I.FileSize, " 1.20 MB");
  EXPECT_EQ(I.Duration, "00:01:00");
  EXPECT_EQ(I.SourceFrameSize, "1280x720");
  EXPECT_EQ(I.InfoText, InfoWithVideo);
  EXPECT_EQ(D.SourceDuration(), 60000000);

  TMediaItemData Audio;
  Audio.LoadFacts("/m/song.mp3", InfoWithVideo, 60000000, false);
  EXPECT_EQ(Audio.Info().SourceFrameSize, "");
}

TEST(MediaItem, SizeEstimates) {
  struct TCase {
    const char* What;
    std::string Video, Audio;
    int Trim;  // 0 none, 1 applied 30 s, 2 not applied
    int64_t Want;
    std::string WantText;
  };
  const std::vector<TCase> Cases = {
      {"768K + 128K for 60 s", "768K", "128K", 0, (96 + 16) * 60 * 1024, "6.56MB"},
      {"no profile: audio 192 only", "", "", 0, 24 * 60 * 1024, "1.41MB"},
      {"an applied 30 s trim halves it", "768K", "128K", 1, (96 + 16) * 30 * 1024, "3.28MB"},
      {"an unapplied trim counts no time", "768K", "128K", 2, 0, ""},
      {"bit rates without K", "768", "128", 0, 24 * 60 * 1024, "1.41MB"},
      // The same reading as the encoder's: lower-case k and M for megabits.
      {"lower-case k", "768k", "128k", 0, (96 + 16) * 60 * 1024, "6.56MB"},
      {"megabits", "1.5M", "0.128m", 0, (187 + 16) * 60 * 1024, "11.89MB"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TMediaItemData D;
    D.LoadFacts("/m/clip.mp4", InfoWithVideo, 60500000, true);
    D.Info().VideoBitrate = C.Video;
    D.Info().AudioBitrate = C.Audio;
    if (C.Trim) {
      D.Info().DurationEft = std::make_unique<TDurationEft>();
      D.Info().DurationEft->Applied = C.Trim == 1;
      D.Info().DurationEft->DurationTime = 30000000;
    }
    EXPECT_EQ(D.RefreshSize(), C.Want);
    EXPECT_EQ(D.RefreshSizeText(), C.WantText);
  }
  // An unknown duration estimates nothing.
  TMediaItemData Unknown;
  Unknown.LoadFacts("/m/x", InfoWithVideo, -1, true);
  EXPECT_EQ(Unknown.RefreshSize(), 0);
}

// A sound file under a video profile makes no video stream, so its estimate has none.
TEST(MediaItem, SizeEstimateCountsOnlyTheStreamsTheSourceHas) {
  const struct {
    const char* What;
    bool HasVideo, HasAudio;
    int64_t Want;
  } Cases[] = {
      {"both", true, true, (96 + 16) * 60 * 1024},
      {"sound only", false, true, 16 * 60 * 1024},
      {"pictures only", true, false, 96 * 60 * 1024},
      {"nothing known of the streams", false, false, (96 + 16) * 60 * 1024},
  };
  for (const auto& C : Cases) {
    TMediaItemData D;
    D.LoadFacts("/m/clip.mp4", InfoWithVideo, 60000000, C.HasVideo);
    TStreamFacts Streams;
    Streams.HasVideo = C.HasVideo;
    Streams.HasAudio = C.HasAudio;
    D.SetSourceStreams(Streams);
    D.Info().VideoBitrate = "768K";
    D.Info().AudioBitrate = "128K";
    EXPECT_EQ(D.RefreshSize(), C.Want) << C.What;
  }
}

TEST(MediaItem, ADefaultBitRateIsTheItemsOwnCodecChoicesOnceStored) {
  TProfileFixture F;
  TMediaItemData D;
  D.LoadFacts("/m/clip.mp4", InfoWithVideo, 60000000, true);
  D.ApplyProfile(&F.P);
  EXPECT_EQ(D.Info().FrameSize, "640x480");

  // The quick panel's "default" stands for the item's codec choice's own bit rate; it is
  // resolved where it is stored, so the estimate only reads the item.
  const TVideoSettingRow& Video = *VideoSettingOf(&TMediaInfo::VideoBitrate);
  const TAudioSettingRow& Audio = *AudioSettingOf(&TMediaInfo::AudioBitrate);
  StoreItemSetting(D.Info(), Video, "default");
  StoreItemSetting(D.Info(), Audio, "default");
  EXPECT_EQ(D.Info().VideoBitrate, "768K");
  EXPECT_EQ(D.Info().AudioBitrate, "128K");
  EXPECT_EQ(D.RefreshSize(), (96 + 16) * 60 * 1024);

  // After a codec pick, "default" is the picked choice's, not the profile default's.
  ASSERT_TRUE(PickVideoCodec(D.Info(), "Low"));
  StoreItemSetting(D.Info(), Video, "default");
  EXPECT_EQ(D.Info().VideoBitrate, "384K");

  // An estimate leaves a "default" it meets as it is (and counts no video rate for it).
  D.Info().VideoBitrate = "default";
  EXPECT_EQ(D.RefreshSize(), 16 * 60 * 1024);
  EXPECT_EQ(D.Info().VideoBitrate, "default");

  // A default naming no choice: the item keeps the values it had.
  TProfileFixture G;
  G.P.DefaultVideoCodec = "Nothing";
  D.Info().FrameSize = "640x480";
  D.ApplyProfile(&G.P);
  EXPECT_EQ(D.Info().FrameSize, "640x480");
  EXPECT_EQ(D.Info().Profile, &G.P);
}

// The size estimate reads a profile's bit rates as the encoder is given them.
TEST(MediaItem, TheEstimateAndTheEncoderReadABitRateAlike) {
  for (const char* Text : {"128K", "128k", "0.128M"}) {
    SCOPED_TRACE(Text);
    TProfileFixture F;
    F.P.AudioCodecs[1]->Bitrate = Text;
    F.P.VideoCodecs[1]->Bitrate = "1m";
    TMediaItemData D;
    D.LoadFacts("/m/clip.mp4", InfoWithVideo, 60000000, true);
    D.ApplyProfile(&F.P);
    TTaskOptionsEnv Env;
    Env.OutputPath = "/nowhere";
    Env.RandomLetters = [] { return std::string("ABCD"); };
    Env.NameIsFree = [](const std::string&) { return true; };
    const TOutputOptions O = BuildOutputOptions(D.Info(), Env);
    EXPECT_EQ(O.AudioBitsPerSec, 128000);
    EXPECT_EQ(O.VideoBitsPerSec, 1000000);
    EXPECT_EQ(D.RefreshSize(), (O.VideoBitsPerSec / 8000 + O.AudioBitsPerSec / 8000) * 60 * 1024);
  }
}

TEST(MediaItem, CodecPicksCopyTheChoicesValues) {
  TProfileFixture F;
  TMediaItemData D;
  D.ApplyProfile(&F.P);
  D.Info().Aspect = "16:9";
  D.Info().Volume = 150;
  ASSERT_TRUE(PickVideoCodec(D.Info(), "Low"));
  EXPECT_EQ(D.Info().VideoCodec, F.P.VideoCodecs[0].get());
  EXPECT_EQ(D.Info().VideoCodecId, "mpeg4");
  EXPECT_EQ(D.Info().FrameSize, "320x240");
  EXPECT_EQ(D.Info().VideoBitrate, "384K");
  EXPECT_EQ(D.Info().Aspect, "");  // the loader never fills a choice's aspect
  EXPECT_EQ(D.Info().Zoom, "letterbox");
  ASSERT_TRUE(PickAudioCodec(D.Info(), "Low"));
  EXPECT_EQ(D.Info().AudioBitrate, "64K");
  EXPECT_EQ(D.Info().Volume, 150);                // a codec pick leaves the volume alone
  EXPECT_FALSE(PickVideoCodec(D.Info(), "low"));  // names compare exactly
  EXPECT_EQ(D.Info().VideoCodecId, "mpeg4");

  TMediaInfo NoProfile;
  EXPECT_FALSE(PickAudioCodec(NoProfile, "Low"));
}

TEST(MediaItem, VolumeTexts) {
  EXPECT_EQ(VolumeFromText("150%"), 150);
  EXPECT_EQ(VolumeFromText("0%"), 0);
  EXPECT_EQ(VolumeFromText("%"), 100);
  EXPECT_EQ(VolumeFromText("loud"), 100);
}

TEST(MediaItem, LoadMediaFromARealProbe) {
  TTempFolder Dir;
  std::string Clip = MakeClip(Dir, "a.b.mkv", "64x48", 2);
  std::string Error;
  ASSERT_TRUE(LoadLibraries("", Error)) << Error;
  TFFDecoder Decoder;
  ASSERT_TRUE(Decoder.LoadFile(Clip, "")) << Decoder.LastErrorText();
  TMediaItemData D;
  D.LoadMedia(Decoder);
  EXPECT_EQ(D.Info().FileName, "a.b.mkv");
  EXPECT_EQ(ExtensionText(D.Info().FileName), "mkv");
  EXPECT_EQ(D.Info().SourceFrameSize, "64x48");
  EXPECT_EQ(D.Info().Duration, "00:00:02");
  EXPECT_EQ(D.Info().FormatName.substr(0, 1), " ");
  EXPECT_NE(D.Info().FormatName.find("matroska"), std::string::npos) << D.Info().FormatName;
}
