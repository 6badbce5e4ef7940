// The kept list: an item's profile, codec picks, setting texts and effects (the watermark's font
// included) survive the trip through the file; documents that are empty, cut off, random, from a
// newer program or wrong in one value are refused with their reason; a profile is found again
// after the catalogue changed around it, and a gone one is not mistaken for another.

#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>
#include <random>

#include "catalogue/CodecSettings.h"
#include "conversion/MediaItemData.h"
#include "conversion/SavedList.h"

namespace {

std::unique_ptr<TProfile> MakeProfile(const std::string& Id, const std::string& Name) {
  auto P = std::make_unique<TProfile>();
  P->UniqueId = Id;
  P->FullName = Name;
  P->DefaultExt = "mp4";
  for (const char* Codec : {"H264 normal", "H264 fast"}) {
    auto V = std::make_unique<TVideoCodc>();
    V->Name = Codec;
    V->Codec = "libx264";
    V->Size = "320x240";
    V->Bitrate = "768K";
    P->VideoCodecs.push_back(std::move(V));
  }
  auto A = std::make_unique<TAudioCodc>();
  A->Name = "AAC";
  A->Codec = "aac";
  A->Bitrate = "128K";
  P->AudioCodecs.push_back(std::move(A));
  P->DefaultVideoCodec = "H264 normal";
  P->DefaultAudioCodec = "AAC";
  return P;
}

// A catalogue "apple" with the profiles of Ids in that order.
std::unique_ptr<TGeneral> Catalogue(const std::vector<std::string>& Ids) {
  auto G = std::make_unique<TGeneral>();
  auto Adp = std::make_unique<TProfileAdp>();
  Adp->Name = "apple";
  for (const std::string& Id : Ids) Adp->Profiles.push_back(MakeProfile(Id, "Profile " + Id));
  G->AddCatalog("apple", std::move(Adp));
  return G;
}

// An item the way a user leaves it: a profile, the second video choice, own setting texts, and
// all three effects.
void FillItem(TMediaInfo& Item, const TProfile* P) {
  Item.FilePath = "/videos/家庭 clip.avi";
  ApplyProfileToMediaInfo(Item, P);
  ASSERT_TRUE(PickVideoCodec(Item, "H264 fast"));
  Item.FrameSize = "176x144";
  Item.VideoBitrate = "512K";
  Item.OutputExt = "m4v";
  Item.Volume = 150;
  Item.AlwaysEncode = true;
  Item.AudioTrack = 1;  // the source's second sound track
  Item.SubtitleChoice = {{0, 2}, 1};
  Item.Tags.Title = "夏天 \"live\"";
  Item.Tags.Year = "1999";
  Item.DurationEft = std::make_unique<TDurationEft>(TDurationEft{true, 1500000, 15, 2500000, 40});
  Item.CropEft = std::make_unique<TCropEft>(TCropEft{true, 10.5, 0, 12.25, 3});
  auto W = std::make_unique<TWarterMarkEft>();
  W->Applied = true;
  W->Text = "Mevrano 水印";
  W->LeftPercent = 5;
  W->TopPercent = 90;
  W->FontName = "WenQuanYi Micro Hei";
  W->FontSize = 18;
  W->FontColor = 0x0000FF;
  W->FontStyle = {TFontStyle::Bold, TFontStyle::Italic};
  Item.WaterMarkEft = std::move(W);
}

QByteArray SavedJson(const TGeneral& G) {
  TMediaInfo Item;
  FillItem(Item, G.Catalogs[0].Catalog->Profiles[1].get());
  TSavedList List;
  List.Items.push_back(SnapshotItem(Item, TProfileKeys(&G)));
  return SavedListToJson(List);
}

}  // namespace

