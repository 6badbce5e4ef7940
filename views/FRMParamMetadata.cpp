/*
 * Builds one labelled edit per row of the tag table and writes each change the user types straight
 * into the current item's tags. Table row, FEdits entry and the index captured by the connection
 * belong together by position, so the three must keep the same order.
 */
#include "views/FRMParamMetadata.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "catalogue/TagSettings.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/FRMParamRows.h"
#include "views/Globals.h"

namespace {

constexpr int FieldWidth = 120;

TMediaInfo* Current() { return PfDataAdapter ? PfDataAdapter->CurrentItem : nullptr; }

}  // namespace

TParamMetadataFrm::TParamMetadataFrm(QWidget* Parent) : QFrame(Parent) {
  setObjectName("ParamMetadataFrm");
  TParamRows Rows;
  const std::vector<TTagRow>& Table = TagSettings();
  for (size_t I = 0; I < Table.size(); ++I) {
    const TTagRow& Row = Table[I];
    auto* Edit = new QLineEdit(this);
    Edit->setObjectName(QString::fromUtf8(Row.PageEdit));
    Edit->setFixedSize(FieldWidth, 22);
    Edit->setEnabled(false);
    // Year and track are numbers in every container; the page takes nothing else.
    if (Row.Number) {
      // The pattern accepts empty text too, so a number can be removed; nine digits, at most
      // 999999999, still fit a 32-bit int.
      Edit->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), Edit));
      Edit->setMaxLength(9);
    }
    const QString Caption = tr(Row.PageCaption);
    auto* Label = new QLabel(Caption, this);
    // Drops the first three characters of the edit's name and puts "lbl" there, so PageEdit must
    // be at least three characters long.
    Label->setObjectName(QStringLiteral("lbl") + QString::fromUtf8(Row.PageEdit + 3));
    Label->setBuddy(Edit);
    Edit->setAccessibleName(Caption);
    Rows.push_back({Label, Edit});
    FEdits.push_back(Edit);
    // textEdited comes from typing only; the setText calls of FillControlData therefore store
    // nothing back.
    connect(Edit, &QLineEdit::textEdited, this, [this, I] { EditChanged(I); });
  }
  LayOutParamRows(this, Rows, QMargins(8, 4, 6, 4), 28, 0);
  // The 8 is the top and bottom margin, 4 each: five rows need 5 * 28 + 8 = 148 pixels.
  setMinimumHeight(28 * static_cast<int>(Rows.size()) + 8);
  FillControlData();
  ResetControlsState(false, Current() && !Current()->Converting);
}

void TParamMetadataFrm::FillControlData() {
  const TMediaInfo* Item = Current();
  if (!Item) return;
  const std::vector<TTagRow>& Table = TagSettings();
  for (size_t I = 0; I < Table.size(); ++I)
    FEdits[I]->setText(QString::fromStdString(Item->Tags.*Table[I].Field));
}

void TParamMetadataFrm::ResetControlsState(bool Clear, bool Enabled) {
  for (QLineEdit* Edit : FEdits) {
    if (Clear) Edit->clear();
    Edit->setEnabled(Enabled);
  }
}

void TParamMetadataFrm::EditChanged(size_t Row) {
  TMediaInfo* Item = Current();
  if (!Item) return;
  StoreItemTag(Item->Tags, TagSettings().at(Row), FEdits[Row]->text().toStdString());
  if (PfDataAdapter) PfDataAdapter->ItemSettingsChanged(Item);
}
