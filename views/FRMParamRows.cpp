/*
 * Builds the lists, labels and title strips of the parameter panels and lays them out in rows. A
 * choice list entry has two texts: the shown one in the interface language and, as item data, the
 * catalogue's caption; SetChoiceEntries writes both and PickedText reads back the second.
 * TStripedPage puts its painted bands behind such rows, so the grid's margins and row height have
 * to agree with the geometry of pb1.
 */
#include "views/FRMParamRows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "catalogue/TextLanguage.h"
#include "views/UnitParamRules.h"

namespace {

// Splits 0xRRGGBB into its channels: 0x336699 gives 51, 102, 153.
QColor Rgb(unsigned Value) {
  return QColor((Value >> 16) & 0xFF, (Value >> 8) & 0xFF, Value & 0xFF);
}

}  // namespace

namespace {

// Paints the closed list in the two steps of a normal combo box, frame and then label, with the
// text shortened in between.
class TMiddleCutList : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter Painter(this);
    QStyleOptionComboBox Opt;
    initStyleOption(&Opt);
    Painter.drawComplexControl(QStyle::CC_ComboBox, Opt);
    const QRect Field =
        style()->subControlRect(QStyle::CC_ComboBox, &Opt, QStyle::SC_ComboBoxEditField, this);
    // Changes only the style option of this one painting; currentText() of the list keeps the
    // whole entry.
    Opt.currentText = fontMetrics().elidedText(Opt.currentText, Qt::ElideMiddle, Field.width());
    Painter.drawControl(QStyle::CE_ComboBoxLabel, Opt);
  }
};

void SetUpPickList(QComboBox* List, const char* Name) {
  List->setObjectName(QString::fromUtf8(Name));
  List->setEditable(false);
  // Tab and a click give the list the focus, the mouse wheel does not.
  List->setFocusPolicy(Qt::StrongFocus);
  List->setEnabled(false);
}

}  // namespace

QComboBox* MakePickList(QWidget* Parent, const char* Name, int Width) {
  auto* List = new QComboBox(Parent);
  SetUpPickList(List, Name);
  List->setFixedSize(Width, 22);
  return List;
}

QComboBox* MakeMiddleCutPickList(QWidget* Parent, const char* Name, int MinimumWidth) {
  auto* List = new TMiddleCutList(Parent);
  SetUpPickList(List, Name);
  List->setMinimumWidth(MinimumWidth);
  List->setFixedHeight(22);
  List->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Its own width, not its longest entry's, decides how wide the row lets it be.
  List->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  List->setMinimumContentsLength(1);
  return List;
}

QLabel* MakeBuddyLabel(QWidget* Parent, const char* Name, const char* Text, QWidget* Buddy) {
  // Text is a key of the parameter pages' texts (QT_TRANSLATE_NOOP("Params", ...)).
  auto* Label = new QLabel(QCoreApplication::translate("Params", Text), Parent);
  Label->setObjectName(QString::fromUtf8(Name));
  Label->setBuddy(Buddy);
  return Label;
}

QFrame* MakeTitleStrip(QWidget* Parent, const char* Name, const char* Caption, int Height) {
  auto* Strip = new QFrame(Parent);
  Strip->setObjectName(QString::fromUtf8(Name));
  Strip->setFixedHeight(Height);
  // The sheet selects the strip by its object name, so the name has to be set before; without the
  // selector the background and border would also reach child frames such as the caption label.
  Strip->setStyleSheet(
      QStringLiteral(
          "QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfbfc, "
          "stop:0.5 #e4e7eb, stop:1 #ccd0d7); border-bottom: 1px solid #a3a9b2; }"
          "QFrame#%1 QLabel { background: transparent; color: #333333; font-weight: bold; }")
          .arg(Strip->objectName()));
  auto* Row = new QHBoxLayout(Strip);
  Row->setContentsMargins(8, 0, 4, 0);
  auto* Text = new QLabel(QCoreApplication::translate("Params", Caption), Strip);
  Text->setObjectName(QString::fromUtf8(Name) + QStringLiteral("Caption"));
  Row->addWidget(Text, 1);
  return Strip;
}

