// Reading an item's tags from a source's own: the names containers use for them, in any case,
// the first one given winning, and year and track kept as their leading numbers.

#include <gtest/gtest.h>

#include <set>

#include "catalogue/TagSettings.h"

namespace {

TEST(TagSettings, SourceTagsFillTheItemsTags) {
  struct TCase {
    TSourceTags Source;
    std::string TMediaTags::*Field;
    std::string Want;
  };
  const std::vector<TCase> Cases = {
      {{{"title", "A Song"}}, &TMediaTags::Title, "A Song"},
      // Matroska gives its tags in capitals, Ogg in any case.
      {{{"TITLE", "Loud"}}, &TMediaTags::Title, "Loud"},
      {{{"Artist", "Singer"}}, &TMediaTags::Artist, "Singer"},
      // An older file's author stands in for the artist; an artist given wins.
      {{{"author", "Writer"}}, &TMediaTags::Artist, "Writer"},
      {{{"author", "Writer"}, {"artist", "Singer"}}, &TMediaTags::Artist, "Singer"},
      // An empty tag is no tag: the next name is asked.
      {{{"artist", ""}, {"album_artist", "Band"}}, &TMediaTags::Artist, "Band"},
      {{{"date", "2019-06-01"}}, &TMediaTags::Year, "2019"},
      {{{"year", "1987"}}, &TMediaTags::Year, "1987"},
      {{{"date", "summer"}}, &TMediaTags::Year, ""},
      {{{"track", "3/12"}}, &TMediaTags::Track, "3"},
      {{{"genre", "Jazz"}}, &TMediaTags::Genre, "Jazz"},
      {{{"description", "about"}}, &TMediaTags::Comment, "about"},
      {{{"encoder", "Lavf"}}, &TMediaTags::Title, ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Source.back().first + "=" + C.Source.back().second);
    EXPECT_EQ(TagsFromSource(C.Source).*C.Field, C.Want);
  }
}

TEST(TagSettings, EveryRowHasItsOwnFieldOptionAndEdit) {
  std::set<std::string> Options, Edits;
  TMediaTags Tags;
  for (const TTagRow& Row : TagSettings()) {
    EXPECT_TRUE(Options.insert(Row.CliOption).second) << Row.CliOption;
    EXPECT_TRUE(Edits.insert(Row.PageEdit).second) << Row.PageEdit;
    StoreItemTag(Tags, Row, Row.Number ? "12 of 20" : Row.CliOption);
    EXPECT_EQ(Tags.*Row.Field, Row.Number ? "12" : Row.CliOption) << Row.CliOption;
  }
  // Each row wrote a field of its own.
  EXPECT_EQ(Tags.Title, "title");
  EXPECT_EQ(Tags.Comment, "comment");
  EXPECT_EQ(Options.size(), 7u);
}

}  // namespace
