#include "catalogue/SettingTexts.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

std::optional<long long> ParseInteger(const std::string& Text) {
  size_t I = 0;
  while (I < Text.size() && Text[I] == ' ') ++I;
  if (I == Text.size()) return std::nullopt;
  const char* Begin = Text.c_str() + I;
  // strtoll would also take blanks after the sign; a digit must follow it here.
  const char* Digits = (*Begin == '+' || *Begin == '-') ? Begin + 1 : Begin;
  if (*Digits < '0' || *Digits > '9') return std::nullopt;
  char* End = nullptr;
  errno = 0;
  const long long V = std::strtoll(Begin, &End, 10);
  if (*End != '\0' || errno == ERANGE) return std::nullopt;
  // A text with a NUL inside is not a whole number either.
  if (static_cast<size_t>(End - Text.c_str()) != Text.size()) return std::nullopt;
  return V;
}

int IntegerOr(const std::string& Text, int Fallback) {
  const std::optional<long long> V = ParseInteger(Text);
  if (!V || *V < INT_MIN || *V > INT_MAX) return Fallback;
  return static_cast<int>(*V);
}

std::optional<TFrameSize> ParseFrameSize(const std::string& Text) {
  const size_t X = Text.find('x');
  if (X == std::string::npos) return std::nullopt;
  const std::optional<long long> W = ParseInteger(Text.substr(0, X));
  const std::optional<long long> H = ParseInteger(Text.substr(X + 1));
  if (!W || !H || *W < INT_MIN || *W > INT_MAX || *H < INT_MIN || *H > INT_MAX) return std::nullopt;
  return TFrameSize{static_cast<int>(*W), static_cast<int>(*H)};
}

std::optional<int> ParseBitrateKbit(const std::string& Text) {
  if (Text.size() < 2) return std::nullopt;
  const char Unit = Text.back();
  long long Scale = 0;  // kilobits per unit
  if (Unit == 'K' || Unit == 'k') Scale = 1;
  if (Unit == 'M' || Unit == 'm') Scale = 1000;
  if (Scale == 0) return std::nullopt;
  // Digits with at most one decimal point, nothing else: no sign, no blanks, no exponent. Read
  // by hand, since strtod would follow the locale's decimal comma.
  long long Whole = 0, Fraction = 0, FractionScale = 1;
  bool InFraction = false, AnyDigit = false;
  for (size_t I = 0; I + 1 < Text.size(); ++I) {
    const char C = Text[I];
    if (C == '.' && !InFraction) {
      InFraction = true;
      continue;
    }
    if (C < '0' || C > '9') return std::nullopt;
    AnyDigit = true;
    if (!InFraction) {
      Whole = Whole * 10 + (C - '0');
      if (Whole * Scale > INT_MAX / 1000) return std::nullopt;  // bits per second must fit an int
    } else if (FractionScale < 1000000) {
      Fraction = Fraction * 10 + (C - '0');
      FractionScale *= 10;
    }
  }
  if (!AnyDigit) return std::nullopt;
  const long long Kbit = Whole * Scale + Fraction * Scale / FractionScale;
  if (Kbit > INT_MAX / 1000) return std::nullopt;
  return static_cast<int>(Kbit);
}

int BitsPerSecOr(const std::string& Text, int FallbackKbit) {
  return ParseBitrateKbit(Text).value_or(FallbackKbit) * 1000;
}

std::string ResolveBitrate(const std::string& Text, const std::string& CodecBitrate) {
  return Text == DefaultBitrateWord ? CodecBitrate : Text;
}
