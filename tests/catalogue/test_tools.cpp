// The shared tools: time and size texts, value extraction, random names, folder picking and
// the media file search.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "catalogue/UnitTools.h"
#include "catalogue/support_catalogue.h"

namespace {

namespace fs = std::filesystem;

// The main window's open filter: the text the media search is given.
const char* const OpenFilter =
    "Video/Audio/Picture Files|*.3GP;*.ASF;*.AVI;*.AVM;*.AVS;*.DAT;*.FLV;*.MKV;*.MOV;*.MP4;*.MPEG;"
    "*.MPG;*.NSV;*.OGM;*.RM;*.RMVB;*.TP;*.TS;*.VOB;*.WMV;*.MTS;*.M2TS;*.AAC;*.AC3;*.APE;*.DTS;"
    "*.FLAC;*.M4A;*.MKA;*.MP2;*.MP3;*.MPA;*.MPC;*.OFR;*.OGG;*.RA;*.TTA;*.WAV;*.WMA;*.BMP;*.GIF;"
    "*.JPEG;*.JPG;*.PNG;|Video Files|*.3GP;*.ASF;*.AVI;*.AVM;*.AVS;*.DAT;*.FLV;*.MKV;*.MOV;*.MP4;"
    "*.MPEG;*.MPG;*.NSV;*.OGM;*.RM;*.RMVB;*.TP;*.TS;*.VOB;*.WMV;*.MTS;*.M2TS;|Audio Files|*.AAC;"
    "*.AC3;*.APE;*.DTS;*.FLAC;*.M4A;*.MKA;*.MP2;*.MP3;*.MPA;*.MPC;*.OFR;*.OGG;*.RA;*.TTA;*.WAV;"
    "*.WMA;|Picture Files|*.BMP;*.GIF;*.JPEG;*.JPG;*.PNG;|All Files|*.*";

struct TTimeCase {
  std::int64_t Microseconds;
  const char* Text;
};

TEST(Tools, TimeText) {
  const TTimeCase Cases[] = {
      {0, "00:00:00.000"},
      {3723004000, "01:02:03.004"},
      {360000000000, "100:00:00.000"},  // hours are not wrapped
      {-1, "00:00:00.000"},             // the prober's "unknown"
      {999, "00:00:00.000"},            // below a millisecond
      {1000, "00:00:00.001"},
      {59999999, "00:00:59.999"},
      {86400000000, "24:00:00.000"},
  };
  TPFTools T;
  for (const TTimeCase& C : Cases) EXPECT_EQ(T.TimeText(C.Microseconds), C.Text) << C.Microseconds;
}

struct TSizeCase {
  std::int64_t Bytes;
  const char* Text;
};

TEST(Tools, SizeText) {
  const std::int64_t TB = std::int64_t{1} << 40;
  const TSizeCase Cases[] = {
      {-5, ""},
      {0, ""},
      {1023, ""},
      {1024, "1.00KB"},
      {1536, "1.50KB"},
      {1048575, "1024.00KB"},  // rounded to two decimals, unit kept
      {1048576, "1.00MB"},
      {std::int64_t{1} << 30, "1.00GB"},
      {TB, "1024.00GB"},  // the terabyte threshold is strictly above 2^40
      {TB + TB / 2, "1.50TB"},
      {TB * 2048, "2048.00TB"},
  };
  TPFTools T;
  for (const TSizeCase& C : Cases) EXPECT_EQ(T.SizeText(C.Bytes), C.Text) << C.Bytes;
}

struct TExtractCase {
  const char* Text;
  const char* Marker;
  const char* Terminator;
  const char* Value;
};

TEST(Tools, ExtractValue) {
  const char* const Info =
      "Format Name: avi\r\nFile Size: 1234\r\n"
      "  Stream #0:0: Video: h264, yuv420p, 64x48, 25 fps\r\n";
  const TExtractCase Cases[] = {
      {Info, "Format Name:", "\r\n", " avi"},  // the blank after the marker is kept
      {Info, "File Size:", "\r\n", " 1234"},
      {Info, ": Video: ", "\r\n", "h264, yuv420p, 64x48, 25 fps"},
      // Without the marker the value starts at the position equal to the marker's length.
      {"abcdef\r\n", "xyz", "\r\n", "cdef"},
      {"abcdef", "xyz", "\r\n", ""},  // no terminator: empty
      {"key:", "key:", "\r\n", ""},   // nothing after the marker
      {"key:\r\nx", "key:", "\r\n", ""},
      {"a: 1\r\na: 2\r\n", "a:", "\r\n", " 1"},  // the first marker counts
  };
  TPFTools T;
  for (const TExtractCase& C : Cases)
    EXPECT_EQ(T.ExtractValue(C.Text, C.Marker, C.Terminator), C.Value)
        << "marker [" << C.Marker << "] in [" << C.Text << "]";
}

TEST(Tools, RandomNamesAreLettersOfTheAlphabetAndAppended) {
  TPFTools T;
  const std::string Alphabet = TPFTools::Alphabet;
  ASSERT_EQ(Alphabet.size(), 52u);
  std::string Name = "snap_";
  T.RandomName16(Name);
  ASSERT_EQ(Name.size(), 5u + 16u);
  EXPECT_EQ(Name.substr(0, 5), "snap_");
  std::string Four;
  T.RandomName4(Four);
  EXPECT_EQ(Four.size(), 4u);

  std::set<char> Seen;
  std::set<std::string> Names;
  for (int I = 0; I < 1000; ++I) {
    std::string N;
    T.RandomName16(N);
    for (char C : N) {
      ASSERT_NE(Alphabet.find(C), std::string::npos) << N;
      Seen.insert(C);
    }
    Names.insert(N);
  }
  // Every letter, upper and lower case, turns up in 16000 draws; names do not repeat.
  EXPECT_EQ(Seen.size(), 52u);
  EXPECT_EQ(Names.size(), 1000u);
}

TEST(Tools, BrowseFolderAsksTheInstalledPicker) {
  TPFTools T;
  std::string Folder = "stale";
  TPFTools::SetFolderPicker(nullptr);
  EXPECT_FALSE(T.BrowseFolder(nullptr, "Pick", "/", Folder));
  EXPECT_EQ(Folder, "");

  int Owner = 0;
  std::string SeenTitle, SeenRoot;
  void* SeenOwner = nullptr;
  TPFTools::SetFolderPicker(
      [&](void* O, const std::string& Title, const std::string& Root, std::string& Chosen) {
        SeenOwner = O;
        SeenTitle = Title;
        SeenRoot = Root;
        Chosen = "/media/clips";
        return true;
      });
  EXPECT_TRUE(T.BrowseFolder(&Owner, "选择文件夹", " ", Folder));
  EXPECT_EQ(Folder, "/media/clips");
  EXPECT_EQ(SeenOwner, &Owner);
  EXPECT_EQ(SeenTitle, "选择文件夹");
  EXPECT_EQ(SeenRoot, " ");

  // A cancelled picker leaves the folder empty, whatever it wrote.
  TPFTools::SetFolderPicker([](void*, const std::string&, const std::string&, std::string& C) {
    C = "/half/typed";
    return false;
  });
  Folder = "stale";
  EXPECT_FALSE(T.BrowseFolder(nullptr, "Pick", "/", Folder));
  EXPECT_EQ(Folder, "");
  TPFTools::SetFolderPicker(nullptr);
}

class FindMediaFiles : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* Name :
         {"a.mp4", "b.Mp3", "notes.txt", "noext", "sub/clip.mp", "sub/deeper/x.avi",
          "sub/deeper/y.JPG", "folder.mp4/inner.wav", "z.last"})
      FDir.Write(Name, "x");
  }
  std::string Root() const { return FDir.Path() + "/"; }
  TTempFolder FDir;
};

