/*
 * Builds a panel that shows the current item's profile text and lets the user change its
 * proportion, frame size and quality. Data comes in through three hub listeners: item and profile
 * changes are turned into a panel action that resets or fills the controls, while a settings
 * change refills them directly. Data goes out when the user picks from a list: the handler finds
 * the value for the pick, writes it into the current item and then tells the hub. The panel keeps
 * no item of its own and asks the hub for the current one each time, so the hub pointer and the
 * item are both checked for null.
 */
#include "views/FRMQuickParams.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/UnitPfDataAdapter.h"
#include "views/FRMParamRows.h"
#include "views/Globals.h"
#include "views/UnitParamRules.h"

namespace {

constexpr int ListWidth = 128;

// Null stands both for a missing hub and for a hub without a current item, so callers need just
// one check.
TMediaInfo* Current() { return PfDataAdapter ? PfDataAdapter->CurrentItem : nullptr; }

// The other views follow a change through the hub.
void SettingsChanged(TMediaInfo* Item) {
  if (PfDataAdapter) PfDataAdapter->ItemSettingsChanged(Item);
}

// The lists of the video setting whose item field is Field, for Codec.
TSettingLists VideoLists(const TVideoCodc& Codec, std::string TMediaInfo::*Field) {
  // The member pointer picks the setting, so the code that fills a list and the code that reads a
  // pick work from the same lists.
  return VideoSettingOf(Field)->ListsOf(Codec);
}

}  // namespace

TQuickParamsFrm::TQuickParamsFrm(QWidget* Owner) : QFrame(Owner) {
  setObjectName("QuickParamsFrm");
  resize(236, 312);
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(0, 0, 0, 0);
  Column->setSpacing(0);

  spnlQPTitle =
      MakeTitleStrip(this, "spnlQPTitle", QT_TRANSLATE_NOOP("Params", "快速参数设置"), 24);
  btnDetailsParams = new QToolButton(spnlQPTitle);
  btnDetailsParams->setObjectName("btnDetailsParams");
  btnDetailsParams->setFixedSize(16, 16);
  btnDetailsParams->hide();
  spnlQPTitle->layout()->addWidget(btnDetailsParams);
  Column->addWidget(spnlQPTitle);

  auto* Body = new QVBoxLayout;
  Body->setContentsMargins(18, 8, 18, 8);
  Body->setSpacing(4);
  mmoProDescrip = new QPlainTextEdit(this);
  mmoProDescrip->setObjectName("mmoProDescrip");
  mmoProDescrip->setReadOnly(true);
  mmoProDescrip->setFixedSize(200, 60);
  mmoProDescrip->setPlainText(QCoreApplication::translate("Params", NoProfileMemoText));
  // The memo has to exist before this label, which takes it as its buddy; the four list labels
  // below follow the same order.
  lblProname = MakeBuddyLabel(this, "lblProname", QT_TRANSLATE_NOOP("Params", "当前选择的转换方案"),
                              mmoProDescrip);
  Body->addWidget(lblProname);
  Body->addWidget(mmoProDescrip);
  Body->addSpacing(6);

  cbbScreen = MakePickList(this, "cbbScreen", ListWidth);
  cbbFrmSize = MakePickList(this, "cbbFrmSize", ListWidth);
  cbbVQuality = MakePickList(this, "cbbVQuality", ListWidth);
  cbbAQuality = MakePickList(this, "cbbAQuality", ListWidth);
  lblScreen =
      MakeBuddyLabel(this, "lblScreen", QT_TRANSLATE_NOOP("Params", "显示比例:"), cbbScreen);
  lblFrmSize =
      MakeBuddyLabel(this, "lblFrmSize", QT_TRANSLATE_NOOP("Params", "屏幕大小:"), cbbFrmSize);
  lblVQuality =
      MakeBuddyLabel(this, "lblVQuality", QT_TRANSLATE_NOOP("Params", "视频质量:"), cbbVQuality);
  lblAQuality =
      MakeBuddyLabel(this, "lblAQuality", QT_TRANSLATE_NOOP("Params", "音频质量:"), cbbAQuality);
  // These entries are added once and stay for the panel's life. Later code works with their
  // positions alone, so the order of QualityWords must agree with qiNormal, QualityIndexFor and
  // BitrateForQuality.
  for (QComboBox* Quality : {cbbVQuality, cbbAQuality})
    for (const std::string& Word : QualityWords())
      Quality->addItem(QCoreApplication::translate("Params", Word.c_str()));
  auto* Lists = new QWidget(this);
  LayOutParamRows(Lists,
                  {{lblScreen, cbbScreen},
                   {lblFrmSize, cbbFrmSize},
                   {lblVQuality, cbbVQuality},
                   {lblAQuality, cbbAQuality}},
                  QMargins(), 22, 8);
  Body->addWidget(Lists);
  Body->addStretch(1);
  Column->addLayout(Body, 1);

  // The activated signal comes from a user's pick and not from setCurrentIndex or clear, so
  // filling the lists from code does not write back into the item.
  connect(cbbScreen, &QComboBox::activated, this, &TQuickParamsFrm::cbbScreenChange);
  connect(cbbFrmSize, &QComboBox::activated, this, &TQuickParamsFrm::cbbFrmSizeChange);
  connect(cbbVQuality, &QComboBox::activated, this, &TQuickParamsFrm::cbbVQualityChange);
  connect(cbbAQuality, &QComboBox::activated, this, &TQuickParamsFrm::cbbAQualityChange);
  connect(btnDetailsParams, &QToolButton::clicked, this, &TQuickParamsFrm::btnDetailsParamsClick);
  // Runs after the quality words are added, because selecting qiNormal needs an entry at that
  // position.
  ResetControlsState(false, false);

  if (PfDataAdapter) {
    PfDataAdapter->AddItemListener(HubName, [this](TMediaInfo* I) { CurrentItemChanged(I); });
    PfDataAdapter->AddProfileListener(HubName, [this](TProfile* P) { CurrentProfileChanged(P); });
    // The item passed in is ignored: the refill reads the hub's current item, whichever item
    // changed.
    PfDataAdapter->AddItemSettingsListener(HubName, [this](TMediaInfo*) { FillControlData(); });
  }
}

