#include "views/FRMParamCommen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "catalogue/UnitPfDataAdapter.h"
#include "views/FRMParamRows.h"
#include "views/Globals.h"
#include "views/UnitParamRules.h"

namespace {

constexpr int FieldWidth = 96;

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
  resize(200, 118);
  ShowWarning = [](QWidget* Owner, const QString& Text) {
    QMessageBox::warning(Owner, QString(), Text, QMessageBox::Ok);
  };
  cbbExtName = MakePickList(this, "cbbExtName", FieldWidth);
  sTimePickerStart = MakeTimeField(this, "sTimePickerStart");
  sTimePickerEnd = MakeTimeField(this, "sTimePickerEnd");
  lblExtName = MakeBuddyLabel(this, "lblExtName", "文件扩展名:", cbbExtName);
  lblStartTime = MakeBuddyLabel(this, "lblStartTime", "开始时间:", sTimePickerStart);
  lblEndTime = MakeBuddyLabel(this, "lblEndTime", "结束时间:", sTimePickerEnd);

  chkAlwaysEncode = new QCheckBox(QStringLiteral("总是重新编码"), this);
  chkAlwaysEncode->setObjectName("chkAlwaysEncode");
  chkAlwaysEncode->setToolTip(QStringLiteral("不直接复制已符合方案的视频或音频, 一律重新编码"));
  chkAlwaysEncode->setEnabled(false);

  QGridLayout* Grid = LayOutParamRows(
      this,
      {{lblExtName, cbbExtName}, {lblStartTime, sTimePickerStart}, {lblEndTime, sTimePickerEnd}},
      QMargins(8, 1, 6, 1), 28, 0);
  Grid->setRowMinimumHeight(3, 28);
  Grid->addWidget(chkAlwaysEncode, 3, 0, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);

  connect(cbbExtName, &QComboBox::activated, this, &TParamCommenFrm::cbbExtNameChange);
  connect(sTimePickerStart, &QLineEdit::textEdited, this, &TParamCommenFrm::sTimePickerStartChange);
  connect(sTimePickerEnd, &QLineEdit::textEdited, this, &TParamCommenFrm::sTimePickerEndChange);
  connect(chkAlwaysEncode, &QCheckBox::clicked, this, &TParamCommenFrm::chkAlwaysEncodeClick);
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
}

void TParamCommenFrm::cbbExtNameChange() {
  TMediaInfo* Item = Current();
  if (!Item) return;
  Item->OutputExt = PickedText(cbbExtName);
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
  if (ShowWarning) ShowWarning(window(), QString::fromUtf8(StartTimeWarningText));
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
