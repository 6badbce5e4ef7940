// The watermark painter on plain pictures: where the text lands, which pixels change, the font.

#include <gtest/gtest.h>

#include <string>

#include "conversion/WaterMarkPainter.h"

namespace {

TWarterMarkEft Record(const std::string& Text, double Left, double Top) {
  TWarterMarkEft W;
  W.Applied = true;
  W.Text = Text;
  W.LeftPercent = Left;
  W.TopPercent = Top;
  return W;
}

// A picture with a pattern in every byte, so that any change shows.
TBitmap24 Pattern(int W, int H) {
  TBitmap24 B;
  B.SetSize(W, H);
  for (size_t I = 0; I < B.Pixels.size(); ++I) B.Pixels[I] = static_cast<uint8_t>((I * 7) % 97);
  return B;
}

struct TDiff {
  int Left = INT_MAX, Top = INT_MAX, Right = -1, Bottom = -1;  // inclusive bounds
  int Count = 0;
  bool PaddingChanged = false;
};

TDiff Compare(const TBitmap24& A, const TBitmap24& B) {
  TDiff D;
  for (int Y = 0; Y < A.Height; ++Y) {
    for (int X = 0; X < A.Stride; ++X) {
      if (A.Row(Y)[X] == B.Row(Y)[X]) continue;
      if (X >= A.Width * 3) {
        D.PaddingChanged = true;
        continue;
      }
      int Px = X / 3;
      D.Left = std::min(D.Left, Px);
      D.Right = std::max(D.Right, Px);
      D.Top = std::min(D.Top, Y);
      D.Bottom = std::max(D.Bottom, Y);
      ++D.Count;
    }
  }
  return D;
}

}  // namespace

TEST(WaterMarkPainter, DefaultFontIsWhiteBoldTahoma18) {
  for (auto W : {Record("x", 0, 0), [] {
                   TWarterMarkEft R = Record("x", 0, 0);
                   R.FontName = "DejaVu Sans";  // a name without a size is no font
                   return R;
                 }()}) {
    TWaterMarkPainter P(W);
    EXPECT_EQ(P.Font().family(), "Tahoma");
    EXPECT_EQ(P.Font().pointSize(), 18);
    EXPECT_TRUE(P.Font().bold());
    EXPECT_FALSE(P.Font().italic());
    EXPECT_EQ(P.Color(), QColor(255, 255, 255));
  }
}

TEST(WaterMarkPainter, RecordFontWithItsColourAndStyles) {
  TWarterMarkEft W = Record("x", 0, 0);
  W.FontName = "DejaVu Serif";
  W.FontSize = 12;
  W.FontColor = 0x00FF8000;  // blue 255, green 128, red 0
  W.FontStyle = {TFontStyle::Italic, TFontStyle::Underline, TFontStyle::StrikeOut};
  TWaterMarkPainter P(W);
  EXPECT_EQ(P.Font().family(), "DejaVu Serif");
  EXPECT_EQ(P.Font().pointSize(), 12);
  EXPECT_FALSE(P.Font().bold());
  EXPECT_TRUE(P.Font().italic());
  EXPECT_TRUE(P.Font().underline());
  EXPECT_TRUE(P.Font().strikeOut());
  EXPECT_EQ(P.Color(), QColor(0, 128, 255));
}

TEST(WaterMarkPainter, ChangesOnlyTheTextsPixelsAndReportsExactlyThem) {
  struct TCase {
    int W, H;
    double Left, Top;
  };
  // Odd widths give padded rows; the last case runs off the right and bottom edges.
  for (TCase C : {TCase{320, 240, 25, 50}, TCase{161, 97, 10, 10}, TCase{64, 48, 70, 80}}) {
    SCOPED_TRACE(std::to_string(C.W) + "x" + std::to_string(C.H));
    TWaterMarkPainter P(Record("Mevrano", C.Left, C.Top));
    TBitmap24 Before = Pattern(C.W, C.H), After = Before;
    TPaintedRect R = P.Paint(After);
    TDiff D = Compare(Before, After);
    ASSERT_GT(D.Count, 0);
    EXPECT_FALSE(D.PaddingChanged);
    // The reported rectangle is the changed area (clipped to the picture), no more, no less.
    EXPECT_EQ(R.Left, D.Left);
    EXPECT_EQ(R.Top, D.Top);
    EXPECT_EQ(R.Left + R.Width - 1, D.Right);
    EXPECT_EQ(R.Top + R.Height - 1, D.Bottom);
    // The text's top-left corner is at the percentages of this picture's size: ink starts just
    // right of and below it, within one line height.
    int X = int(C.W * C.Left / 100), Y = int(C.H * C.Top / 100);
    EXPECT_GE(D.Left, X - 2);
    EXPECT_LE(D.Left, X + 6);
    EXPECT_GE(D.Top, Y);
    EXPECT_LE(D.Top, Y + 20);
  }
}