void SetChoiceEntries(QComboBox* List, const TOptStringList& Entries, int Selected) {
  SetChoiceEntries(List, Entries ? *Entries : TStringList(), Entries ? Selected : -1);
}

void SetChoiceEntries(QComboBox* List, const TStringList& Entries, int Selected) {
  List->clear();
  // The catalogue's caption is what is stored; the list shows it in the interface language.
  for (const std::string& E : Entries)
    List->addItem(QString::fromStdString(CaptionInCatalogueLanguage(E)), QString::fromStdString(E));
  // Qt selects the first entry by itself when an empty list gets one, so "none" has to be set
  // explicitly. An index out of range counts as none: with three entries, 3 gives -1.
  List->setCurrentIndex(Selected >= 0 && Selected < List->count() ? Selected : -1);
}

std::string PickedText(const QComboBox* List) {
  // Entries added without data give an invalid value, and their shown text is taken instead; with
  // nothing selected the result is empty.
  const QVariant Stored = List->currentData();
  return (Stored.isValid() ? Stored.toString() : List->currentText()).toStdString();
}

TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent) {
  // Mouse events pass through to the page, as if the paint box were not there.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPaintBox::paintEvent(QPaintEvent*) {
  if (!OnPaint) return;
  QPainter Painter(this);
  OnPaint(Painter);
}

QGridLayout* LayOutParamRows(QWidget* Owner, const TParamRows& Rows, const QMargins& Margins,
                             int RowHeight, int Spacing) {
  auto* Grid = new QGridLayout(Owner);
  Grid->setContentsMargins(Margins);
  Grid->setHorizontalSpacing(4);
  Grid->setVerticalSpacing(Spacing);
  int Row = 0;
  for (const auto& [Label, Field] : Rows) {
    // Set for each pair before its widgets are looked at, so a pair with neither label nor field
    // still leaves an empty row.
    Grid->setRowMinimumHeight(Row, RowHeight);
    if (Label && Field) {
      Grid->addWidget(Label, Row, 0, Qt::AlignVCenter);
      Grid->addWidget(Field, Row, 1, Qt::AlignRight | Qt::AlignVCenter);
    } else if (Label) {
      Grid->addWidget(Label, Row, 0, 1, 2, Qt::AlignVCenter);
    } else if (Field) {
      // No horizontal alignment here, so an expanding field fills the row; AlignRight would hold
      // it at its preferred width.
      Grid->addWidget(Field, Row, 0, 1, 2, Qt::AlignVCenter);
    }
    ++Row;
  }
  // Spare width goes to the labels' column, which keeps the fields at the right edge.
  Grid->setColumnStretch(0, 1);
  return Grid;
}

TStripedPage::TStripedPage(QWidget* Parent) : QFrame(Parent) {
  pb1 = new TPaintBox(this);
  pb1->setObjectName("pb1");
  pb1->OnPaint = [this](QPainter& Painter) { pb1Paint(Painter); };
}

void TStripedPage::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  // Behind the rows, one pixel in from each edge.
  pb1->setGeometry(rect().adjusted(1, 1, -1, -1));
  pb1->lower();
}

void TStripedPage::pb1Paint(QPainter& Painter) {
  const int Height = pb1->height();
  for (const TStripeBand& B : StripeBands(Height))
    Painter.fillRect(QRect(QPoint(B.Left, B.Top), QPoint(B.Right - 1, B.Bottom - 1)),
                     Rgb(B.Even ? StripeEvenRgb : StripeOddRgb));
  Painter.setPen(Rgb(StripeLineRgb));
  Painter.drawLine(StripeLineX, 0, StripeLineX, Height);
}

// The top margin of 1 equals the inset of pb1, so each row starts with its band as long as the
// rows keep their minimum height. Another margin or any spacing would shift the fields against the
// stripes.
void TStripedPage::LayOutRows(const TParamRows& Rows) {
  LayOutParamRows(this, Rows, QMargins(6, 1, 6, 1), StripeRowHeight, 0);
}
