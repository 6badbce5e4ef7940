/*
 * Samples one row of a picture and counts where neighbouring samples differ.
 */
#include "common/qt/PictureChecks.h"

int ColourChangesAcross(const QImage& Picture) {
  int Changes = 0;
  // A first sample other than 0, opaque black included, already counts as one change.
  QRgb Last = 0;
  for (int X = 0; X < Picture.width(); X += 4) {
    const QRgb P = Picture.pixel(X, Picture.height() / 2);
    if (P != Last) ++Changes;
    Last = P;
  }
  return Changes;
}
