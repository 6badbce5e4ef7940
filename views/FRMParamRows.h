#pragma once
// Pieces the quick parameter panel and the parameter pages are built from: labelled pick-only
// lists, filling a list from a choice list, the title strip of a panel, and the paint box of the
// striped pages.

#include <QFrame>
#include <QWidget>
#include <functional>
#include <string>

#include "catalogue/CommaText.h"

class QComboBox;
class QLabel;
class QPainter;

// A pick-only drop-down list (the user cannot type), disabled until a panel enables it.
QComboBox* MakePickList(QWidget* Parent, const char* Name, int Width);
// A label for Buddy: a keyboard user reaches the list through it, and the list's accessible name
// is the label's text.
QLabel* MakeBuddyLabel(QWidget* Parent, const char* Name, const char* Text, QWidget* Buddy);
// A title strip with a caption, as the panels' headers are drawn.
QFrame* MakeTitleStrip(QWidget* Parent, const char* Name, const char* Caption, int Height);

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

// The striped background of the video and audio pages, for a box Height pixels high.
void PaintStripes(QPainter& Painter, int Height);