TEST(SavedList, AnItemComesBackAsItWasLeft) {
  const auto G = Catalogue({"p0", "p1"});
  const TProfile* P = G->Catalogs[0].Catalog->Profiles[1].get();
  TMediaInfo Before;
  FillItem(Before, P);
  TSavedList List;
  List.Items.push_back(SnapshotItem(Before, TProfileKeys(G.get())));
  List.Items.back().State = TSavedState::Finished;
  List.Items.back().OutputFile = "/out/家庭 clip_(new)_ABCD.m4v";

  TSavedList Read;
  ASSERT_EQ(SavedListFromJson(SavedListToJson(List), Read), TSavedListError::None);
  ASSERT_EQ(Read.Items.size(), 1u);
  const TSavedItem& Saved = Read.Items[0];
  EXPECT_FALSE(Read.Closed);
  EXPECT_EQ(Saved.FilePath, Before.FilePath);
  EXPECT_EQ(Saved.State, TSavedState::Finished);
  EXPECT_EQ(Saved.OutputFile, "/out/家庭 clip_(new)_ABCD.m4v");

  // Restored as the window does it: the profile first, then the rest.
  TMediaInfo After;
  After.FilePath = Saved.FilePath;
  ASSERT_TRUE(Saved.Profile);
  ApplyProfileToMediaInfo(After, TProfileKeys(G.get()).Find(*Saved.Profile));
  ApplySavedSettings(Saved, After);
  EXPECT_EQ(After.Profile, P);
  ASSERT_TRUE(After.VideoCodec);
  EXPECT_EQ(After.VideoCodec->Name, "H264 fast");
  for (const TSavedSetting& S : SavedSettings())
    EXPECT_EQ(After.*S.Field, Before.*S.Field) << S.Key;
  EXPECT_EQ(After.Volume, 150);
  EXPECT_TRUE(After.AlwaysEncode);
  EXPECT_EQ(After.AudioTrack, 1);
  EXPECT_EQ(After.SubtitleChoice.Kept, (std::vector<int>{0, 2}));
  EXPECT_EQ(After.SubtitleChoice.Burnt, 1);
  EXPECT_EQ(After.Tags.Title, "夏天 \"live\"");
  EXPECT_EQ(After.Tags.Year, "1999");
  EXPECT_TRUE(After.Tags.Artist.empty()) << "a tag left empty stays empty";
  ASSERT_TRUE(After.DurationEft && After.CropEft && After.WaterMarkEft);
  EXPECT_TRUE(After.DurationEft->Applied);
  EXPECT_EQ(After.DurationEft->StartTime, 1500000);
  EXPECT_EQ(After.DurationEft->DurationTime, 2500000);
  EXPECT_EQ(After.DurationEft->EndMark, 40);
  EXPECT_DOUBLE_EQ(After.CropEft->LeftPercent, 10.5);
  EXPECT_DOUBLE_EQ(After.CropEft->RightPercent, 12.25);
  const TWarterMarkEft& W = *After.WaterMarkEft;
  EXPECT_EQ(W.Text, "Mevrano 水印");
  EXPECT_EQ(W.FontName, "WenQuanYi Micro Hei");
  EXPECT_EQ(W.FontSize, 18);
  EXPECT_EQ(W.FontColor, 0x0000FFu);
  EXPECT_EQ(W.FontStyle, (TFontStyles{TFontStyle::Bold, TFontStyle::Italic}));
  EXPECT_DOUBLE_EQ(W.TopPercent, 90);
}

TEST(SavedList, AnItemWithoutEffectsOrProfileStaysWithout) {
  TMediaInfo Before;
  Before.FilePath = "/videos/a.avi";
  TSavedList List;
  List.Items.push_back(SnapshotItem(Before, TProfileKeys(nullptr)));
  TSavedList Read;
  ASSERT_EQ(SavedListFromJson(SavedListToJson(List), Read), TSavedListError::None);
  const TSavedItem& Saved = Read.Items.at(0);
  EXPECT_FALSE(Saved.Profile);
  // A restored row that had no records before gets none (an empty record would mark the row).
  TMediaInfo After;
  After.DurationEft = std::make_unique<TDurationEft>();
  After.AudioTrack = 1;  // what probing the file chose
  // A list saved without tags (by an older program) leaves the ones read from the source.
  TSavedItem Untagged = Saved;
  Untagged.Tags.clear();
  After.Tags.Title = "from the source";
  ApplySavedSettings(Untagged, After);
  EXPECT_EQ(After.Tags.Title, "from the source");
  ApplySavedSettings(Saved, After);
  EXPECT_FALSE(After.DurationEft || After.CropEft || After.WaterMarkEft);
  EXPECT_EQ(After.AudioTrack, 1);
}