TEST(WaterMarkPainter, PositionFollowsThePictureBeingDrawnOn) {
  // Left 50 %, top 10 %: (320, 48) on 640x480 and (160, 24) on 320x240, where it is visible.
  TWaterMarkPainter P(Record("W", 50, 10));
  TBitmap24 Big = Pattern(640, 480), BigAfter = Big;
  TBitmap24 Small = Pattern(320, 240), SmallAfter = Small;
  P.Paint(BigAfter);
  P.Paint(SmallAfter);
  TDiff DB = Compare(Big, BigAfter), DS = Compare(Small, SmallAfter);
  ASSERT_GT(DB.Count, 0);
  ASSERT_GT(DS.Count, 0);
  // The same text at the same offset from its corner.
  EXPECT_EQ(DB.Left - 320, DS.Left - 160);
  EXPECT_EQ(DB.Top - 48, DS.Top - 24);
  EXPECT_EQ(DB.Right - DB.Left, DS.Right - DS.Left);
}

TEST(WaterMarkPainter, TextBeyondThePictureDrawsNothing) {
  for (auto [L, T] : {std::pair{100.0, 0.0}, std::pair{0.0, 100.0}, std::pair{250.0, 250.0}}) {
    TWaterMarkPainter P(Record("Mevrano", L, T));
    TBitmap24 Before = Pattern(64, 48), After = Before;
    TPaintedRect R = P.Paint(After);
    EXPECT_TRUE(R.Empty());
    EXPECT_EQ(Compare(Before, After).Count, 0);
  }
  // Nothing to draw for a text of blanks.
  TWaterMarkPainter Blank(Record("   ", 10, 10));
  TBitmap24 Before = Pattern(64, 48), After = Before;
  EXPECT_TRUE(Blank.Paint(After).Empty());
  EXPECT_EQ(Compare(Before, After).Count, 0);
}

TEST(WaterMarkPainter, DrawsInTheRecordsColour) {
  TWarterMarkEft W = Record("MMMM", 5, 5);
  W.FontName = "DejaVu Sans";
  W.FontSize = 20;
  W.FontColor = 0x000000FF;  // red
  W.FontStyle = {TFontStyle::Bold};
  TWaterMarkPainter P(W);
  TBitmap24 B;
  B.SetSize(200, 80);
  std::fill(B.Pixels.begin(), B.Pixels.end(), 0);
  P.Paint(B);
  int Red = 0, Other = 0;
  for (int Y = 0; Y < B.Height; ++Y)
    for (int X = 0; X < B.Width; ++X) {
      const uint8_t* Px = B.Row(Y) + X * 3;
      if (Px[0] == 255 && Px[1] == 0 && Px[2] == 0)
        ++Red;
      else if (Px[1] != 0 || Px[2] != 0)
        ++Other;  // any green or blue is not our colour
    }
  EXPECT_GT(Red, 100);  // solid strokes of bold 20-point capitals
  EXPECT_EQ(Other, 0);
}

TEST(WaterMarkPainter, CornerFromPercentages) {
  EXPECT_EQ(TWaterMarkPainter::TextLeft(640, 50), 320);
  EXPECT_EQ(TWaterMarkPainter::TextTop(480, 10), 48);
  EXPECT_EQ(TWaterMarkPainter::TextLeft(321, 33.3), 106);  // 106.893 truncated
  EXPECT_EQ(TWaterMarkPainter::TextTop(99, 0), 0);
}

// The bound counts characters, not bytes: 2000 Chinese characters are as fine as 2000 letters.
TEST(WaterMarkPainter, TextLengthIsBoundInCharacters) {
  auto Repeat = [](const std::string& Piece, int Times) {
    std::string S;
    for (int I = 0; I < Times; ++I) S += Piece;
    return S;
  };
  struct TCase {
    const char* Label;
    std::string Text;
    bool TooLong;
  };
  const TCase Cases[] = {
      {"LettersAtTheBound", Repeat("a", MaxWaterMarkChars), false},
      {"LettersPastTheBound", Repeat("a", MaxWaterMarkChars + 1), true},
      {"ChineseAtTheBound", Repeat("水", MaxWaterMarkChars), false},
      {"ChinesePastTheBound", Repeat("水", MaxWaterMarkChars + 1), true},
      {"HundredThousand", Repeat("x", 100000), true},
      {"Empty", "", false},
  };
  for (const TCase& C : Cases) EXPECT_EQ(WaterMarkTextTooLong(C.Text), C.TooLong) << C.Label;
}
