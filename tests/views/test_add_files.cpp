// Which handed files become rows (one row per file, however its name is written) and the order
// a folder's files come in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/TempFolder.h"
#include "views/UnitAddFiles.h"

namespace fs = std::filesystem;

namespace {

using TNames = std::vector<std::string>;

TEST(AddFiles, AFileAlreadyListedOrGivenTwiceIsKnownHoweverItIsWritten) {
  TTempFolder Dir;
  // gone.mp4 is not among these, so its case below has only the two spellings to compare and no
  // file on disk.
  for (const char* N : {"a.mp4", "b.mp4", "c.mp4"}) std::ofstream(Dir.File(N)) << "x";
  // sub has to exist for sub/../a.mp4 to lead to a.mp4 on disk.
  fs::create_directories(Dir.File("sub"));
  fs::create_symlink(Dir.File("b.mp4"), Dir.File("link.mp4"));
  const std::string A = Dir.File("a.mp4"), B = Dir.File("b.mp4"), C = Dir.File("c.mp4");
  const struct {
    const char* What;
    // Names splits into New and Known, and Known keeps the spelling handed in: link.mp4 comes back
    // as link.mp4 although the listed row is b.mp4. For {B, B} the first B is new and makes the
    // second known.
    TNames Names, Listed, New, Known;
  } Cases[] = {
      {"new files keep their order", {C, A, B}, {}, {C, A, B}, {}},
      {"listed", {A, C}, {A}, {C}, {A}},
      {"twice in one add", {B, B}, {}, {B}, {B}},
      {"through .. and .",
       {Dir.File("sub/../a.mp4"), Dir.File("./c.mp4")},
       {A, C},
       {},
       {Dir.File("sub/../a.mp4"), Dir.File("./c.mp4")}},
      {"through a link", {Dir.File("link.mp4")}, {B}, {}, {Dir.File("link.mp4")}},
      {"a missing file is still compared by its name",
       {Dir.File("gone.mp4")},
       {Dir.File("sub/../gone.mp4")},
       {},
       {Dir.File("gone.mp4")}},
  };
  for (const auto& Case : Cases) {
    // Fresh for each case, so names found by one cannot show up in the next comparison.
    TNames Known;
    EXPECT_EQ(FilesNotListed(Case.Names, Case.Listed, Known), Case.New) << Case.What;
    EXPECT_EQ(Known, Case.Known) << Case.What;
  }
}

TEST(AddFiles, AFoldersFilesComeInNaturalOrder) {
  TNames Names{"/m/clip10.mp4", "/m/Clip2.mp4", "/m/clip1.mp4",
               "/m/b/x.mp4",    "/m/a.mp4",     "/m/clip2b.mp4"};
  SortNaturally(Names);
  // Digits count as numbers, so 2 comes before 10, and case is ignored, or Clip2 would lead the
  // list.
  EXPECT_EQ(Names, (TNames{"/m/a.mp4", "/m/b/x.mp4", "/m/clip1.mp4", "/m/Clip2.mp4",
                           "/m/clip2b.mp4", "/m/clip10.mp4"}));
}

}  // namespace
