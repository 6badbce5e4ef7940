// The player's screen widget: pictures from another thread, where they land, the idle text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <thread>

#include "views/VideoArea.h"

namespace {

// With Stride 0 the rows stay as SetSize lays them out; a larger value widens each row with
// padding.
TBitmap24 Solid(int W, int H, uint8_t R, uint8_t G, uint8_t B, int Stride = 0) {
  TBitmap24 Bmp;
  Bmp.SetSize(W, H);
  if (Stride > Bmp.Stride) {
    // Stride and buffer change together, before any pixel is written. For 7 x 9 at stride 40, each
    // row has 21 bytes of colour and 19 of padding.
    Bmp.Stride = Stride;
    Bmp.Pixels.assign(static_cast<size_t>(Stride) * H + 64, 0xEE);  // padding must not show
  }
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      uint8_t* P = Bmp.Row(Y) + X * 3;
      P[0] = R;
      P[1] = G;
      P[2] = B;
    }
  return Bmp;
}

// Shows Picture at Target from a thread of its own, as the player does. The UI thread joins it
// without running its event loop: a sink that waited for the UI thread would hang here.
void ShowFromPlayerThread(TVideoArea& Area, const TBitmap24& Picture, const TDisplayRect& Target) {
  // The thread uses the arguments by reference, which is sound because join comes before the
  // return.
  std::thread T([&] { Area.ShowPicture(Picture, Target); });
  T.join();
}

// Events run first, so that whatever the other thread queued for the widget is handled before the
// grab. The grab renders the widget itself, so it need not be shown.
QImage Shot(TVideoArea& Area) {
  QApplication::processEvents();
  return Area.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool IsBlack(QRgb C) { return qRed(C) < 16 && qGreen(C) < 16 && qBlue(C) < 16; }

TEST(VideoAreaTest, PictureIsPaintedAtItsRectangleAndBlackElsewhere) {
  TVideoArea Area;
  Area.resize(40, 20);
  // With a text set, the black check around the picture also proves that the text is not drawn
  // there.
  Area.SetIdleText(QStringLiteral("无视频"));
  struct TCase {
    const char* Name;
    TBitmap24 Picture;
    TDisplayRect Target;
  };
  const TCase Cases[] = {
      {"packed rows", Solid(20, 10, 250, 0, 0), {5, 3, 20, 10}},
      {"rows with padding", Solid(7, 9, 0, 250, 0, 40), {30, 11, 7, 9}},
      {"whole screen", Solid(40, 20, 0, 0, 250), {0, 0, 40, 20}},
  };
  // The cases share one widget, so each picture must also wipe out the one before it.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    ShowFromPlayerThread(Area, C.Picture, C.Target);
    const QRect Expected(C.Target.Left, C.Target.Top, C.Target.Width, C.Target.Height);
    // Read before Shot runs the event loop: the new rectangle must be known as soon as ShowPicture
    // returns.
    EXPECT_EQ(Area.PictureRect(), Expected);
    const QImage Img = Shot(Area);
    ASSERT_EQ(Img.size(), QSize(40, 20));
    // The picture has one colour, so its first pixel stands for all of them.
    const uint8_t* Want = C.Picture.Row(0);
    int Wrong = 0;
    for (int Y = 0; Y < Img.height(); ++Y)
      for (int X = 0; X < Img.width(); ++X) {
        const QRgb Got = Img.pixel(X, Y);
        const bool Inside = Expected.contains(X, Y);
        const bool Ok =
            Inside ? (qRed(Got) == Want[0] && qGreen(Got) == Want[1] && qBlue(Got) == Want[2])
                   : IsBlack(Got);
        // Counting gives one failure per case instead of up to 800, one for each pixel.
        Wrong += Ok ? 0 : 1;
      }
    EXPECT_EQ(Wrong, 0);
  }
}

TEST(VideoAreaTest, LatestOfManyPicturesWins) {
  TVideoArea Area;
  Area.resize(16, 16);
  const TBitmap24 Red = Solid(16, 16, 250, 0, 0);
  const TBitmap24 Blue = Solid(8, 8, 0, 0, 250);
  std::thread T([&] {
    // The UI thread is blocked in join meanwhile, so these pictures pile up with no event loop to
    // take them.
    for (int I = 0; I < 50; ++I) Area.ShowPicture(Red, {0, 0, 16, 16});
    Area.ShowPicture(Blue, {4, 4, 8, 8});
  });
  T.join();
  const QImage Img = Shot(Area);
  EXPECT_EQ(Area.PictureRect(), QRect(4, 4, 8, 8));
  EXPECT_EQ(qBlue(Img.pixel(8, 8)), 250);
  // The red pictures covered this corner and the smaller blue one does not, so red here would be a
  // leftover.
  EXPECT_TRUE(IsBlack(Img.pixel(1, 1)));
}

