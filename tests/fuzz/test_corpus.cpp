// Every committed corpus file (fuzz/corpus/<target>/) through its fuzz target once, in the
// normal build and the sanitizer builds alike: the inputs fuzzing found, crashes included, stay
// covered without clang or libFuzzer. A target that breaks one of its rules aborts this program.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

struct TTarget {
  const char* Corpus;
  int (*Function)(const std::uint8_t*, std::size_t);
};

const TTarget Targets[] = {
    {"comma_text", FuzzCommaText},
    {"catalogue_profile", FuzzCatalogueProfile},
    {"media_probe", FuzzMediaProbe},
    {"task_options", FuzzTaskOptions},
    {"subtitle_file", FuzzSubtitleFile},
};

std::vector<fs::path> CorpusFiles(const char* Corpus) {
  std::vector<fs::path> Files;
  const fs::path Folder = fs::path(MEVRANO_SOURCE_DIR) / "fuzz" / "corpus" / Corpus;
  for (const auto& Entry : fs::directory_iterator(Folder))
    if (Entry.is_regular_file()) Files.push_back(Entry.path());
  std::sort(Files.begin(), Files.end());
  return Files;
}

TEST(FuzzCorpusTest, EveryCorpusFileRunsThroughItsTarget) {
  for (const TTarget& Target : Targets) {
    const std::vector<fs::path> Files = CorpusFiles(Target.Corpus);
    EXPECT_FALSE(Files.empty()) << "no corpus for " << Target.Corpus;
    for (const fs::path& File : Files) {
      std::ifstream In(File, std::ios::binary);
      ASSERT_TRUE(In) << File;
      const std::string Bytes((std::istreambuf_iterator<char>(In)),
                              std::istreambuf_iterator<char>());
      SCOPED_TRACE(File.string());
      EXPECT_EQ(Target.Function(reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size()),
                0);
    }
  }
}

}  // namespace