TEST(SavedList, AProfileIsFoundByItsIdWhenTheCatalogueChanged) {
  const auto Before = Catalogue({"p0", "p1", "p2"});
  const TProfileKey Key =
      *TProfileKeys(Before.get()).KeyOf(Before->Catalogs[0].Catalog->Profiles[2].get());
  EXPECT_EQ(Key, (TProfileKey{"apple", 2, "p2"}));

  // p2 moved to the front: found by its id, not by the old position (now p1).
  const auto Moved = Catalogue({"p2", "p0", "p1"});
  const TProfile* Found = TProfileKeys(Moved.get()).Find(Key);
  ASSERT_TRUE(Found);
  EXPECT_EQ(Found->UniqueId, "p2");
  // Gone: no other profile stands in for it.
  const auto Gone = Catalogue({"p0", "p1", "p3"});
  EXPECT_EQ(TProfileKeys(Gone.get()).Find(Key), nullptr);
}

TEST(SavedList, DocumentsThatCannotBeReadSayWhy) {
  const auto G = Catalogue({"p0", "p1"});
  const QByteArray Good = SavedJson(*G);
  QByteArray Random(4096, '\0');
  std::mt19937 Gen(7);
  for (char& C : Random) C = static_cast<char>(Gen());
  QByteArray Future = Good;
  Future.replace("\"version\": 1", "\"version\": 2");
  ASSERT_NE(Future, Good);
  auto Edited = [&](const char* From, const char* To) {
    QByteArray B = Good;
    B.replace(From, To);
    EXPECT_NE(B, Good) << From;
    return B;
  };
  const struct {
    const char* Name;
    QByteArray Bytes;
    TSavedListError Error;
  } Cases[] = {
      {"empty", QByteArray(), TSavedListError::Empty},
      {"only blanks", "  \n\t", TSavedListError::Empty},
      {"cut off", Good.left(Good.size() / 2), TSavedListError::NotJson},
      {"cut off by one byte", Good.left(Good.trimmed().size() - 1), TSavedListError::NotJson},
      {"random bytes", Random, TSavedListError::NotJson},
      {"newer version", Future, TSavedListError::FutureVersion},
      {"another document", "[1, 2, 3]", TSavedListError::NotAList},
      {"another program's", Edited("mevrano-list", "other-list"), TSavedListError::NotAList},
      {"a text for a number", Edited("\"volume\": 150", "\"volume\": \"loud\""),
       TSavedListError::BadItem},
      {"a crop beyond the picture", Edited("\"left\": 10.5", "\"left\": 250"),
       TSavedListError::BadItem},
      {"a sound track counted from 0", Edited("\"audioTrack\": 2", "\"audioTrack\": 0"),
       TSavedListError::BadItem},
      {"a subtitle track counted from 0", Edited("\"burnSubtitle\": 2", "\"burnSubtitle\": 0"),
       TSavedListError::BadItem},
      {"a subtitle list that is no list", Edited("\"subtitles\": [", "\"subtitles\": 1, \"x\": ["),
       TSavedListError::BadItem},
      {"an unknown font style", Edited("\"italic\"", "\"wavy\""), TSavedListError::BadItem},
      {"a tag that is no text", Edited("\"year\": \"1999\"", "\"year\": 1999"),
       TSavedListError::BadItem},
      {"no file", Edited("\"file\":", "\"fiIe\":"), TSavedListError::BadItem},
  };
  TSavedList Read;
  ASSERT_EQ(SavedListFromJson(Good, Read), TSavedListError::None);
  for (const auto& C : Cases) {
    TSavedList List;
    List.Items.emplace_back();  // must be emptied by a refusal
    EXPECT_EQ(SavedListFromJson(C.Bytes, List), C.Error) << C.Name;
    EXPECT_TRUE(List.Items.empty()) << C.Name;
  }
}