TQuickParamsFrm::~TQuickParamsFrm() {
  // The registered lambdas capture this, so they are replaced by null under the same name before
  // the panel goes away.
  if (PfDataAdapter) {
    PfDataAdapter->AddItemListener(HubName, nullptr);
    PfDataAdapter->AddProfileListener(HubName, nullptr);
    PfDataAdapter->AddItemSettingsListener(HubName, nullptr);
  }
}

void TQuickParamsFrm::CurrentProfileChanged(TProfile* Profile) {
  ApplyAction(ActionOnProfile(Current(), Profile));
}

void TQuickParamsFrm::CurrentItemChanged(TMediaInfo* Item) { ApplyAction(ActionOnItem(Item)); }

// Clear is the opposite of HasProfile, hence the negation: Clear true with Enabled false becomes
// ResetControlsState(false, false), which empties the panel and disables its lists.
void TQuickParamsFrm::ApplyAction(TPanelAction Action) {
  RunPanelAction(
      Action, [this](bool Clear, bool Enabled) { ResetControlsState(!Clear, Enabled); },
      [this] { FillControlData(); });
}

void TQuickParamsFrm::SetListsEnabled(bool Enabled) {
  for (QComboBox* List : {cbbScreen, cbbFrmSize, cbbVQuality, cbbAQuality})
    List->setEnabled(Enabled);
}

// With HasProfile true the contents stay as they are and just the enabled state changes.
void TQuickParamsFrm::ResetControlsState(bool HasProfile, bool Enabled) {
  if (!HasProfile) {
    mmoProDescrip->setPlainText(QCoreApplication::translate("Params", NoProfileMemoText));
    cbbFrmSize->clear();
    cbbScreen->clear();
    cbbVQuality->setCurrentIndex(qiNormal);
    cbbAQuality->setCurrentIndex(qiNormal);
  }
  SetListsEnabled(Enabled);
}

