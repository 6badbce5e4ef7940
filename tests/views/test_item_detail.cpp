// The item details window: its texts before and after use, with a real probe report.

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "conversion/MediaProbe.h"
#include "views/FMItmDetail.h"
#include "views/ViewsFixture.h"

namespace {

// Follows one window through its three kinds of content: the initial placeholder, the text for
// empty information, and real reports.
TEST(ItemDetail, TextsOfTheWindow) {
  TItmDetailFM Window(nullptr);
  EXPECT_EQ(Window.windowTitle(), QStringLiteral("媒体文件信息"));
  EXPECT_EQ(Window.mmoMdInfo->toPlainText(), QStringLiteral("暂无信息"));
  EXPECT_FALSE(Window.mmoMdInfo->isEnabled());
  EXPECT_FALSE(Window.isModal());

  // Empty information gets its own text, different from the placeholder of a window that was never
  // given any.
  Window.SetInfo("");
  EXPECT_EQ(Window.mmoMdInfo->toPlainText(), QStringLiteral("No Datas"));

  // A probe report: its CR LF lines become the memo's lines, and a second item replaces it all.
  TTempFolder Media;
  ASSERT_TRUE(MakeClip(Media.File("first.mp4"), 64, 48));
  ASSERT_TRUE(MakeAudio(Media.File("second.wav")));
  std::string Error;
  // The libraries must be loaded before the first probe.
  ASSERT_TRUE(EnsureMediaLibraries("LibAV", Error)) << Error;
  const std::optional<TProbedMedia> First = ProbeMedia(Media.File("first.mp4"), &Error);
  ASSERT_TRUE(First) << Error;
  const std::optional<TProbedMedia> Second = ProbeMedia(Media.File("second.wav"), &Error);
  ASSERT_TRUE(Second) << Error;

  Window.SetInfo(First->InfoText);
  const QString Shown = Window.mmoMdInfo->toPlainText();
  EXPECT_FALSE(Shown.contains(QLatin1Char('\r')));
  const QStringList Lines = Shown.split(QLatin1Char('\n'));
  // Guards the indexing below, which would run past the end of a shorter report.
  ASSERT_GT(Lines.size(), 4);
  EXPECT_TRUE(Lines[1].startsWith(QStringLiteral("Format Name: ")));
  EXPECT_TRUE(Lines.front().startsWith(QStringLiteral("File Name: ")));
  EXPECT_TRUE(Shown.contains(QStringLiteral(": Video: ")));

  Window.SetInfo(Second->InfoText);
  const QString Replaced = Window.mmoMdInfo->toPlainText();
  EXPECT_TRUE(Replaced.contains(QStringLiteral("second.wav")));
  EXPECT_FALSE(Replaced.contains(QStringLiteral("first.mp4")));
  // The second file has sound only, so a video line here could only be left over from the first
  // report.
  EXPECT_FALSE(Replaced.contains(QStringLiteral(": Video: ")));
}

// Only an empty text is replaced. Any other passes through with its CR LF intact, so the line ends
// seen in the memo are not this function's work.
TEST(ItemDetail, DetailTextRule) {
  EXPECT_EQ(ItmDetailText(""), "No Datas");
  EXPECT_EQ(ItmDetailText("Format Name: avi\r\n"), "Format Name: avi\r\n");
}

}  // namespace
