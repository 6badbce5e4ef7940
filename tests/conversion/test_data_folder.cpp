// The data folder is found from where the program lies, whatever the working folder is.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conversion/DataFolder.h"
#include "support_fixtures.h"

namespace fs = std::filesystem;

namespace {

// Writes the index file that marks a folder as holding a catalogue. The Profile folder has to be
// made first, since an ofstream creates no folders. The unnamed stream is closed at the end of its
// statement, so the file is complete on disk before a search runs.
void PutCatalogue(const std::string& Folder) {
  fs::create_directories(Folder + "/Profile");
  std::ofstream(Folder + "/Profile/general.xml") << "<general/>\n";
}

struct TLayout {
  const char* Name;
  std::vector<const char*> Catalogues;  // folders below the root that hold Profile/general.xml
  const char* Expected;                 // the data folder found, below the root
};

class DataFolderLayouts : public testing::TestWithParam<TLayout> {};

// Both prefix/bin and work are made for each layout, so only the catalogues placed by PutCatalogue
// differ between cases. With none placed, the search falls back to work.
TEST_P(DataFolderLayouts, FoundFromTheProgramsFolder) {
  const TLayout& L = GetParam();
  TTempFolder Root;
  fs::create_directories(Root / "prefix/bin");
  fs::create_directories(Root / "work");
  for (const char* Sub : L.Catalogues) PutCatalogue(Root / Sub);
  const std::string Found = FindDataFolder(Root / "prefix/bin", Root / "work");
  // equivalent compares the folders themselves, not the spelling of their paths, so a result
  // containing ".." would still pass here; InstalledPathIsCleanedOfDotDot checks the spelling.
  EXPECT_TRUE(fs::equivalent(Found, Root / L.Expected)) << Found;
}

// The last argument names each case after its layout. GoogleTest needs these names to be unique
// and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DataFolderLayouts,
    testing::Values(
        TLayout{"BuildFolder", {"prefix/bin"}, "prefix/bin"},
        TLayout{"Installed", {"prefix/share/mevrano"}, "prefix/share/mevrano"},
        // A catalogue in the working folder does not win over the program's own.
        TLayout{"InstalledWithCatalogueInWorkFolder",
                {"prefix/share/mevrano", "work"},
                "prefix/share/mevrano"},
        TLayout{"BesideWinsOverShare", {"prefix/bin", "prefix/share/mevrano"}, "prefix/bin"},
        TLayout{"NowhereElseTheWorkFolder", {"work"}, "work"},
        TLayout{"NoCatalogueAtAll", {}, "work"}),
    [](const testing::TestParamInfo<TLayout>& I) { return std::string(I.param.Name); });

TEST(DataFolder, InstalledPathIsCleanedOfDotDot) {
  TTempFolder Root;
  fs::create_directories(Root / "usr/bin");
  PutCatalogue(Root / "usr/share/mevrano");
  const std::string Found = FindDataFolder(Root / "usr/bin", Root.Path());
  EXPECT_EQ(Found.find(".."), std::string::npos) << Found;
  EXPECT_EQ(fs::path(Found).filename(), "mevrano");
}

// Here general.xml is itself a folder, so a search that only asked whether the path exists would
// wrongly settle on bin. The work folder is never created, so the fallback is compared as text and
// is expected back even though it does not exist.
TEST(DataFolder, AFolderNamedLikeTheIndexIsNoCatalogue) {
  TTempFolder Root;
  fs::create_directories(Root / "bin/Profile/general.xml");
  EXPECT_EQ(FindDataFolder(Root / "bin", Root / "work"), Root / "work");
}

}  // namespace
