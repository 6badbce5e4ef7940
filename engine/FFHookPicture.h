#pragma once
// The 24-bit RGB copy of a picture that the frame hooks draw on, and the way back. Writing back
// converts only the rectangle the handler changed, so every other pixel of the picture stays
// exactly as it was (no colour round trip where nothing was drawn). Internal to the converter.

#include "engine/Bitmap24.h"
#include "engine/FFHooks.h"
#include "engine/FFRaii.h"

class THookPicture {
 public:
  TBitmap24 Bitmap;

  // Fills Bitmap from Frame (resized to the frame's size). False when the format is not
  // convertible.
  bool Load(const AVFrame* Frame);
  // Writes Bitmap back into Frame: Rect (clamped, widened to whole chroma samples) or, when
  // Rect is null, the whole picture. Frame must be writable.
  bool Store(AVFrame* Frame, const THookRect* Rect);

 private:
  TSwsContextPtr FToRgb;
  TSwsContextPtr FFromRgb;
  // The rectangle is converted here first: the converter writes whole vector words per row,
  // which would spill over the pixels right of the rectangle if it wrote into the picture.
  TAVFramePtr FScratch;
};
