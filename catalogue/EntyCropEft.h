#pragma once
// Crop effect of a media item: margins in percent of the picture.

class TCropEft {
 public:
  bool Applied = false;
  double LeftPercent = 0;
  double TopPercent = 0;
  double RightPercent = 0;
  double BottomPercent = 0;
};
