#include "views/FRMParamRows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "views/UnitParamRules.h"

namespace {

QColor Rgb(unsigned Value) {
  return QColor((Value >> 16) & 0xFF, (Value >> 8) & 0xFF, Value & 0xFF);
}

}  // namespace

QComboBox* MakePickList(QWidget* Parent, const char* Name, int Width) {
  auto* List = new QComboBox(Parent);
  List->setObjectName(QString::fromUtf8(Name));
  List->setEditable(false);
  List->setFixedSize(Width, 22);
  List->setFocusPolicy(Qt::StrongFocus);
  List->setEnabled(false);
  return List;
}

QLabel* MakeBuddyLabel(QWidget* Parent, const char* Name, const char* Text, QWidget* Buddy) {
  auto* Label = new QLabel(QString::fromUtf8(Text), Parent);
  Label->setObjectName(QString::fromUtf8(Name));
  Label->setBuddy(Buddy);
  return Label;
}

QFrame* MakeTitleStrip(QWidget* Parent, const char* Name, const char* Caption, int Height) {
  auto* Strip = new QFrame(Parent);
  Strip->setObjectName(QString::fromUtf8(Name));
  Strip->setFixedHeight(Height);
  Strip->setStyleSheet(
      QStringLiteral(
          "QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfbfc, "
          "stop:0.5 #e4e7eb, stop:1 #ccd0d7); border-bottom: 1px solid #a3a9b2; }"
          "QFrame#%1 QLabel { background: transparent; color: #333333; font-weight: bold; }")
          .arg(Strip->objectName()));
  auto* Row = new QHBoxLayout(Strip);
  Row->setContentsMargins(8, 0, 4, 0);
  auto* Text = new QLabel(QString::fromUtf8(Caption), Strip);
  Text->setObjectName(QString::fromUtf8(Name) + QStringLiteral("Caption"));
  Row->addWidget(Text, 1);
  return Strip;
}

void SetChoiceEntries(QComboBox* List, const TOptStringList& Entries, int Selected) {
  SetChoiceEntries(List, Entries ? *Entries : TStringList(), Entries ? Selected : -1);
}

void SetChoiceEntries(QComboBox* List, const TStringList& Entries, int Selected) {
  List->clear();
  for (const std::string& E : Entries) List->addItem(QString::fromStdString(E));
  List->setCurrentIndex(Selected >= 0 && Selected < List->count() ? Selected : -1);
}

std::string PickedText(const QComboBox* List) { return List->currentText().toStdString(); }

TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPaintBox::paintEvent(QPaintEvent*) {
  if (!OnPaint) return;
  QPainter Painter(this);
  OnPaint(Painter);
}

void PaintStripes(QPainter& Painter, int Height) {
  for (const TStripeBand& B : StripeBands(Height))
    Painter.fillRect(QRect(QPoint(B.Left, B.Top), QPoint(B.Right - 1, B.Bottom - 1)),
                     Rgb(B.Even ? StripeEvenRgb : StripeOddRgb));
  Painter.setPen(Rgb(StripeLineRgb));
  Painter.drawLine(StripeLineX, 0, StripeLineX, Height);
}
