// Every display matrix a file may carry (the four quarter turns, each also mirrored either way)
// stands the picture upright: the upright picture is the stored one moved the way the matrix
// moves each pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/FFOrientation.h"

extern "C" {
#include <libavutil/display.h>
}

namespace {
// A 4x2 picture whose every pixel differs.
TAVFramePtr NumberedPicture() {
  TAVFramePtr F = MakeFrame();
  F->format = AV_PIX_FMT_GRAY8;
  F->width = 4;
  F->height = 2;
  if (av_frame_get_buffer(F.get(), 0) < 0) return nullptr;
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 4; ++X)
      F->data[0][Y * F->linesize[0] + X] = static_cast<uint8_t>(10 + Y * 4 + X);
  return F;
}

// Where the matrix shows the stored pixel (X, Y): it maps positions about the picture's centre
// as x' = a x + c y, y' = b x + d y (a, b, c, d its first two columns' first two rows).
void Shown(const int32_t* M, int W, int H, int X, int Y, int& OutX, int& OutY) {
  const double Cx = X - (W - 1) / 2.0, Cy = Y - (H - 1) / 2.0;
  const double Nx = (M[0] * Cx + M[3] * Cy) / 65536.0, Ny = (M[1] * Cx + M[4] * Cy) / 65536.0;
  const bool Turned = M[0] == 0;
  const int OutW = Turned ? H : W, OutH = Turned ? W : H;
  OutX = static_cast<int>(std::lround(Nx + (OutW - 1) / 2.0));
  OutY = static_cast<int>(std::lround(Ny + (OutH - 1) / 2.0));
}
}  // namespace

TEST(Orientation, EveryQuarterTurnAndMirrorStandsUpright) {
  int Checked = 0;
  for (const double Angle : {0.0, 90.0, 180.0, -90.0})
    for (const bool H : {false, true})
      for (const bool V : {false, true}) {
        SCOPED_TRACE(std::to_string(Angle) + (H ? " hflip" : "") + (V ? " vflip" : ""));
        int32_t M[9];
        av_display_rotation_set(M, Angle);
        av_display_matrix_flip(M, H, V);
        const TOrientation O = OrientationOfMatrix(M);
        TUprightTurner Turner;
        Turner.SetOrientation(O);
        TAVFramePtr Stored = NumberedPicture(), Upright = NumberedPicture();
        ASSERT_TRUE(Stored && Upright);
        ASSERT_TRUE(Turner.Turn(Upright.get())) << UprightFilters(O);
        int W = 4, Hgt = 2;
        UprightSize(O, W, Hgt);
        ASSERT_EQ(Upright->width, W);
        ASSERT_EQ(Upright->height, Hgt);
        for (int Y = 0; Y < 2; ++Y)
          for (int X = 0; X < 4; ++X) {
            int Sx = 0, Sy = 0;
            Shown(M, 4, 2, X, Y, Sx, Sy);
            ASSERT_TRUE(Sx >= 0 && Sx < W && Sy >= 0 && Sy < Hgt);
            EXPECT_EQ(Upright->data[0][Sy * Upright->linesize[0] + Sx],
                      Stored->data[0][Y * Stored->linesize[0] + X])
                << UprightFilters(O) << " pixel " << X << "," << Y;
          }
        ++Checked;
      }
  EXPECT_EQ(Checked, 16);
  // No matrix, or one that is not a quarter turn, leaves the picture as it is.
  EXPECT_TRUE(OrientationOfMatrix(nullptr).Upright());
  int32_t Tilted[9];
  av_display_rotation_set(Tilted, 30);
  EXPECT_TRUE(OrientationOfMatrix(Tilted).Upright());
}
