// The profile pictures tell what a profile makes, checked against what each shipped profile
// really produces; a row shows the neutral picture until it has a profile, and an audio file's
// row shows the audio picture instead of an empty box.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <map>
#include <set>
#include <string>

#include "ViewsFixture.h"
#include "catalogue/EntyGeneral.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/UnitProfilePictures.h"
#include "views/UnitResources.h"

namespace {

using K = TProfilePicture;

QString ResourcePathOf(const std::string& Name) {
  return ResourcePath(QString::fromStdString(Name));
}

const TVideoCodc* DefaultVideo(const TProfile& P) {
  for (const auto& C : P.VideoCodecs)
    if (C->Name == P.DefaultVideoCodec) return C.get();
  return nullptr;
}

// Every shipped profile, each once (a profile listed by two catalogues is the same file).
std::vector<const TProfile*> ShippedProfiles(TPfDataAdapter& Hub) {
  std::set<std::string> Seen;
  std::vector<const TProfile*> All;
  for (const auto& Line : Hub.DataService->General->Catalogs)
    for (const auto& P : Line.Catalog->Profiles)
      if (Seen.insert(P->UniqueId + "/" + P->FullName).second) All.push_back(P.get());
  return All;
}

TEST(ProfilePictures, EachShippedProfilesPictureMatchesWhatItMakes) {
  THubFixture Fixture;
  ASSERT_TRUE(Fixture.Hub().Loaded) << Fixture.Hub().LoadErrorText;
  std::map<K, int> Seen;
  for (const TProfile* P : ShippedProfiles(Fixture.Hub())) {
    SCOPED_TRACE(P->FullName);
    const K Kind = PictureOfProfile(*P);
    ++Seen[Kind];
    const TVideoCodc* Video = DefaultVideo(*P);
    // Pictures of sound alone go with profiles without pictures, and only with them.
    const bool SoundOnly = Kind == K::Music || Kind == K::Audio;
    EXPECT_EQ(SoundOnly, Video == nullptr);
    // The disc only for the disc formats.
    const bool DiscFormat =
        P->DefaultExt == "vcd" || P->DefaultExt == "svcd" || P->DefaultExt == "dvd";
    EXPECT_EQ(Kind == K::Disc, DiscFormat) << P->DefaultExt;
    // A phone picture says HEVC exactly when the phone profile encodes with x265.
    if (Kind == K::Phone || Kind == K::PhoneHevc)
      EXPECT_EQ(Kind == K::PhoneHevc, Video && Video->Codec == "libx265") << Video->Codec;
    if (Kind == K::Mobile) EXPECT_EQ(P->DefaultExt.substr(0, 2), "3g");
    EXPECT_TRUE(QFile::exists(RowProfilePicturePath(P)));
    EXPECT_TRUE(QFile::exists(ListProfilePicturePath(*P)));
  }
  // The shipped catalogue shows every kind of picture.
  EXPECT_EQ(Seen.size(), 9u);
}

TEST(ProfilePictures, EveryKindHasAPictureOfItsOwn) {
  THubFixture Fixture;
  std::set<QByteArray> Distinct;
  for (K Kind : {K::Phone, K::PhoneHevc, K::Mobile, K::Music, K::Video, K::HdVideo, K::Audio,
                 K::Disc, K::Web}) {
    QFile File(ResourcePathOf(PictureStem(Kind) + ".png"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly)) << PictureStem(Kind);
    Distinct.insert(File.readAll());
    EXPECT_FALSE(QImage(ResourcePathOf(PictureStem(Kind) + ".jpg")).isNull());
  }
  EXPECT_EQ(Distinct.size(), 9u);
}

TEST(ProfilePictures, UnknownCataloguesGoByWhetherTheProfileMakesPictures) {
  TProfile Sound;
  Sound.Catalog = "podcasts";
  EXPECT_EQ(PictureOfProfile(Sound), K::Audio);
  TProfile Film;
  Film.Catalog = "archive";
  Film.VideoCodecs.push_back(std::make_unique<TVideoCodc>());
  EXPECT_EQ(PictureOfProfile(Film), K::Video);
}

bool SamePicture(const QPixmap& Shown, const QString& File) {
  return !Shown.isNull() && Shown.toImage() == QPixmap(File).toImage();
}

class ProfilePictureRows : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeClip(Media.File("clip.mp4"), 64, 48));
    ASSERT_TRUE(MakeAudio(Media.File("tone.wav")));
    List = std::make_unique<TVideoListFrm>(nullptr);
    List->resize(730, 400);
  }
  void TearDown() override { List.reset(); }
  TTempFolder Media;
  THubFixture Hub;
  std::unique_ptr<TVideoListFrm> List;
};

TEST_F(ProfilePictureRows, NeutralUntilAProfileThenTheProfilesPicture) {
  List->AddFiles(std::vector<std::string>{Media.File("clip.mp4")});
  TVidoeItemFrm* Row = List->RowAt(0);
  EXPECT_TRUE(SamePicture(Row->imgProfile->pixmap(), RowProfilePicturePath(nullptr)));
  const TProfileList* Discs = Hub.Hub().FindCatalogProfiles("disc");
  ASSERT_TRUE(Discs && !Discs->empty());
  Row->ApplyProfile(Discs->front().get());
  EXPECT_TRUE(SamePicture(Row->imgProfile->pixmap(), ResourcePathOf("profile_disc.png")));
}

TEST_F(ProfilePictureRows, AnAudioFilesRowShowsTheAudioPicture) {
  List->AddFiles(std::vector<std::string>{Media.File("tone.wav"), Media.File("clip.mp4")});
  ASSERT_EQ(List->RowCount(), 2);
  for (int I = 0; I < 2; ++I) {
    TVidoeItemFrm* Row = List->RowAt(I);
    const bool Audio = Row->Info().FileName == "tone.wav";
    EXPECT_EQ(SamePicture(Row->imgSlit->pixmap(), AudioThumbnailPath()), Audio)
        << Row->Info().FileName;
    EXPECT_FALSE(Row->imgSlit->pixmap().isNull());
  }
}

}  // namespace
