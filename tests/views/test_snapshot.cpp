// Snapshots: a JPEG at the picture's own size under 16 random letters, never replacing a file.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "ViewsFixture.h"
#include "views/UnitSnapshot.h"

namespace {

namespace fs = std::filesystem;

// Red grows with X and green with Y, while blue stays at 40, so a mirrored or blank picture can be
// told from the right one. The integer division keeps both ramps below 255.
TBitmap24 Gradient(int W, int H) {
  TBitmap24 Bmp;
  Bmp.SetSize(W, H);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      uint8_t* P = Bmp.Row(Y) + X * 3;
      P[0] = static_cast<uint8_t>(X * 255 / W);
      P[1] = static_cast<uint8_t>(Y * 255 / H);
      P[2] = 40;
    }
  return Bmp;
}

std::vector<std::string> FilesIn(const std::string& Folder) {
  std::vector<std::string> Names;
  for (const auto& E : fs::directory_iterator(Folder)) Names.push_back(E.path().filename());
  return Names;
}

std::string Content(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

TEST(SnapshotTest, WritesAJpegAtThePicturesOwnSize) {
  TTempFolder Dir;
  const TSnapshotResult R = SaveSnapshot(Gradient(1920, 1080), Dir.Path());
  ASSERT_TRUE(R.Written) << R.Error;
  const std::vector<std::string> Names = FilesIn(Dir.Path());
  ASSERT_EQ(Names.size(), 1u);
  EXPECT_TRUE(std::regex_match(Names[0], std::regex("[A-Za-z]{16}\\.jpg")));
  EXPECT_EQ(R.Path, Dir.File(Names[0]));
  QImage Back;
  // Naming the format makes Qt read the file as JPEG, so the .jpg name alone is not enough to
  // pass.
  ASSERT_TRUE(Back.load(QString::fromStdString(R.Path), "JPEG"));
  EXPECT_EQ(Back.size(), QSize(1920, 1080));
  // The picture itself, not a blank: the red ramp runs left to right.
  EXPECT_LT(qRed(Back.pixel(10, 540)), 40);
  // The source holds 1900 * 255 / 1920 = 252 here; the wide bound leaves room for JPEG loss.
  EXPECT_GT(qRed(Back.pixel(1900, 540)), 215);
  EXPECT_GT(qGreen(Back.pixel(960, 1070)), 215);
}

TEST(SnapshotTest, NeverReplacesAnExistingFile) {
  TTempFolder Dir;
  const std::string Taken(16, 'A');
  { std::ofstream(Dir.File(Taken + ".jpg")) << "keep me"; }
  // The first two draws hit the taken name and the third is free. A fourth draw would read past
  // the array.
  const std::string Names[] = {Taken, Taken, std::string(16, 'b')};
  int Drawn = 0;
  // The folder ends in a slash here, yet the resulting path must equal the one Dir.File builds.
  const TSnapshotResult R =
      SaveSnapshot(Gradient(64, 48), Dir.Path() + "/", [&] { return Names[Drawn++]; });
  ASSERT_TRUE(R.Written) << R.Error;
  EXPECT_EQ(Drawn, 3);
  EXPECT_EQ(R.Path, Dir.File(std::string(16, 'b') + ".jpg"));
  EXPECT_EQ(Content(Dir.File(Taken + ".jpg")), "keep me");
  // The kept file and the new one: failed tries may leave nothing behind.
  EXPECT_EQ(FilesIn(Dir.Path()).size(), 2u);
}

TEST(SnapshotTest, NoPictureWritesNothingAndIsNoError) {
  TTempFolder Dir;
  const TSnapshotResult R = SaveSnapshot(TBitmap24(), Dir.Path());
  // Written false with an empty Error means there was nothing to save; a real failure fills Error.
  EXPECT_FALSE(R.Written);
  EXPECT_TRUE(R.Error.empty());
  EXPECT_TRUE(FilesIn(Dir.Path()).empty());
}

TEST(SnapshotTest, UnwritableFolderGivesTheReason) {
  TTempFolder Dir;
  const std::string Missing = Dir.File("gone");
  const TSnapshotResult R = SaveSnapshot(Gradient(64, 48), Missing);
  EXPECT_FALSE(R.Written);
  EXPECT_NE(R.Error.find(Missing), std::string::npos) << R.Error;
  // The save may not create the folder it was given.
  EXPECT_FALSE(fs::exists(Missing));
}

}  // namespace
