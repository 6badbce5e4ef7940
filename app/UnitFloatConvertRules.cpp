/*
 * Plain functions that turn catalogue lines, list positions and description texts into what the
 * convert window shows or selects next. They work on their arguments alone, with text widths
 * supplied by the caller's Measure; only THoverMemory keeps state between calls.
 */
#include "app/UnitFloatConvertRules.h"

#include <algorithm>
#include <charconv>

#include "catalogue/CommaText.h"
#include "catalogue/EntyProfile.h"

TCategoryLine SplitCategoryLine(const std::string& Line) {
  const std::vector<std::string> Parts = ParseCommaText(Line);
  TCategoryLine Result;
  if (Parts.size() > 0) Result.Name = Parts[0];
  if (Parts.size() > 1) Result.Icon = Parts[1];
  if (Parts.size() > 2) Result.ViewName = Parts[2];
  return Result;
}

int CategoryIconIndex(const std::string& Icon, int IconCount) {
  int Value = -1;
  const char* End = Icon.data() + Icon.size();
  // from_chars skips no blanks and stops at the first foreign character, so " 3" fails at once and
  // "3x" is caught by Ptr != End. A number too large for int sets Err.
  const auto [Ptr, Err] = std::from_chars(Icon.data(), End, Value);
  if (Icon.empty() || Err != std::errc() || Ptr != End) return -1;
  if (Value < 0 || Value >= IconCount) return -1;
  return Value;
}

std::string ProfileEntryText(int Position) { return "Profile" + std::to_string(Position); }

std::string ProfileEntryTitle(const TProfile& Profile) {
  return Profile.DisplayFullName() + "(." + Profile.DefaultExt + ")";
}

bool ScrollButtonsEnabled(int ProfileCount) { return ProfileCount >= 9; }

int ScrollUpIndex(int Count, int Index) {
  if (Count >= 1 && Index > 0) return Index - 1;
  return Index;
}

int ScrollDownIndex(int Count, int Index) {
  // With nothing selected (-1) and 3 entries this gives 0, the first entry; at index 2 it stays 2.
  if (Count >= 1 && Index < Count - 1) return Index + 1;
  return Index;
}

namespace {

// Length in bytes of the UTF-8 sequence that starts with Lead; a stray byte counts as one.
int SequenceLength(unsigned char Lead) {
  if (Lead < 0x80) return 1;
  if ((Lead & 0xE0) == 0xC0) return 2;
  if ((Lead & 0xF0) == 0xE0) return 3;
  if ((Lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

// Counts code-page width in Used while Pos moves in UTF-8 bytes. For "ab中文" and MaxBytes 5, Used
// goes 1, 2, 4; the last character would make 6, so "ab中" is returned, which is 5 bytes of UTF-8.
std::string CutToAnsiBytes(const std::string& Text, int MaxBytes) {
  std::size_t Pos = 0;
  int Used = 0;
  while (Pos < Text.size()) {
    const unsigned char Lead = static_cast<unsigned char>(Text[Pos]);
    const int Width = Lead < 0x80 ? 1 : 2;
    if (Used + Width > MaxBytes) break;
    // The limit keeps Pos inside Text when its last sequence is incomplete.
    const std::size_t Len = std::min<std::size_t>(SequenceLength(Lead), Text.size() - Pos);
    Pos += Len;
    Used += Width;
  }
  return Text.substr(0, Pos);
}

std::string DescriptionLine(const std::string& Description, int MaxWidth,
                            const std::function<int(const std::string&)>& Measure) {
  const int Width = std::min(MaxWidth, DescriptionMaxWidth);
  if (Measure(Description) <= Width) return Description;
  // The first 48 bytes, then whole characters less until the line and its "…" fit the width.
  static const std::string Ellipsis = "\u2026";
  std::string Cut = CutToAnsiBytes(Description, DescriptionCutBytes);
  while (!Cut.empty() && Measure(Cut + Ellipsis) > Width) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so that erase removes one
    // whole character. When nothing is left the loop ends and the "…" stands alone, even if it is
    // wider than Width.
    std::size_t End = Cut.size() - 1;
    while (End > 0 && (static_cast<unsigned char>(Cut[End]) & 0xC0) == 0x80) --End;
    Cut.erase(End);
  }
  return Cut + Ellipsis;
}

// After Forget, the entry taken last counts as new again.
bool THoverMemory::Take(const std::string& Text) {
  if (Text == FLast) return false;
  FLast = Text;
  return true;
}
