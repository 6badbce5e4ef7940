#pragma once
// The text forms of the catalogue's and the item's settings, each read by one function: whole
// integers, frame sizes "WxH", bit rates "128K" (or "128k", "1.5M", "1m") and the word "default".
// Everything that reads one of these texts reads it here, so a text means the same to the
// encoder, the size estimate, the pages and the command line.

#include <optional>
#include <string>

// A whole decimal integer: blanks before it and a sign allowed, nothing after it.
std::optional<long long> ParseInteger(const std::string& Text);
// ParseInteger within int's range, else Fallback.
int IntegerOr(const std::string& Text, int Fallback);

struct TFrameSize {
  int Width = 0;
  int Height = 0;
};
// "WxH" split at the letter x into two integers; none when either part is not one.
std::optional<TFrameSize> ParseFrameSize(const std::string& Text);

// The word that stands for the codec choice's own bit rate.
inline constexpr const char* DefaultBitrateWord = "default";
// Kilobits per second of a bit-rate text: a number followed by K or k (kilobits) or M or m
// (megabits, 1000 kilobits), nothing after the letter; "128K" and "128k" are 128, "1.5M" is 1500.
// None for "default" and anything else; a fraction of a kilobit is dropped.
std::optional<int> ParseBitrateKbit(const std::string& Text);
// Bits per second of a bit-rate text, or FallbackKbit * 1000 when it is none.
int BitsPerSecOr(const std::string& Text, int FallbackKbit);
// The bit rate an item stores for Text: "default" becomes CodecBitrate (the codec choice's own
// bit rate in use), anything else stays as it is.
std::string ResolveBitrate(const std::string& Text, const std::string& CodecBitrate);
