#pragma once
// A plain 24-bit picture: rows of red, green, blue bytes, top row first. The prober, the
// converter's frame hooks and the player hand pictures over in this form; a Qt caller wraps it in
// a QImage (Format_RGB888) over Pixels without copying.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TBitmap24 {
  int Width = 0;
  int Height = 0;
  int Stride = 0;               // bytes per row, at least Width * 3
  std::vector<uint8_t> Pixels;  // Stride * Height bytes, and a little slack after the last row

  // Resizes to W x H (rows of W * 3 bytes rounded up to 4); the contents are then unspecified.
  void SetSize(int W, int H) {
    Width = W > 0 ? W : 0;
    Height = H > 0 ? H : 0;
    Stride = (Width * 3 + 3) & ~3;
    // The slack lets vectorised converters read and write whole words at the last row's end.
    Pixels.resize(static_cast<size_t>(Stride) * Height + 64);
  }
  uint8_t* Row(int Y) { return Pixels.data() + static_cast<size_t>(Y) * Stride; }
  const uint8_t* Row(int Y) const { return Pixels.data() + static_cast<size_t>(Y) * Stride; }
  bool Empty() const { return Width <= 0 || Height <= 0; }
};
