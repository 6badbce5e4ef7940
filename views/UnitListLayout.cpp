#include "views/UnitListLayout.h"

#include <QtGlobal>
#include <cmath>

const char* const HeaderSectionTitles[HeaderSectionCount] = {
    QT_TRANSLATE_NOOP("ListHeader", " 预览"),    QT_TRANSLATE_NOOP("ListHeader", "文件名称"),
    QT_TRANSLATE_NOOP("ListHeader", "格式"),     QT_TRANSLATE_NOOP("ListHeader", "总计时长"),
    QT_TRANSLATE_NOOP("ListHeader", "转换方案"), QT_TRANSLATE_NOOP("ListHeader", "输出大小"),
    QT_TRANSLATE_NOOP("ListHeader", "状态")};
const int HeaderSectionWidths[HeaderSectionCount] = {108, 160, 60, 80, 166, 68, 100};

namespace {
// Nearest integer, halves to the even one (the rounding the thumbnail margins are defined with).
// std::nearbyint rounds in the default mode, to nearest with ties to even.
int RoundEven(double X) { return static_cast<int>(std::nearbyint(X)); }
}  // namespace

TFitRect FitRect(int W, int H, const TFitRect& Target) {
  if (static_cast<long long>(W) * H == 0 || Target.Width() <= 0 || Target.Height() <= 0) return {};
  const double E = static_cast<double>(W) / Target.Width();
  const double F = static_cast<double>(H) / Target.Height();
  TFitRect R = Target;
  if (E >= F) {
    // The width limits: full width, equal margins above and below.
    const int G = RoundEven((Target.Height() - H / E) / 2.0);
    R.Top = Target.Top + G;
    R.Bottom = Target.Bottom - G;
  } else {
    const int G = RoundEven((Target.Width() - W / F) / 2.0);
    R.Left = Target.Left + G;
    R.Right = Target.Right - G;
  }
  return R;
}

int FileNameSectionWidth(int ScrollBoxWidth) {
  if (ScrollBoxWidth <= 800) return 150;
  return static_cast<int>(std::trunc(ScrollBoxWidth * 0.28)) + 2;
}
