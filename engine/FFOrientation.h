#pragma once
// Pictures that phones store lying on their side: a display matrix on the stream says how the
// stored picture is turned for showing. The prober, the player and the converter read it here and
// stand the pictures upright the way FFmpeg's own command line does, so every view of a file and
// its outputs agree (and the outputs need no matrix of their own).

#include <cstdint>
#include <string>

#include "engine/FFRaii.h"

struct TOrientation {
  int Rotation = 0;     // degrees clockwise that stand the stored picture upright: 0, 90, 180, 270
  bool Mirror = false;  // then mirrored left to right
  bool Upright() const { return Rotation == 0 && !Mirror; }
  // Width and height change places.
  bool Transposes() const { return Rotation == 90 || Rotation == 270; }
  bool operator==(const TOrientation&) const = default;
};

// The orientation a display matrix (nine 16.16 fixed-point numbers) asks for; upright for none.
// Turns that are not quarter turns are left alone.
TOrientation OrientationOfMatrix(const int32_t* Matrix);
// The orientation of a stream's display matrix.
TOrientation StreamOrientation(const AVStream* Stream);

// The filters that stand a picture upright ("transpose=clock", "hflip,vflip", ...); empty when it
// is upright already.
std::string UprightFilters(const TOrientation& Orientation);
// The upright picture's size from the stored one.
void UprightSize(const TOrientation& Orientation, int& Width, int& Height);
// "turned 90° clockwise", "turned 180°, mirrored", "mirrored", ...; empty when upright.
std::string OrientationText(const TOrientation& Orientation);

// Stands decoded pictures upright in place, for the prober's and the player's pictures, and
// tone-maps HDR ones to SDR with the converter's own chain (FFColour), so that the screen and the
// thumbnails show what the outputs get. The filters are set up on the first picture and again
// when the pictures change size, format or transfer.
class TUprightTurner {
 public:
  void SetOrientation(const TOrientation& Orientation);
  const TOrientation& Orientation() const { return FOrientation; }
  // Replaces Frame by its upright SDR picture (times and properties kept, colours as filtered);
  // false, with the frame left as it was, when the filters fail.
  bool Turn(AVFrame* Frame);

 private:
  bool Build(const AVFrame* Frame);

  TOrientation FOrientation;
  TAVFilterGraphPtr FGraph;
  AVFilterContext* FSource = nullptr;
  AVFilterContext* FSink = nullptr;
  int FWidth = 0, FHeight = 0, FFormat = -1, FTransfer = -1;
};
