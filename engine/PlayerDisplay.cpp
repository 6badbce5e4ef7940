#include "engine/PlayerDisplay.h"

#include <cmath>

TDisplayRect AspectRectangle(int ScreenWidth, int ScreenHeight, int FrameWidth, int FrameHeight,
                             float AspectRatio, double SampleAspect) {
  TDisplayRect R;
  if (ScreenWidth <= 0 || ScreenHeight <= 0 || FrameWidth <= 0 || FrameHeight <= 0) return R;
  if (AspectRatio < 0) {
    R.Width = ScreenWidth;
    R.Height = ScreenHeight;
    return R;
  }
  double Ratio = AspectRatio;
  if (AspectRatio == 0) {
    // A missing or nonsensical pixel shape means square pixels.
    if (!(SampleAspect > 0) || !std::isfinite(SampleAspect)) SampleAspect = 1.0;
    Ratio = FrameWidth * SampleAspect / FrameHeight;
  }
  // As wide as the screen if that height fits, else as high as the screen.
  int W = ScreenWidth;
  int H = static_cast<int>(std::lround(ScreenWidth / Ratio));
  if (H > ScreenHeight) {
    H = ScreenHeight;
    // An even width: the converters work on whole pairs of chroma samples and take the slow
    // path (more than twice the time) for an odd one; the shape stays within a pixel.
    W = 2 * static_cast<int>(std::lround(ScreenHeight * Ratio / 2));
  }
  R.Width = W < 1 ? 1 : (W > ScreenWidth ? ScreenWidth : W);
  R.Height = H < 1 ? 1 : H;
  R.Left = (ScreenWidth - R.Width) / 2;
  R.Top = (ScreenHeight - R.Height) / 2;
  return R;
}
