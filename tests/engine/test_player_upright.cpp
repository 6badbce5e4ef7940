// The player shows a phone's video upright: the size it reports, the rectangle on the screen and
// the snapshot are those of the picture turned by its display matrix.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/FFPlayer.h"
#include "support_media.h"

using namespace EngineMedia;

namespace {
// A square 200x200 screen that draws nothing: it keeps the last target rectangle and counts the
// pictures. The lock makes the rectangle and the count that Last returns belong to the same
// picture.
class TScreen : public TDisplaySink {
 public:
  void ScreenSize(int& Width, int& Height) override {
    Width = 200;
    Height = 200;
  }
  void ShowPicture(const TBitmap24&, const TDisplayRect& Target) override {
    std::lock_guard<std::mutex> L(FLock);
    FTarget = Target;
    ++FShown;
  }
  TDisplayRect Last(int& Shown) {
    std::lock_guard<std::mutex> L(FLock);
    Shown = FShown;
    return FTarget;
  }

 private:
  std::mutex FLock;
  TDisplayRect FTarget;
  int FShown = 0;
};
}  // namespace

TEST(PlayerUpright, ATurnedVideoIsShownUpright) {
  PrepareEngine();
  // Still bars, stored 96x64 and turned by the matrix to stand 64x96.
  const std::string Bars = Clip("bars-96x64.mp4",
                                "-f lavfi -i smptebars=size=96x64:rate=25:duration=0.6 "
                                "-c:v libx264 -qp 0 -pix_fmt yuv420p OUT");
  ASSERT_FALSE(Bars.empty());
  const std::string File =
      Clip("turned-bars.mp4", "-i " + Quote(Bars) + " -c copy -metadata:s:v:0 rotate=90 OUT");
  ASSERT_FALSE(File.empty());
  TFFPlayer Player;
  ASSERT_TRUE(Player.LoadLibraries("LibAV")) << Player.LastErrorText();
  int FrameW = 0, FrameH = 0;
  // Set before OpenMedia, because the reported size is checked as soon as that call returns, with
  // no pumping in between.
  Player.OnFileOpen = [&](TFFPlayer&, int64_t, int W, int H, int&, int&) {
    FrameW = W;
    FrameH = H;
  };
  TScreen Screen;
  ASSERT_TRUE(Player.OpenMedia(File, &Screen, false)) << Player.LastErrorText();
  EXPECT_EQ(FrameW, 64);
  EXPECT_EQ(FrameH, 96);
  ASSERT_TRUE(PumpUntil([&] { return Player.PlayState() == TPlayState::psEnd; }));
  int Shown = 0;
  // Ratio 0 keeps the picture's own proportions: 64x96 fills the height of 200 and is about 133
  // wide, while the stored 96x64 would fill the width instead. Last also sets Shown, so the count
  // is checked after it.
  EXPECT_EQ(Screen.Last(Shown), AspectRectangle(200, 200, 64, 96, 0));
  EXPECT_GE(Shown, 1);
  const TBitmap24 Snap = Player.CurrentFrameBitmap();
  ASSERT_EQ(Snap.Width, 64);
  ASSERT_EQ(Snap.Height, 96);
  // ffmpeg turns the picture by its matrix by default, so its first picture is upright too. The
  // bars never move, so the snapshot taken at the end can be compared with it.
  const std::string Reference = EngineMedia::Run("ffmpeg -nostdin -v error -i " + Quote(File) +
                                                 " -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
  ASSERT_EQ(Reference.size(), 64u * 96 * 3);
  double Sum = 0;
  for (int Y = 0; Y < 96; ++Y)
    for (int X = 0; X < 64 * 3; ++X)
      Sum += std::abs(Snap.Row(Y)[X] - static_cast<uint8_t>(Reference[Y * 64 * 3 + X]));
  // A mean over all colour bytes, out of 255, leaves room for small rounding differences in the
  // conversion to RGB.
  EXPECT_LT(Sum / (64 * 96 * 3), 3.0);
  Player.StopPlayback();
}
