#pragma once
// The rules of the quick parameter panel and the parameter pages that need no window: choice-list
// lookups, the quality words, the profile memo, the start-time check, what a hub announcement
// does to the panel and the pages, and the striped background of the video and audio pages.

#include <QtGlobal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/CodecSettings.h"
#include "catalogue/EntyMediaInfo.h"

// ---- choice lists

// Position of Text in List, comparing without regard to case; the first occurrence counts.
// -1 when Text is not there or there is no list.
int FindChoice(const TOptStringList& List, const std::string& Text);
// The entry a list of setting S shows for the item's Value: its position among the stored values
// (Data, or the captions where they are the values).
int ChoiceIndexForValue(const TSettingLists& S, const std::string& Value);
// The same for the proportion: an empty aspect (none chosen) shows entry 0.
int AspectChoiceIndex(const TSettingLists& S, const std::string& Aspect);
// The value stored for a picked Caption: the stored entry at the caption's first occurrence.
// None when the caption is not among S's captions.
std::optional<std::string> ValueForChoice(const TSettingLists& S, const std::string& Caption);

// ---- quality words of the quick panel

// The four fixed entries of both quality lists, in their order.
enum TQualityIndex : int { qiHigh = 0, qiNormal = 1, qiLow = 2, qiCustom = 3 };
const std::vector<std::string>& QualityWords();
// The quality word for the item's bit rate Value, with the codec's list Bitrates and its bit rate
// in use CodecBitrate: the first entry is low, the last high, the codec's own normal, anything
// else custom (tried in that order). -1 (no selection) without a list.
int QualityIndexFor(const TOptStringList& Bitrates, const std::string& Value,
                    const std::string& CodecBitrate);
// What picking quality word Index stores as the item's bit rate: the list's last entry (high),
// the word "default" (normal: the codec's own, which StoreItemSetting puts in its place), the
// first entry (low). None for custom, without a list, or when the list lacks the entry.
std::optional<std::string> BitrateForQuality(const TOptStringList& Bitrates, int Index);

// ---- quick panel memo

// The memo text before any profile is shown.
inline constexpr const char* NoProfileMemoText = QT_TRANSLATE_NOOP("Params", "未选择方案");
// "FullName(.ext)", a rule of 31 hyphens and the description, one per line.
std::string ProfileMemoText(const TProfile& P);

// ---- general page

// The start field's text is taken only when the end time ("hh:mm:ss") is later than it; a text
// that is not a time of day is refused.
bool StartTimeAccepted(const std::string& Start, const std::string& End);
inline constexpr const char* StartTimeWarningText =
    QT_TRANSLATE_NOOP("Params", "开始时间不能大于或等于结束时间");
inline constexpr const char* ZeroTimeText = "00:00:00";
// What the start and end fields show for Item: the trimmed span when a trim is applied, else
// the start of the file and its whole length.
struct TGeneralTimes {
  std::string Start;
  std::string End;
};
TGeneralTimes GeneralPageTimes(const TMediaInfo& Item);

// ---- audio page

// The fixed entries of the volume list, and the one shown at start and after a clear.
const std::vector<std::string>& VolumeChoices();
inline constexpr int DefaultVolumeIndex = 3;  // "100%"

// ---- hub announcements

// What an announcement does to the quick panel's lists and to the parameter pages.
enum class TPanelAction {
  Unchanged,
  EnableAndFill,
  DisableAndFill,  // the item is converting: shown, not editable
  ClearAndDisable,
};
// A profile was announced while Current is the hub's current item: with both there the controls
// are filled, editable unless the item is converting (its task has its options already);
// otherwise nothing changes.
TPanelAction ActionOnProfile(const TMediaInfo* Current, const TProfile* Announced);
// An item was announced: an item with a profile is filled, editable unless it is converting; no
// item, or one without a profile, clears and disables.
TPanelAction ActionOnItem(const TMediaInfo* Item);
// Carries Action out through a view's two operations: Reset(Clear, Enabled), then Fill where
// the action fills.
void RunPanelAction(TPanelAction Action, const std::function<void(bool Clear, bool Enabled)>& Reset,
                    const std::function<void()>& Fill);
// Whether the tag data page is to be shown, following the current item's profile; none (leave
// it as it is) when there is no current item or it has no profile.
std::optional<bool> TagDataItemVisible(const TMediaInfo* Current);

// ---- striped background of the video and audio pages

// One filled rectangle, right and bottom exclusive; Even: colour StripeEvenRgb, else StripeOddRgb.
struct TStripeBand {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Even = true;
};
inline constexpr unsigned StripeEvenRgb = 0xDCE9F2;  // red 220, green 233, blue 242
inline constexpr unsigned StripeOddRgb = 0xF5FAFF;   // red 245, green 250, blue 255
inline constexpr unsigned StripeLineRgb = 0xC6C6C6;
inline constexpr int StripeRowHeight = 28;
inline constexpr int StripeLineX = 78;  // separates the labels from the lists
// The rectangles filled, in painting order, for a paint box Height pixels high: one every 28
// pixels from the top, each reaching down to 240 so that it covers the lower part of the ones
// before it; the last one may start below the box.
std::vector<TStripeBand> StripeBands(int Height);
