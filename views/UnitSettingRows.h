#pragma once
// The rows of the video and audio pages that show a codec setting: one labelled pick list per
// row of the settings table (catalogue/CodecSettings.h) that has a page row, filled from the
// item's codec choice and storing the user's pick into the item.

#include <QComboBox>
#include <QLabel>
#include <vector>

#include "catalogue/CodecSettings.h"
#include "views/FRMParamRows.h"
#include "views/UnitParamRules.h"

template <class TCodec>
struct TSettingListRow {
  const TCodecSettingRow<TCodec>* Setting = nullptr;
  QLabel* Label = nullptr;
  QComboBox* List = nullptr;
};

template <class TCodec>
using TSettingListRows = std::vector<TSettingListRow<TCodec>>;

// The lists and labels for Settings' page rows, in the table's order.
template <class TCodec>
TSettingListRows<TCodec> MakeSettingRows(QWidget* Page,
                                         const std::vector<TCodecSettingRow<TCodec>>& Settings,
                                         int ListWidth) {
  TSettingListRows<TCodec> Rows;
  for (const TCodecSettingRow<TCodec>& S : Settings) {
    if (!S.PageList) continue;
    QComboBox* List = MakePickList(Page, S.PageList, ListWidth);
    Rows.push_back({&S, MakeBuddyLabel(Page, S.PageLabel, S.PageCaption, List), List});
  }
  return Rows;
}

// The list of the row whose item field is Field, or nullptr.
template <class TCodec>
QComboBox* SettingList(const TSettingListRows<TCodec>& Rows, std::string TMediaInfo::*Field) {
  for (const TSettingListRow<TCodec>& R : Rows)
    if (R.Setting->ItemField == Field) return R.List;
  return nullptr;
}

// Each list shows its choices for Codec, the item's value selected (an empty aspect shows the
// first entry: none chosen yet).
template <class TCodec>
void FillSettingRows(const TSettingListRows<TCodec>& Rows, const TCodec& Codec,
                     const TMediaInfo& Item) {
  for (const TSettingListRow<TCodec>& R : Rows) {
    const TSettingLists Lists = R.Setting->ListsOf(Codec);
    const std::string& Value = Item.*R.Setting->ItemField;
    SetChoiceEntries(R.List, *Lists.Items,
                     R.Setting->ItemField == &TMediaInfo::Aspect
                         ? AspectChoiceIndex(Lists, Value)
                         : ChoiceIndexForValue(Lists, Value));
  }
}

// Stores the stored value of R's picked caption as the item's value; false when the caption has
// none.
template <class TCodec>
bool StoreSettingPick(const TSettingListRow<TCodec>& R, const TCodec& Codec, TMediaInfo& Item) {
  const auto Value = ValueForChoice(R.Setting->ListsOf(Codec), PickedText(R.List));
  if (!Value) return false;
  StoreItemSetting(Item, *R.Setting, *Value);
  return true;
}
