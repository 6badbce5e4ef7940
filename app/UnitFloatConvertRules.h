#pragma once
// The floating convert window's rules that need no widget: how a category line is read, what a
// profile entry says, when the scroll buttons work, how the timers move the selection, and how a
// long description is cut.

#include <functional>
#include <string>

class TProfile;

// A catalogue line "Name,Icon,ViewName" split by the comma-text rule (a blank outside double
// quotes also ends a part). Missing parts are empty.
struct TCategoryLine {
  std::string Name;      // part 0: the catalogue's key
  std::string Icon;      // part 1: icon number
  std::string ViewName;  // part 2: what the entry shows
};
TCategoryLine SplitCategoryLine(const std::string& Line);

// The icon of a category: Icon as a whole decimal number below IconCount, or -1 when it is not a
// number or names no icon (the entry is then drawn without icon).
int CategoryIconIndex(const std::string& Icon, int IconCount);

// Text of the profile entry at Position: "Profile" + Position in decimal. The text tells entries
// apart under the pointer; what is drawn is the profile itself.
std::string ProfileEntryText(int Position);

// First line of a profile entry: FullName + "(." + DefaultExt + ")".
std::string ProfileEntryTitle(const TProfile& Profile);

// Both scroll buttons work only when the column holds more entries than fit: from 9 on.
bool ScrollButtonsEnabled(int ProfileCount);

// Index the up and down timers select next, from Count entries and the selected Index (-1: none);
// the same index when nothing moves.
int ScrollUpIndex(int Count, int Index);
int ScrollDownIndex(int Count, int Index);

// The first bytes of Text (UTF-8) that fit into MaxBytes, counting a character below U+0080 as one
// byte and any other as two (its width in the Simplified Chinese code page). A character is never
// split: one that would not fit whole is left out with everything after it.
std::string CutToAnsiBytes(const std::string& Text, int MaxBytes);

// The description line of a profile entry drawn MaxWidth pixels wide: the whole description when
// Measure (its width in pixels with the window's font) is at most MaxWidth and 450, otherwise at
// most its first 48 bytes, cut at a character to fit with the "…" that follows.
inline constexpr int DescriptionMaxWidth = 450;
inline constexpr int DescriptionCutBytes = 48;
std::string DescriptionLine(const std::string& Description, int MaxWidth,
                            const std::function<int(const std::string&)>& Measure);

// The hover memory of one list: the text of the entry last taken under the pointer. Taking an
// entry counts only when its text differs from the last one.
class THoverMemory {
 public:
  // True (and remembered) when Text differs from the last entry taken.
  bool Take(const std::string& Text);
  const std::string& Last() const { return FLast; }
  void Forget() { FLast.clear(); }

 private:
  std::string FLast;
};
