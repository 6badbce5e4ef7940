/*
 * Turns catalogue lists, profiles and media items into what the parameter controls show, and
 * picked captions back into values to store. FindChoice is the lookup beneath the list and quality
 * functions, and its -1 is passed on as "no selection" or becomes an empty optional. For
 * announcements the work is split: one function chooses a TPanelAction from the item and profile,
 * and RunPanelAction then carries it out through the view's callbacks.
 */
#include "views/UnitParamRules.h"

#include <cstdio>

#include "conversion/MediaItemData.h"

namespace {

// Bytes of a multi-byte UTF-8 character lie outside 'a'..'z', so they pass through unchanged.
char Fold(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

// Byte-wise comparison that ignores the case of Latin letters; the captions' other texts (Chinese
// words, digits) have no case.
bool SameTextIgnoringCase(const std::string& A, const std::string& B) {
  // The loop indexes B by A's length, so unequal sizes must be turned away first.
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (Fold(A[I]) != Fold(B[I])) return false;
  return true;
}

// Seconds since midnight of "hh:mm:ss" (or "hh:mm"); false for anything else.
bool TimeOfDay(const std::string& Text, int& Seconds) {
  int H = 0, M = 0, S = 0;
  char Rest = 0;
  // The trailing %c catches extra text: "10:20:30x" reads four values and is refused, while
  // "10:20" reads two and leaves S at 0.
  const int Read = std::sscanf(Text.c_str(), "%d:%d:%d%c", &H, &M, &S, &Rest);
  if (Read != 2 && Read != 3) return false;
  if (H < 0 || H > 23 || M < 0 || M > 59 || S < 0 || S > 59) return false;
  // "01:02:03" gives (1 * 60 + 2) * 60 + 3 = 3723.
  Seconds = (H * 60 + M) * 60 + S;
  return true;
}

}  // namespace

int FindChoice(const TOptStringList& List, const std::string& Text) {
  if (!List) return -1;
  for (size_t I = 0; I < List->size(); ++I)
    if (SameTextIgnoringCase((*List)[I], Text)) return static_cast<int>(I);
  return -1;
}

int ChoiceIndexForValue(const TSettingLists& S, const std::string& Value) {
  return FindChoice(S.StoredList(), Value);
}

int AspectChoiceIndex(const TSettingLists& S, const std::string& Aspect) {
  return Aspect.empty() ? 0 : ChoiceIndexForValue(S, Aspect);
}

std::optional<std::string> ValueForChoice(const TSettingLists& S, const std::string& Caption) {
  // S.Items must be set, but the list it leads to may be absent, which gives -1.
  const int At = FindChoice(*S.Items, Caption);
  const TOptStringList& Stored = S.StoredList();
  // Captions and stored values are matched by position, so a stored list shorter than the captions
  // gives none instead of a read past its end.
  if (At < 0 || !Stored || At >= static_cast<int>(Stored->size())) return std::nullopt;
  return (*Stored)[At];
}

// The order must match TQualityIndex. QT_TRANSLATE_NOOP only marks the words, so they are returned
// untranslated.
const std::vector<std::string>& QualityWords() {
  static const std::vector<std::string> Words = {
      QT_TRANSLATE_NOOP("Params", "高(输出文件大)"), QT_TRANSLATE_NOOP("Params", "普通"),
      QT_TRANSLATE_NOOP("Params", "低(输出文件小)"), QT_TRANSLATE_NOOP("Params", "自定义")};
  return Words;
}

int QualityIndexFor(const TOptStringList& Bitrates, const std::string& Value,
                    const std::string& CodecBitrate) {
  if (!Bitrates) return -1;
  // With the list 64, 128, 256 and a codec rate of 128, the value 64 is low, 256 high, 128 normal
  // and 100 custom. A codec rate that is itself the first or last entry shows as low or high, not
  // normal.
  const int At = FindChoice(Bitrates, Value);
  // Tried in this order, so a one-entry list is always low.
  if (At == 0) return qiLow;
  if (At == static_cast<int>(Bitrates->size()) - 1) return qiHigh;
  if (Value == CodecBitrate) return qiNormal;
  return qiCustom;
}

std::optional<std::string> BitrateForQuality(const TOptStringList& Bitrates, int Index) {
  if (!Bitrates) return std::nullopt;
  switch (Index) {
    case qiHigh:
      // back() and front() are undefined on an empty list, hence the check here and under qiLow.
      if (Bitrates->empty()) return std::nullopt;
      return Bitrates->back();
    case qiNormal:
      return std::string("default");
    case qiLow:
      if (Bitrates->empty()) return std::nullopt;
      return Bitrates->front();
    default:
      return std::nullopt;
  }
}

std::string ProfileMemoText(const TProfile& P) {
  return P.DisplayFullName() + "(." + P.DefaultExt + ")\n" + std::string(31, '-') + "\n" +
         P.DisplayDescription();
}

bool StartTimeAccepted(const std::string& Start, const std::string& End) {
  int S = 0, E = 0;
  // Both texts must parse before the times are compared; equal times are refused.
  return TimeOfDay(Start, S) && TimeOfDay(End, E) && E > S;
}

const std::vector<std::string>& VolumeChoices() {
  // DefaultVolumeIndex points into this list by position, so a new entry before "100%" must move
  // it too.
  static const std::vector<std::string> Choices = {"0%",   "20%",  "50%", "100%",
                                                   "150%", "200%", "300%"};
  return Choices;
}

TGeneralTimes GeneralPageTimes(const TMediaInfo& Item) {
  const TDurationEft* Trim = Item.DurationEft.get();
  // A trim of zero length counts as none. Otherwise the end is start plus length: a start of 10 s
  // and a length of 5 s show an end of 15 s.
  if (Trim && Trim->Applied && Trim->DurationTime > 0)
    return {LengthText(Trim->StartTime), LengthText(Trim->StartTime + Trim->DurationTime)};
  return {ZeroTimeText, Item.Duration};
}

TPanelAction ActionOnProfile(const TMediaInfo* Current, const TProfile* Announced) {
  if (!Current || !Announced) return TPanelAction::Unchanged;
  return Current->Converting ? TPanelAction::DisableAndFill : TPanelAction::EnableAndFill;
}

TPanelAction ActionOnItem(const TMediaInfo* Item) {
  // Unlike ActionOnProfile, a missing item or profile here empties the controls, so nothing of the
  // item shown before remains.
  if (!Item || !Item->Profile) return TPanelAction::ClearAndDisable;
  return Item->Converting ? TPanelAction::DisableAndFill : TPanelAction::EnableAndFill;
}

void RunPanelAction(TPanelAction Action, const std::function<void(bool Clear, bool Enabled)>& Reset,
                    const std::function<void()>& Fill) {
  switch (Action) {
    case TPanelAction::Unchanged:
      return;
    case TPanelAction::EnableAndFill:
    case TPanelAction::DisableAndFill:
      // The enabled state is set before Fill runs, and Clear is false because new contents follow.
      Reset(false, Action == TPanelAction::EnableAndFill);
      Fill();
      return;
    case TPanelAction::ClearAndDisable:
      Reset(true, false);
      return;
  }
}

std::optional<bool> TagDataItemVisible(const TMediaInfo* Current) {
  if (!Current || !Current->Profile) return std::nullopt;
  return Current->Profile->Metadata != nullptr;
}

std::vector<TStripeBand> StripeBands(int Height) {
  std::vector<TStripeBand> Bands;
  // The <= gives one band more than the whole rows: a Height of 100 gives 100 / 28 = 3, so bands
  // start at 0, 28, 56 and 84.
  for (int I = 0; I <= Height / StripeRowHeight; ++I)
    Bands.push_back({1, StripeRowHeight * I, 206, 240, I % 2 == 0});
  return Bands;
}
