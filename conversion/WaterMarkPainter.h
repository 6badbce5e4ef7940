#pragma once
// Draws an item's text watermark into the pictures of its converted video. The converter hands
// every picture about to be encoded to the video output hook as 24-bit RGB; one painter per task
// draws the text there with QPainter. It runs on the conversion thread (QGuiApplication must
// exist for the fonts).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string>

#include "catalogue/EntyWaterMarkEft.h"
#include "engine/Bitmap24.h"

// The longest watermark text, in characters. Drawing costs memory in proportion to the text's
// length (a 100 000-character text took a gigabyte), so longer texts are refused where they
// enter: the effects editor's field, the command line, and the queue for any other way in.
constexpr int MaxWaterMarkChars = 2000;
// True when the UTF-8 text has more characters than MaxWaterMarkChars.
bool WaterMarkTextTooLong(const std::string& Utf8Text);

// The part of a picture a paint changed (empty: nothing), so the converter copies back only it.
struct TPaintedRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Empty() const { return Width <= 0 || Height <= 0; }
};

class TWaterMarkPainter {
 public:
  // Takes what it needs from the record now, so later edits of the item do not reach a running
  // task. The record's font is used when it has a name and a size; otherwise white 18-point bold
  // "Tahoma".
  explicit TWaterMarkPainter(const TWarterMarkEft& Record);

  // Draws the text onto a 24-bit RGB picture (Stride bytes per line) with its top-left corner at
  // the record's percentages of this picture's own size, with no background. Only the text's
  // pixels change; text beyond the edges is clipped. Every picture gets it, the first too.
  TPaintedRect Paint(uint8_t* Rgb, int Width, int Height, int Stride) const;
  TPaintedRect Paint(TBitmap24& Picture) const;
  // The same within Area of the picture (the picture inside letterbox bars): the place is a
  // share of Area's size and nothing outside Area changes.
  TPaintedRect Paint(uint8_t* Rgb, int Width, int Height, int Stride, const QRect& Area) const;
  TPaintedRect Paint(TBitmap24& Picture, const QRect& Area) const;

  const QFont& Font() const { return FFont; }
  QColor Color() const { return FColor; }
  // Top-left corner of the text on a picture of that size.
  static int TextLeft(int Width, long double LeftPercent);
  static int TextTop(int Height, long double TopPercent);

 private:
  QString FText;
  long double FLeftPercent = 0;
  long double FTopPercent = 0;
  QFont FFont;
  QColor FColor;
  // The text drawn once on a transparent layer, cut to the pixels it covers, and where that
  // layer's top-left lies relative to the text's top-left corner.
  QImage FLayer;
  QPoint FLayerOffset;
};
