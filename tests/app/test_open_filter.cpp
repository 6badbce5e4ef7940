// The open dialog's filter in Qt's form: five filters in the given order, each pattern in both
// cases (Linux names are case-sensitive), "*.*" as every file.

#include <gtest/gtest.h>

#include <QStringList>

#include "app/UnitOpenFilter.h"

namespace {

TEST(OpenFilter, FivePairsBecomeFiveQtFilters) {
  const QStringList Filters = QtOpenFilter(MainOpenFilter).split(";;");
  ASSERT_EQ(Filters.size(), 5);
  const char* const Names[] = {"Video/Audio/Picture Files (", "Video Files (", "Audio Files (",
                               "Picture Files (", "All Files ("};
  for (int I = 0; I < 5; ++I) EXPECT_TRUE(Filters[I].startsWith(Names[I])) << I;
  // 25 video, 18 audio and 5 picture patterns, each twice
  EXPECT_EQ(Filters[0].count("*."), 2 * (25 + 18 + 5));
  EXPECT_EQ(Filters[1].count("*."), 2 * 25);
  EXPECT_EQ(Filters[2].count("*."), 2 * 18);
  EXPECT_EQ(Filters[3], QString("Picture Files (*.BMP *.bmp *.GIF *.gif *.JPEG *.jpeg *.JPG *.jpg "
                                "*.PNG *.png)"));
  EXPECT_EQ(Filters[4], QString("All Files (*)"));
}

TEST(OpenFilter, OddTexts) {
  EXPECT_EQ(QtOpenFilter(""), QString());
  EXPECT_EQ(QtOpenFilter("Only a name"), QString());
  EXPECT_EQ(QtOpenFilter("Numbers|*.3GP;;*.3gp;"), QString("Numbers (*.3GP *.3gp)"));
}

}  // namespace
