#pragma once
// The borderless pop-up in which the user picks a conversion profile: categories on the left,
// the hovered category's profiles on the right, both drawn by the window. Hovering selects,
// a click on a profile makes it the hub's current profile and hides the window. Resting the
// pointer on a scroll button moves the profile selection one entry every 100 ms.
// From the keyboard: the categories have the focus when the window opens; Up/Down move through
// them (showing their profiles as hovering does), Right or Tab enters the profiles, Up/Down move
// there, Enter picks as a click does, Left goes back, Esc closes.

#include <QListWidget>
#include <QWidget>
#include <string>

#include "app/UnitFloatConvertRules.h"

class QLabel;
class QPushButton;
class QTimer;
class TProfile;

// Data roles of the list entries: the entry's text (catalogue line, or "Profile" + position) and,
// for profiles, the carried TProfile.
inline constexpr int EntryTextRole = Qt::UserRole + 1;
inline constexpr int EntryProfileRole = Qt::UserRole + 2;
// A catalogue line's name in the interface language, when the catalogue gives one for it.
inline constexpr int EntryDisplayNameRole = Qt::UserRole + 3;

class TFloatConvertForm : public QWidget {
  Q_OBJECT

 public:
  explicit TFloatConvertForm(QWidget* Owner);

  // The category entries become the hub's catalogue lines (the category selection is reset; the
  // profile column keeps what it showed).
  void FormShow();
  // The profile column shows the profiles of the catalogue named CategoryName.
  void FillProfiles(const std::string& CategoryName);

  // Pointer handlers, reached from the lists' events and callable from tests.
  void lstCatelogMouseMove(const QPoint& Pos);
  void lstProfilesMouseMove(const QPoint& Pos);
  void lstProfilesClick();
  void tmrScrolUPTimer();
  void tmrSrollDownTimer();

  // The keyboard's steps (also reached from tests).
  void CategoryKey(int Key);
  void ProfileKey(int Key);

  // A screen reader's press on an entry: the category at Row shows its profiles (as hovering
  // does); the profile at Row is picked (as a click does).
  void PressCategory(int Row);
  void PressProfile(int Row);

  // The profile carried by the entry at Row of the profile list (nullptr when none).
  TProfile* ProfileAt(int Row) const;

  // Hover memories shared by every window of the program's run.
  static THoverMemory LastCatalogueLine;
  static THoverMemory LastProfileEntry;

  QWidget* scrlbxCatelog = nullptr;
  QLabel* spnlCattitle = nullptr;
  QListWidget* lstCatelog = nullptr;
  QWidget* scrlbxProList = nullptr;
  QPushButton* btnScrollUP = nullptr;
  QListWidget* lstProfiles = nullptr;
  QPushButton* btnScrollDown = nullptr;
  QTimer* tmrScrollUP = nullptr;
  QTimer* tmrSrollDown = nullptr;

 protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // Row of the selected profile entry, -1 when none is selected.
  int SelectedProfileRow() const;
  // Shows the profiles of the category at Row as hovering it would.
  void TakeCategory(int Row);
  void EnterProfiles();
  // A key pressed in one of the columns; true when the window used it.
  bool ColumnKey(QObject* Column, int Key);
};