TEST_F(FindMediaFiles, TakesFilesWhoseExtensionOccursInTheFilter) {
  TPFTools T;
  // Blanks around the folder text are removed and a "/" is added.
  std::vector<std::string> Found = T.FindMediaFiles("  " + FDir.Path() + " ", OpenFilter);
  // ".MP" occurs inside ".MP4", so clip.mp is taken; ".TXT" and ".LAST" do not occur; a file
  // without an extension never is; a folder named like a media file is searched, not taken.
  // Each folder is taken in name order, and a sub-folder's files come where it comes.
  const std::vector<std::string> Expected = {
      Root() + "a.mp4",
      Root() + "b.Mp3",
      Root() + "folder.mp4/inner.wav",
      Root() + "sub/clip.mp",
      Root() + "sub/deeper/x.avi",
      Root() + "sub/deeper/y.JPG",
  };
  EXPECT_EQ(Found, Expected);
}

// Episodes and camera clips come in the order a file manager shows them.
TEST(FindMediaFilesOrder, NamesInFileManagerOrder) {
  TTempFolder Dir;
  for (const char* Name : {"clip10.mp4", "Clip2.mp4", "clip1.mp4", "b.mp4", "A.mp4", "clip02b.mp4",
                           "clip002.mp4", "a.mp4", "x9y10.mp4", "x9y9.mp4"})
    Dir.Write(Name, "x");
  const std::vector<std::string> Found = TPFTools().FindMediaFiles(Dir.Path(), OpenFilter);
  std::vector<std::string> Names;
  for (const std::string& F : Found) Names.push_back(fs::path(F).filename().string());
  // Names equal but for case and leading zeros keep their byte order.
  const std::vector<std::string> Expected = {"A.mp4",       "a.mp4",      "b.mp4",    "clip1.mp4",
                                             "Clip2.mp4",   "clip002.mp4", "clip02b.mp4",
                                             "clip10.mp4",  "x9y9.mp4",   "x9y10.mp4"};
  EXPECT_EQ(Names, Expected);
}

TEST_F(FindMediaFiles, MissingOrEmptyFolderGivesNothing) {
  TPFTools T;
  EXPECT_TRUE(T.FindMediaFiles(FDir.Path() + "/nothing-here", OpenFilter).empty());
  EXPECT_TRUE(T.FindMediaFiles(Root() + "a.mp4", OpenFilter).empty());  // a file, not a folder
  EXPECT_TRUE(T.FindMediaFiles("   ", OpenFilter).empty());
  EXPECT_TRUE(T.FindMediaFiles(Root(), "").empty());
}

TEST_F(FindMediaFiles, ALinkLoopDoesNotMakeTheSearchEndless) {
  std::error_code Ec;
  fs::create_directory_symlink(FDir.Path(), FDir.Path() + "/sub/back", Ec);
  if (Ec) GTEST_SKIP() << "cannot make a symbolic link here: " << Ec.message();
  TPFTools T;
  std::vector<std::string> Found = T.FindMediaFiles(FDir.Path(), OpenFilter);
  std::set<std::string> Canonical;
  for (const std::string& F : Found) Canonical.insert(fs::canonical(F).string());
  EXPECT_EQ(Canonical.size(), Found.size());  // no file reached twice
  EXPECT_EQ(Found.size(), 6u);
}

}  // namespace
