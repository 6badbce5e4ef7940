#pragma once
// Geometry rules of the media list and its rows that need no widget.

// A rectangle as left, top, right and bottom edges (right and bottom exclusive).
struct TFitRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TFitRect&) const = default;
};

// Where a W x H picture goes inside Target so that it keeps its proportions and is centred with
// equal margins (halves of a pixel round to the even side). An empty picture gives an empty rect.
TFitRect FitRect(int W, int H, const TFitRect& Target);

// Width of the heading's file name section for a scroll box Width pixels wide.
int FileNameSectionWidth(int ScrollBoxWidth);

// The heading's sections, left to right, with their design widths.
inline constexpr int HeaderSectionCount = 7;
extern const char* const HeaderSectionTitles[HeaderSectionCount];
extern const int HeaderSectionWidths[HeaderSectionCount];
// Index of the file name section.
inline constexpr int HeaderNameSection = 1;

// Design height of a row; rows are stacked without gaps.
inline constexpr int ItemRowHeight = 52;