// Counts the paint events a widget receives.
struct TPaintCounter : QObject {
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* E) override {
    if (E->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// Runs events until the widget has been painted more than Before times; false after 10 s.
bool WaitForPaint(const TPaintCounter& Counter, int Before) {
  const QDeadlineTimer Limit(10000);
  while (Counter.Paints <= Before && !Limit.hasExpired())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return Counter.Paints > Before;
}

// The player's way: converts into the buffer the widget lends, then presents it; from a thread
// of its own.
void LendFromPlayerThread(TVideoArea& Area, QRgb Colour, const TDisplayRect& Target) {
  std::thread T([&] {
    const TDisplaySink::TPictureBuffer B = Area.PictureBuffer(Target.Width, Target.Height);
    ASSERT_NE(B.Pixels, nullptr);
    ASSERT_GE(B.Stride, Target.Width * 4);
    for (int Y = 0; Y < Target.Height; ++Y)
      std::fill_n(reinterpret_cast<QRgb*>(B.Pixels + Y * B.Stride), Target.Width, Colour);
    Area.PresentBuffer(Target);
  });
  T.join();
}

TEST(VideoAreaTest, LentPicturesReachTheScreenAndAMovedOneLeavesNoTrace) {
  TVideoArea Area;
  Area.resize(40, 20);
  TPaintCounter Counter;
  Area.installEventFilter(&Counter);
  Area.show();
  ASSERT_TRUE(WaitForPaint(Counter, 0)) << "shown, it is painted once";
  struct TStep {
    const char* Name;
    QRgb Colour;
    TDisplayRect Target;
  };
  // The second picture lands where the first was (only that place is repainted); the third
  // moves, and where the others were must turn black on the screen itself.
  const TStep Steps[] = {
      {"first", qRgb(250, 0, 0), {5, 3, 20, 10}},
      {"same place", qRgb(0, 250, 0), {5, 3, 20, 10}},
      {"moved", qRgb(0, 0, 250), {28, 6, 9, 9}},
  };
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.Name);
    const int Before = Counter.Paints;
    LendFromPlayerThread(Area, S.Colour, S.Target);
    ASSERT_TRUE(WaitForPaint(Counter, Before));
    const QImage Img =
        Area.screen()->grabWindow(Area.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(Img.width(), 40);
    ASSERT_GE(Img.height(), 20);
    const QRect Expected(S.Target.Left, S.Target.Top, S.Target.Width, S.Target.Height);
    int Wrong = 0;
    for (int Y = 0; Y < 20; ++Y)
      for (int X = 0; X < 40; ++X) {
        const QRgb Got = Img.pixel(X, Y);
        Wrong += (Expected.contains(X, Y) ? (Got & 0xffffff) == (S.Colour & 0xffffff)
                                          : IsBlack(Got))
                     ? 0
                     : 1;
      }
    EXPECT_EQ(Wrong, 0);
  }
}

// Counts the pixels that are not black in the middle third of the image.
int LitPixelsInMiddle(const QImage& Img) {
  // At 120 x 60 this covers rows 20 to 39 and columns 30 to 89.
  int Lit = 0;
  for (int Y = Img.height() / 3; Y < 2 * Img.height() / 3; ++Y)
    for (int X = Img.width() / 4; X < 3 * Img.width() / 4; ++X)
      Lit += IsBlack(Img.pixel(X, Y)) ? 0 : 1;
  return Lit;
}

TEST(VideoAreaTest, IdleTextShowsOnlyWithoutPicture) {
  TVideoArea Area;
  Area.resize(120, 60);
  EXPECT_EQ(LitPixelsInMiddle(Shot(Area)), 0) << "no text set: plain black";
  Area.SetIdleText(QStringLiteral("无视频"));
  EXPECT_GT(LitPixelsInMiddle(Shot(Area)), 0);
  EXPECT_FALSE(Area.HasPicture());

  // The picture spans columns 30 to 89 and rows 15 to 44, the whole counted area, so a lit pixel
  // could only be text drawn over it.
  ShowFromPlayerThread(Area, Solid(60, 30, 0, 0, 0), {30, 15, 60, 30});
  EXPECT_TRUE(Area.HasPicture());
  EXPECT_EQ(LitPixelsInMiddle(Shot(Area)), 0) << "a black picture hides the text";

  Area.ClearPicture();
  EXPECT_FALSE(Area.HasPicture());
  EXPECT_TRUE(Area.PictureRect().isEmpty());
  EXPECT_GT(LitPixelsInMiddle(Shot(Area)), 0) << "cleared: the text is back";
  Area.SetIdleText(QString());
  EXPECT_EQ(LitPixelsInMiddle(Shot(Area)), 0);
}

TEST(VideoAreaTest, ScreenSizeFollowsTheWidgetAndResizeIsAnnounced) {
  TVideoArea Area;
  Area.show();  // a hidden widget hears of its size only when shown
  int Announced = 0;
  // Connected after show, so that a resize event sent by showing the widget is not counted.
  QObject::connect(&Area, &TVideoArea::Resized, [&] { ++Announced; });
  // The sizes differ because Qt sends no resize event when the size stays the same.
  for (const QSize S : {QSize(220, 157), QSize(345, 260)}) {
    Area.resize(S);
    QApplication::processEvents();
    int W = 0, H = 0;
    // The size is asked for from another thread, and W and H are read only after the join.
    std::thread T([&] { Area.ScreenSize(W, H); });
    T.join();
    EXPECT_EQ(QSize(W, H), S);
  }
  EXPECT_EQ(Announced, 2);
}

}  // namespace
