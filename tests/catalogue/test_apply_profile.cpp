// Applying a profile to a media item: which values the item copies and which it keeps.

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/CodecSettings.h"
#include "catalogue/EntyMediaInfo.h"
#include "catalogue/UnitPfDataService.h"
#include "catalogue/support_catalogue.h"

namespace {

// Makes a video choice whose bitrate is built from its name, so a copied "Second-rate" tells which
// choice it came from. Two choices of the same name share that bitrate, and only codec and size
// tell them apart. Aspect is left unset on purpose of the checks that expect it empty.
std::unique_ptr<TVideoCodc> Video(const char* Name, const char* Codec, const char* Size) {
  auto V = std::make_unique<TVideoCodc>();
  V->Name = Name;
  V->Codec = Codec;
  V->Size = Size;
  V->Bitrate = std::string(Name) + "-rate";
  V->FrameRate = "25";
  V->DefaultZoom = "fit";
  return V;
}

std::unique_ptr<TAudioCodc> Audio(const char* Name, const char* Codec) {
  auto A = std::make_unique<TAudioCodc>();
  A->Name = Name;
  A->Codec = Codec;
  A->Bitrate = "128K";
  A->SampleRate = "44100";
  A->Channels = "2";
  return A;
}

// Holds two profiles for the tests to apply in turn. In FProfile both defaults name a choice and
// there is metadata; in FOther only the audio default finds its choice and there is no metadata,
// so applying it second shows what an item keeps from the first.
class ApplyProfile : public testing::Test {
 protected:
  void SetUp() override {
    FProfile.DefaultExt = "mp4";
    FProfile.DefaultVideoCodec = "Second";
    FProfile.DefaultAudioCodec = "AAC";
    FProfile.VideoCodecs.push_back(Video("First", "mpeg4", "320x240"));
    FProfile.VideoCodecs.push_back(Video("Second", "libx264", "640x480"));
    FProfile.VideoCodecs.push_back(Video("Second", "other", "1x1"));  // only the first match
    FProfile.AudioCodecs.push_back(Audio("AAC", "aac"));
    FProfile.Metadata = std::make_unique<TMetadata>();

    FOther.DefaultExt = "avi";
    FOther.DefaultVideoCodec = "second";  // names no choice: the comparison is exact
    FOther.DefaultAudioCodec = "MP3";
    FOther.VideoCodecs.push_back(Video("Second", "xvid", "176x144"));
    FOther.AudioCodecs.push_back(Audio("MP3", "libmp3lame"));
  }
  // Items point at these profiles and at the choices and metadata inside them, so the profiles
  // have to outlive each item they are applied to.
  TProfile FProfile;
  TProfile FOther;
};

TEST_F(ApplyProfile, CopiesTheDefaultChoicesValues) {
  TMediaInfo Item;
  ApplyProfileToMediaInfo(Item, &FProfile);
  EXPECT_EQ(Item.Profile, &FProfile);
  // The default "Second" skips index 0 and stops at index 1; had the search gone on to index 2,
  // the codec would be "other" and the size 1x1.
  EXPECT_EQ(Item.VideoCodec, FProfile.VideoCodecs[1].get());
  EXPECT_EQ(Item.VideoCodecId, "libx264");
  EXPECT_EQ(Item.FrameSize, "640x480");
  EXPECT_EQ(Item.VideoBitrate, "Second-rate");
  EXPECT_EQ(Item.FrameRate, "25");
  EXPECT_EQ(Item.Zoom, "fit");  // the codec file's zoom mode
  EXPECT_EQ(Item.Aspect, "");   // the choice's own aspect, never filled
  EXPECT_EQ(Item.AudioCodec, FProfile.AudioCodecs[0].get());
  EXPECT_EQ(Item.AudioCodecId, "aac");
  EXPECT_EQ(Item.AudioBitrate, "128K");
  EXPECT_EQ(Item.SampleRate, "44100");
  EXPECT_EQ(Item.Channels, "2");
  EXPECT_EQ(Item.Volume, 100);
  EXPECT_EQ(Item.OutputExt, "mp4");
  EXPECT_EQ(Item.Metadata, FProfile.Metadata.get());
}

// Video and audio are looked up separately, so a miss in one kind doesn't hold back the other, nor
// the profile pointer and the extension.
TEST_F(ApplyProfile, WithoutAMatchingChoiceTheKindKeepsItsValues) {
  TMediaInfo Fresh;
  ApplyProfileToMediaInfo(Fresh, &FOther);
  EXPECT_EQ(Fresh.Profile, &FOther);
  EXPECT_EQ(Fresh.VideoCodec, nullptr);
  EXPECT_EQ(Fresh.VideoCodecId, "");
  EXPECT_EQ(Fresh.FrameSize, "");
  EXPECT_EQ(Fresh.Zoom, "");
  EXPECT_EQ(Fresh.AudioCodecId, "libmp3lame");  // the audio kind matched
  EXPECT_EQ(Fresh.OutputExt, "avi");
  EXPECT_EQ(Fresh.Metadata, nullptr);

  // The used item ends up mixed: Profile and audio come from FOther, while the video pointer and
  // its values still belong to FProfile. Volume goes from 50 back to 100 because the audio choice
  // matched.
  TMediaInfo Used;
  ApplyProfileToMediaInfo(Used, &FProfile);
  Used.Volume = 50;
  ApplyProfileToMediaInfo(Used, &FOther);
  EXPECT_EQ(Used.Profile, &FOther);
  EXPECT_EQ(Used.VideoCodec, FProfile.VideoCodecs[1].get());
  EXPECT_EQ(Used.VideoCodecId, "libx264");
  EXPECT_EQ(Used.FrameSize, "640x480");
  EXPECT_EQ(Used.AudioCodec, FOther.AudioCodecs[0].get());
  EXPECT_EQ(Used.Volume, 100);
  EXPECT_EQ(Used.Metadata, nullptr);  // the new profile has none

  // A profile with no audio choice leaves the volume alone.
  TProfile Silent;
  // The default names a choice but the list is empty, so the lookup finds nothing: volume stays at
  // 70 and the codec id is still the one from FOther.
  Silent.DefaultAudioCodec = "AAC";
  Used.Volume = 70;
  ApplyProfileToMediaInfo(Used, &Silent);
  EXPECT_EQ(Used.Volume, 70);
  EXPECT_EQ(Used.AudioCodecId, "libmp3lame");
}

// Choices and metadata are shared by pointer, while settings such as the frame size are copied as
// values. Editing one item must therefore reach neither a second item nor the profile.
TEST_F(ApplyProfile, ItemsShareCatalogueObjectsButNotTheirCopies) {
  TMediaInfo A, B;
  ApplyProfileToMediaInfo(A, &FProfile);
  ApplyProfileToMediaInfo(B, &FProfile);
  EXPECT_EQ(A.Metadata, B.Metadata);
  EXPECT_EQ(A.VideoCodec, B.VideoCodec);
  EXPECT_EQ(A.AudioCodec, B.AudioCodec);
  A.FrameSize = "1280x720";
  EXPECT_EQ(B.FrameSize, "640x480");
  EXPECT_EQ(FProfile.VideoCodecs[1]->Size, "640x480");
}

TEST_F(ApplyProfile, KeepsSourceFactsStartTimeAndEffects) {
  TMediaInfo Item;
  Item.FileName = "clip.avi";
  Item.SourceFrameSize = "64x48";
  Item.StartTime = "00:00:05";
  Item.Duration = "00:01:00";
  Item.Converting = true;
  Item.DurationEft = std::make_unique<TDurationEft>();
  Item.DurationEft->Applied = true;
  Item.DurationEft->StartTime = 5000000;
  Item.CropEft = std::make_unique<TCropEft>();
  Item.CropEft->LeftPercent = 10;
  Item.WaterMarkEft = std::make_unique<TWarterMarkEft>();
  Item.WaterMarkEft->Text = "mark";
  Item.WaterMarkEft->FontStyle = {TFontStyle::Bold, TFontStyle::StrikeOut};
  // Keeping the address lets the later check prove that the trim object itself survived, not
  // merely that an equal one took its place.
  const TDurationEft* Trim = Item.DurationEft.get();

  ApplyProfileToMediaInfo(Item, &FProfile);
  ApplyProfileToMediaInfo(Item, nullptr);  // no profile: nothing changes
  EXPECT_EQ(Item.Profile, &FProfile);
  EXPECT_EQ(Item.FileName, "clip.avi");
  EXPECT_EQ(Item.SourceFrameSize, "64x48");
  EXPECT_EQ(Item.StartTime, "00:00:05");
  EXPECT_EQ(Item.Duration, "00:01:00");
  EXPECT_TRUE(Item.Converting);
  ASSERT_EQ(Item.DurationEft.get(), Trim);
  EXPECT_EQ(Item.DurationEft->StartTime, 5000000);
  EXPECT_EQ(Item.CropEft->LeftPercent, 10);
  EXPECT_EQ(Item.WaterMarkEft->Text, "mark");
  EXPECT_TRUE(Item.WaterMarkEft->FontStyle.Contains(TFontStyle::StrikeOut));
  EXPECT_FALSE(Item.WaterMarkEft->FontStyle.Contains(TFontStyle::Italic));
}

// Runs the same step on a profile read from files instead of one built by hand, so the values
// checked come through the loader.
TEST(ApplyLoadedProfile, AspectStaysEmptyWhileZoomHoldsTheCodecFilesMode) {
  TTempFolder Dir;
  TCatalogueFiles::Basic().WriteTo(Dir);
  TPfDataService S(Dir.Path());
  ASSERT_TRUE(S.LoadCatalogue("Profile/", "general.xml")) << S.LastErrorText();
  // P points into the catalogue that S holds, so S has to stay alive while P and the item are in
  // use.
  const TProfile* P = S.General->Catalogs.at(0).Catalog->Profiles.at(0).get();
  TMediaInfo Item;
  ApplyProfileToMediaInfo(Item, P);
  EXPECT_EQ(Item.Aspect, "");
  EXPECT_EQ(Item.Zoom, "fit");
  EXPECT_EQ(Item.FrameSize, "320x240");  // the codec file's size, as the entry has none
  EXPECT_EQ(Item.VideoBitrate, "768K");
  EXPECT_EQ(Item.Channels, "2");
  EXPECT_EQ(Item.OutputExt, "mp4");
}

}  // namespace
