#include "conversion/WaterMarkPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// 96 dots per inch, so that a point size means the same number of pixels on every machine.
constexpr int DotsPerMeter96 = 3780;

int TruncPercent(int Size, long double Percent) {
  long double V = static_cast<long double>(Size) * Percent / 100.0L;
  if (!(V > INT_MIN && V < INT_MAX)) return INT_MAX;  // far away: nothing is drawn
  return static_cast<int>(V);
}

}  // namespace

int TWaterMarkPainter::TextLeft(int Width, long double LeftPercent) {
  return TruncPercent(Width, LeftPercent);
}

int TWaterMarkPainter::TextTop(int Height, long double TopPercent) {
  return TruncPercent(Height, TopPercent);
}

TWaterMarkPainter::TWaterMarkPainter(const TWarterMarkEft& Record)
    : FText(QString::fromStdString(Record.Text)),
      FLeftPercent(Record.LeftPercent),
      FTopPercent(Record.TopPercent) {
  if (!Record.FontName.empty() && Record.FontSize != 0) {
    const TColorValue C = Record.FontColor;  // 0x00BBGGRR
    FColor = QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
    FFont = QFont(QString::fromStdString(Record.FontName));
    FFont.setPointSize(Record.FontSize > 0 ? Record.FontSize : -Record.FontSize);
    FFont.setBold(Record.FontStyle.Contains(TFontStyle::Bold));
    FFont.setItalic(Record.FontStyle.Contains(TFontStyle::Italic));
    FFont.setUnderline(Record.FontStyle.Contains(TFontStyle::Underline));
    FFont.setStrikeOut(Record.FontStyle.Contains(TFontStyle::StrikeOut));
  } else {
    FColor = QColor(255, 255, 255);
    FFont = QFont(QStringLiteral("Tahoma"));
    FFont.setPointSize(18);
    FFont.setBold(true);
  }
  if (FText.isEmpty()) return;

  // The text does not change during a task, so it is drawn once on a transparent layer with
  // room for overhangs (italics, underline), and each picture only gets the layer blended in.
  // Drawing on a device with the same resolution as the pictures keeps the metrics equal.
  QImage Probe(1, 1, QImage::Format_ARGB32_Premultiplied);
  Probe.setDotsPerMeterX(DotsPerMeter96);
  Probe.setDotsPerMeterY(DotsPerMeter96);
  QFontMetrics Metrics(FFont, &Probe);
  const int Pad = Metrics.height();
  const QRect Tight = Metrics.boundingRect(FText);
  const int LayerWidth = std::max(Metrics.horizontalAdvance(FText), Tight.right() + 1) + 2 * Pad;
  const int LayerHeight = Metrics.height() + 2 * Pad;
  QImage Layer(LayerWidth, LayerHeight, QImage::Format_ARGB32_Premultiplied);
  Layer.setDotsPerMeterX(DotsPerMeter96);
  Layer.setDotsPerMeterY(DotsPerMeter96);
  Layer.fill(Qt::transparent);
  {
    QPainter P(&Layer);
    P.setRenderHint(QPainter::TextAntialiasing);
    P.setFont(FFont);
    P.setPen(FColor);
    // The text's top-left corner (its cell, as a text output at X, Y places it) at (Pad, Pad).
    P.drawText(QPoint(Pad, Pad + Metrics.ascent()), FText);
  }
  // Cut the layer to the pixels the text really covers.
  int MinX = LayerWidth, MinY = LayerHeight, MaxX = -1, MaxY = -1;
  for (int Y = 0; Y < LayerHeight; ++Y) {
    const QRgb* Line = reinterpret_cast<const QRgb*>(Layer.constScanLine(Y));
    for (int X = 0; X < LayerWidth; ++X) {
      if (qAlpha(Line[X]) == 0) continue;
      MinX = std::min(MinX, X);
      MaxX = std::max(MaxX, X);
      MinY = std::min(MinY, Y);
      MaxY = std::max(MaxY, Y);
    }
  }
  if (MaxX < 0) return;  // only blanks
  FLayer = Layer.copy(MinX, MinY, MaxX - MinX + 1, MaxY - MinY + 1);
  FLayerOffset = QPoint(MinX - Pad, MinY - Pad);
}

TPaintedRect TWaterMarkPainter::Paint(uint8_t* Rgb, int Width, int Height, int Stride) const {
  return Paint(Rgb, Width, Height, Stride, QRect(0, 0, Width, Height));
}

TPaintedRect TWaterMarkPainter::Paint(uint8_t* Rgb, int Width, int Height, int Stride,
                                      const QRect& Area) const {
  TPaintedRect Changed;
  const QRect Inside = Area & QRect(0, 0, Width, Height);
  if (FLayer.isNull() || !Rgb || Inside.isEmpty()) return Changed;
  const int X = TextLeft(Inside.width(), FLeftPercent);
  const int Y = TextTop(Inside.height(), FTopPercent);
  if (X == INT_MAX || Y == INT_MAX) return Changed;
  const QPoint At = Inside.topLeft() + QPoint(X, Y) + FLayerOffset;
  const QRect Target = QRect(At, FLayer.size()) & Inside;
  if (Target.isEmpty()) return Changed;

  QImage Picture(Rgb, Width, Height, Stride, QImage::Format_RGB888);
  {
    QPainter P(&Picture);
    P.setClipRect(Inside);
    P.setCompositionMode(QPainter::CompositionMode_SourceOver);
    P.drawImage(At, FLayer);
  }
  Changed.Left = Target.left();
  Changed.Top = Target.top();
  Changed.Width = Target.width();
  Changed.Height = Target.height();
  return Changed;
}

TPaintedRect TWaterMarkPainter::Paint(TBitmap24& Picture) const {
  return Paint(Picture.Pixels.data(), Picture.Width, Picture.Height, Picture.Stride);
}

TPaintedRect TWaterMarkPainter::Paint(TBitmap24& Picture, const QRect& Area) const {
  return Paint(Picture.Pixels.data(), Picture.Width, Picture.Height, Picture.Stride, Area);
}

bool WaterMarkTextTooLong(const std::string& Utf8Text) {
  size_t Characters = 0;
  for (unsigned char C : Utf8Text)
    if ((C & 0xC0) != 0x80 && ++Characters > static_cast<size_t>(MaxWaterMarkChars)) return true;
  return false;
}
