#pragma once
// Pieces the quick parameter panel and the parameter pages are built from: labelled pick-only
// lists, filling a list from a choice list, the title strip of a panel, and the paint box of the
// striped pages.

#include <QFrame>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/CommaText.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QPainter;

// A pick-only drop-down list (the user cannot type), disabled until a panel enables it.
QComboBox* MakePickList(QWidget* Parent, const char* Name, int Width);
// A pick-only list as wide as its row gives it whose closed text, when too wide, is cut in the
// middle ("1: undeter…1-channel"), so that both the number and the end show; the whole text is
// in the opened list and, for a reader, in the list's current text.
QComboBox* MakeMiddleCutPickList(QWidget* Parent, const char* Name, int MinimumWidth);
// A label for Buddy: a keyboard user reaches the list through it, and the list's accessible name
// is the label's text.
QLabel* MakeBuddyLabel(QWidget* Parent, const char* Name, const char* Text, QWidget* Buddy);
// A title strip with a caption, as the panels' headers are drawn.
QFrame* MakeTitleStrip(QWidget* Parent, const char* Name, const char* Caption, int Height);

// Lays label and field pairs out one pair a row, labels at the left and fields at the right edge,
// each row at least RowHeight high. A pair without a field puts its label alone on its row; one
// without a label gives its field the whole row, across the labels' column.
using TParamRows = std::vector<std::pair<QLabel*, QWidget*>>;
QGridLayout* LayOutParamRows(QWidget* Owner, const TParamRows& Rows, const QMargins& Margins,
                             int RowHeight, int Spacing);

// Makes Entries the list's entries (empty without a list) and selects Selected (-1: none).
// Programmatic changes reach no pick handler: those are bound to the user's picks only.
void SetChoiceEntries(QComboBox* List, const TOptStringList& Entries, int Selected);
void SetChoiceEntries(QComboBox* List, const TStringList& Entries, int Selected);
// The text of the entry the user picked, as the catalogue holds it.
std::string PickedText(const QComboBox* List);

// The pages' paint box pb1: it paints nothing itself but asks its page (OnPaint).
class TPaintBox : public QWidget {
 public:
  explicit TPaintBox(QWidget* Parent);
  std::function<void(QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

// A page of the parameter bar whose rows sit on the striped paint box pb1 (the video and audio
// pages), one row per band.
class TStripedPage : public QFrame {
  Q_OBJECT

 public:
  explicit TStripedPage(QWidget* Parent);
  TPaintBox* pb1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  // The same on both pages: bands every 28 pixels and the line between labels and lists.
  void pb1Paint(QPainter& Painter);
  // Lays the page's rows out on the bands.
  void LayOutRows(const TParamRows& Rows);
};