// Does not enable the lists; that is left to ResetControlsState. An item without a profile leaves
// the panel untouched, and a missing codec leaves that codec's lists with their earlier contents.
void TQuickParamsFrm::FillControlData() {
  const TMediaInfo* Item = Current();
  if (!Item) {
    SetListsEnabled(false);
    return;
  }
  if (!Item->Profile) return;
  mmoProDescrip->setPlainText(QString::fromStdString(ProfileMemoText(*Item->Profile)));
  if (const TVideoCodc* V = Item->VideoCodec) {
    SetChoiceEntries(cbbFrmSize, V->SizeItems,
                     ChoiceIndexForValue(VideoLists(*V, &TMediaInfo::FrameSize), Item->FrameSize));
    SetChoiceEntries(cbbScreen, V->AspectItems,
                     AspectChoiceIndex(VideoLists(*V, &TMediaInfo::Aspect), Item->Aspect));
    cbbVQuality->setCurrentIndex(QualityIndexFor(V->BitrateItems, Item->VideoBitrate, V->Bitrate));
  }
  // Separate from the video branch, so an item with just an audio codec still gets its audio
  // quality shown.
  if (const TAudioCodc* A = Item->AudioCodec)
    cbbAQuality->setCurrentIndex(QualityIndexFor(A->BitrateItems, Item->AudioBitrate, A->Bitrate));
}

// The pick is looked up by its text, not its position. A text without a value changes nothing and
// the hub is not told.
void TQuickParamsFrm::cbbScreenChange() {
  TMediaInfo* Item = Current();
  if (!Item || !Item->VideoCodec) return;
  const auto Value =
      ValueForChoice(VideoLists(*Item->VideoCodec, &TMediaInfo::Aspect), PickedText(cbbScreen));
  if (!Value) return;
  Item->Aspect = *Value;
  // Comes after the store, because a settings listener such as FillControlData reads the item's
  // fields again.
  SettingsChanged(Item);
}

void TQuickParamsFrm::cbbFrmSizeChange() {
  TMediaInfo* Item = Current();
  if (!Item || !Item->VideoCodec) return;
  const auto Value =
      ValueForChoice(VideoLists(*Item->VideoCodec, &TMediaInfo::FrameSize), PickedText(cbbFrmSize));
  if (!Value) return;
  Item->FrameSize = *Value;
  SettingsChanged(Item);
}

void TQuickParamsFrm::cbbVQualityChange() {
  TMediaInfo* Item = Current();
  if (!Item || !Item->Profile || Item->Profile->VideoCodecs.empty()) return;
  if (!Item->VideoCodec || !Item->VideoCodec->BitrateItems) return;
  // Here the position in the list is what counts, unlike the proportion and frame size lists,
  // which go by text.
  const auto Bitrate =
      BitrateForQuality(Item->VideoCodec->BitrateItems, cbbVQuality->currentIndex());
  if (!Bitrate) return;  // custom: the bit rate stays as it is
  StoreItemSetting(*Item, *VideoSettingOf(&TMediaInfo::VideoBitrate), *Bitrate);
  SettingsChanged(Item);
}

void TQuickParamsFrm::cbbAQualityChange() {
  TMediaInfo* Item = Current();
  if (!Item || !Item->AudioCodec || !Item->AudioCodec->BitrateItems) return;
  const auto Bitrate =
      BitrateForQuality(Item->AudioCodec->BitrateItems, cbbAQuality->currentIndex());
  if (!Bitrate) return;
  StoreItemSetting(*Item, *AudioSettingOf(&TMediaInfo::AudioBitrate), *Bitrate);
  SettingsChanged(Item);
}

// The button is hidden; the main window's operation behind it does nothing.
void TQuickParamsFrm::btnDetailsParamsClick() {}
