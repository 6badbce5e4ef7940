#pragma once
// Text watermark effect of a media item.

#include <cstdint>
#include <initializer_list>
#include <string>

enum class TFontStyle : std::uint8_t { Bold = 0, Italic = 1, Underline = 2, StrikeOut = 3 };

// A set of font styles, kept as bits so that it compares and copies like a value.
class TFontStyles {
 public:
  TFontStyles() = default;
  TFontStyles(std::initializer_list<TFontStyle> Styles) {
    for (TFontStyle S : Styles) Include(S);
  }
  bool Contains(TFontStyle S) const { return (FBits & Bit(S)) != 0; }
  void Include(TFontStyle S) { FBits = static_cast<std::uint8_t>(FBits | Bit(S)); }
  void Exclude(TFontStyle S) { FBits = static_cast<std::uint8_t>(FBits & ~Bit(S)); }
  bool Empty() const { return FBits == 0; }
  std::uint8_t Bits() const { return FBits; }
  bool operator==(const TFontStyles&) const = default;

 private:
  static std::uint8_t Bit(TFontStyle S) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(S));
  }
  std::uint8_t FBits = 0;
};

// Colour value in the 0x00BBGGRR layout (red in the lowest byte).
using TColorValue = std::uint32_t;

class TWarterMarkEft {
 public:
  bool Applied = false;
  std::string Text;
  double LeftPercent = 0;
  double TopPercent = 0;
  std::string FontName;
  int FontSize = 0;  // points
  TColorValue FontColor = 0;
  TFontStyles FontStyle;
};
