#include "views/FRMParamCommen.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/SubtitleSources.h"
#include "views/FRMParamRows.h"
#include "views/Globals.h"
#include "views/UnitParamRules.h"
#include "views/UnitSubtitleChoice.h"

namespace {

constexpr int FieldWidth = 96;

// Asked anew at each use, since the current item can change between two calls; null without a hub
// or an item.
TMediaInfo* Current() { return PfDataAdapter ? PfDataAdapter->CurrentItem : nullptr; }

QLineEdit* MakeTimeField(QWidget* Parent, const char* Name) {
  auto* Field = new QLineEdit(QString::fromUtf8(ZeroTimeText), Parent);
  Field->setObjectName(QString::fromUtf8(Name));
  Field->setFixedSize(FieldWidth, 22);
  Field->setReadOnly(true);
  Field->setEnabled(false);  // the page shows the times; they are never edited here
  return Field;
}

}  // namespace

TParamCommenFrm::TParamCommenFrm(QWidget* Parent) : QFrame(Parent) {
  setObjectName("ParamCommenFrm");
  resize(200, 174);
  ShowWarning = [](QWidget* Owner, const QString& Text) {
    QMessageBox::warning(Owner, QString(), Text, QMessageBox::Ok);
  };
  cbbExtName = MakePickList(this, "cbbExtName", FieldWidth);
  sTimePickerStart = MakeTimeField(this, "sTimePickerStart");
  sTimePickerEnd = MakeTimeField(this, "sTimePickerEnd");
  lblExtName =
      MakeBuddyLabel(this, "lblExtName", QT_TRANSLATE_NOOP("Params", "文件扩展名:"), cbbExtName);
  lblStartTime = MakeBuddyLabel(this, "lblStartTime", QT_TRANSLATE_NOOP("Params", "开始时间:"),
                                sTimePickerStart);
  lblEndTime =
      MakeBuddyLabel(this, "lblEndTime", QT_TRANSLATE_NOOP("Params", "结束时间:"), sTimePickerEnd);

  chkAlwaysEncode = new QCheckBox(tr("总是重新编码"), this);
  chkAlwaysEncode->setObjectName("chkAlwaysEncode");
  chkAlwaysEncode->setToolTip(tr("不直接复制已符合方案的视频或音频, 一律重新编码"));
  chkAlwaysEncode->setEnabled(false);

  cbbSubtitles = MakePickList(this, "cbbSubtitles", FieldWidth);
  lblSubtitles = new QLabel(tr("字幕:"), this);
  lblSubtitles->setObjectName("lblSubtitles");
  lblSubtitles->setBuddy(cbbSubtitles);
  chkBurnSubtitles = new QCheckBox(tr("烧录字幕"), this);
  chkBurnSubtitles->setObjectName("chkBurnSubtitles");
  chkBurnSubtitles->setToolTip(tr("把选中的字幕画进画面 (在裁剪之后, 水印之前)"));
  chkBurnSubtitles->setEnabled(false);

  // This page has no bands to keep to: rows a little closer than the striped pages' leave room
  // for every row of the pages below it in the window's default size.
  constexpr int RowHeight = 24;
  QGridLayout* Grid = LayOutParamRows(
      this,
      {{lblExtName, cbbExtName}, {lblStartTime, sTimePickerStart}, {lblEndTime, sTimePickerEnd}},
      QMargins(8, 1, 6, 1), RowHeight, 0);
  Grid->setRowMinimumHeight(3, RowHeight);
  Grid->addWidget(chkAlwaysEncode, 3, 0, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
  Grid->setRowMinimumHeight(4, RowHeight);
  Grid->addWidget(lblSubtitles, 4, 0, Qt::AlignLeft | Qt::AlignVCenter);
  Grid->addWidget(cbbSubtitles, 4, 1, Qt::AlignLeft | Qt::AlignVCenter);
  Grid->setRowMinimumHeight(5, RowHeight);
  Grid->addWidget(chkBurnSubtitles, 5, 0, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);

  connect(cbbExtName, &QComboBox::activated, this, &TParamCommenFrm::cbbExtNameChange);
  connect(sTimePickerStart, &QLineEdit::textEdited, this, &TParamCommenFrm::sTimePickerStartChange);
  connect(sTimePickerEnd, &QLineEdit::textEdited, this, &TParamCommenFrm::sTimePickerEndChange);
  connect(chkAlwaysEncode, &QCheckBox::clicked, this, &TParamCommenFrm::chkAlwaysEncodeClick);
  connect(cbbSubtitles, &QComboBox::activated, this, &TParamCommenFrm::cbbSubtitlesChange);
  connect(chkBurnSubtitles, &QCheckBox::clicked, this, &TParamCommenFrm::cbbSubtitlesChange);
}

void TParamCommenFrm::FillSubtitles() {
  const TMediaInfo* Item = Current();
  cbbSubtitles->clear();
  if (!Item) return;
  const bool Soft = ExtensionTakesSoftSubtitles(Item->OutputExt);
  const int Count = static_cast<int>(Item->Subtitles.size());
  cbbSubtitles->addItems(SubtitleEntries(*Item, Soft));
  // The list is as narrow as the page; its entries open at their whole width.
  cbbSubtitles->view()->setMinimumWidth(cbbSubtitles->view()->sizeHintForColumn(0) + 8);
  cbbSubtitles->setCurrentIndex(SubtitleRowOf(Item->SubtitleChoice, Count));
  cbbSubtitles->setEnabled(Count > 0);
  // Where the output takes no text subtitles, a chosen track can only be burnt in.
  chkBurnSubtitles->setEnabled(Count > 0 && Soft);
  chkBurnSubtitles->setChecked(Item->SubtitleChoice.Burnt >= 0);
}

void TParamCommenFrm::cbbSubtitlesChange() {
  TMediaInfo* Item = Current();
  if (!Item) return;
  const int Count = static_cast<int>(Item->Subtitles.size());
  Item->SubtitleChoice =
      SubtitleChoiceOf(cbbSubtitles->currentIndex(), chkBurnSubtitles->isChecked(), Count,
                       ExtensionTakesSoftSubtitles(Item->OutputExt));
  FillSubtitles();
  if (PfDataAdapter) PfDataAdapter->ItemSettingsChanged(Item);
}

void TParamCommenFrm::FillControlData() {
  const TMediaInfo* Item = Current();
  if (!Item || !Item->Profile) return;
  const TProfile& P = *Item->Profile;
  // The selection shows the profile's default, also when the item holds another extension.
  SetChoiceEntries(cbbExtName, P.ExtNames, FindChoice(P.ExtNames, P.DefaultExt));
  const TGeneralTimes Times = GeneralPageTimes(*Item);
  sTimePickerStart->setText(QString::fromStdString(Times.Start));
  sTimePickerEnd->setText(QString::fromStdString(Times.End));
  chkAlwaysEncode->setChecked(Item->AlwaysEncode);
  FillSubtitles();
}

void TParamCommenFrm::ResetControlsState(bool Clear, bool Enabled) {
  if (Clear) {
    cbbExtName->clear();
    sTimePickerStart->setText(QString::fromUtf8(ZeroTimeText));
    sTimePickerEnd->setText(QString::fromUtf8(ZeroTimeText));
  }
  cbbExtName->setEnabled(Enabled);
  if (Clear) chkAlwaysEncode->setChecked(false);
  chkAlwaysEncode->setEnabled(Enabled);
  if (Clear) {
    cbbSubtitles->clear();
    chkBurnSubtitles->setChecked(false);
  }
  cbbSubtitles->setEnabled(Enabled && cbbSubtitles->count() > 1);
  chkBurnSubtitles->setEnabled(Enabled && cbbSubtitles->count() > 1);
}

void TParamCommenFrm::cbbExtNameChange() {
  TMediaInfo* Item = Current();
  if (!Item) return;
  Item->OutputExt = PickedText(cbbExtName);
  // A track kept as a stream becomes burnt in where the new container takes no text subtitles.
  // Streams kept beside a burnt-in track go too: that container has no place for them.
  if (!ExtensionTakesSoftSubtitles(Item->OutputExt)) {
    if (Item->SubtitleChoice.Burnt < 0 && !Item->SubtitleChoice.Kept.empty())
      Item->SubtitleChoice = {{}, Item->SubtitleChoice.Kept.front()};
    else if (Item->SubtitleChoice.Burnt >= 0)
      Item->SubtitleChoice.Kept.clear();
  }
  FillSubtitles();
  if (PfDataAdapter) PfDataAdapter->ItemSettingsChanged(Item);
}

void TParamCommenFrm::sTimePickerStartChange() {
  TMediaInfo* Item = Current();
  if (!Item) return;
  const std::string Start = sTimePickerStart->text().toStdString();
  if (StartTimeAccepted(Start, sTimePickerEnd->text().toStdString())) {
    Item->StartTime = Start;
    return;
  }
  sTimePickerStart->setText(QString::fromUtf8(ZeroTimeText));
  if (ShowWarning)
    ShowWarning(window(), QCoreApplication::translate("Params", StartTimeWarningText));
}

// A copied stream counts with its own bit rate, so the size estimate changes too.
void TParamCommenFrm::chkAlwaysEncodeClick() {
  TMediaInfo* Item = Current();
  if (!Item) return;
  Item->AlwaysEncode = chkAlwaysEncode->isChecked();
  if (PfDataAdapter) PfDataAdapter->ItemSettingsChanged(Item);
}

// The end field only shows the item's length.
void TParamCommenFrm::sTimePickerEndChange() {}
