#pragma once
// The media list: a heading row above a scroll box holding one TVidoeItemFrm per added file. It
// adds, removes and reorders rows, keeps the selection (what a profile choice and a conversion
// apply to), tells the hub which item is current, and gives a chosen profile to the selected rows.
// The conversion run (converter, logger, FTasks, FConverting) lives in this frame as well.

#include <QFrame>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "views/UnitItemSelection.h"

class QHeaderView;
class QLabel;
class QScrollArea;
class QWidget;
class TMediaInfo;
class TProfile;
class TVidoeItemFrm;

class TVideoListFrm : public QFrame, private TSelectionHost {
  Q_OBJECT

 public:
  // Registers CurrentProfileChanged in profile slot 1 of the hub (PfDataAdapter, when set) and
  // sets the media libraries up if that has not happened yet.
  explicit TVideoListFrm(QWidget* Owner);
  ~TVideoListFrm() override;

  // Adds one row per file that opens, taking the names from the last to the first: one add shows
  // its files in reverse order, below the rows already there. Paths are UTF-8.
  void AddFiles(const std::vector<std::string>& Names);
  void AddFiles(const QStringList& Names);

  // From a row's buttons.
  void RemoveItem(TVidoeItemFrm* Row);
  void MoveItemUp(TVidoeItemFrm* Row);
  void MoveItemDown(TVidoeItemFrm* Row);
  // From a press in a row: decides the selection; returns whether that row is now selected.
  bool ClickItem(const std::string& Name, Qt::KeyboardModifiers Keys, TMediaInfo* Item);

  // The main window's commands.
  void RemoveSelected();
  void ClearAll();
  void SelectAll();
  void UnselectAll();
  void ClearSelection();

  // After a parameter change: the current item's row (pop-up opened from a row) or the selected
  // rows recompute their size estimate.
  void RefreshItemRows();
  // After the effects editor closed: the current item's effects button and size estimate.
  void SetEffectMark(bool HasEffect);
  // Hub listener (profile slot 1): gives P to the current item or to the selected items.
  void CurrentProfileChanged(TProfile* P);

  // FConverting: a conversion run is active.
  bool Converting() const { return FConverting; }

  int RowCount() const { return static_cast<int>(FRows.size()); }
  TVidoeItemFrm* RowAt(int Index) const;
  int RowIndex(const TVidoeItemFrm* Row) const;
  TVidoeItemFrm* FindRow(const std::string& ItemName) const;
  TVidoeItemFrm* CurrentRow() const;
  // FSelection: the selected items in the order they were selected.
  const TItemSelection& Selection() const { return FSelection; }

  // Told when ClearSelection empties the selection; the quick parameter panel resets its controls
  // here (ResetControlsState with false, false) once it exists.
  std::function<void()> OnSelectionCleared;

  // The form's controls.
  QHeaderView* shdrcntrlHeader = nullptr;
  QScrollArea* scrlbxVLContent = nullptr;
  QLabel* imgGuideInfo = nullptr;
  QLabel* imgIdxpic = nullptr;

 public slots:
  void scrlbxVLContentResize();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  // TSelectionHost
  std::vector<std::string> RowNames() const override;
  TMediaInfo* RowItem(const std::string& Name) const override;
  bool IsConverting(const std::string& Name) const override;
  void SetRowLook(const std::string& Name, bool Selected) override;
  void FreeRow(const std::string& Name) override;
  TMediaInfo* CurrentItem() const override;
  void SetCurrentItem(TMediaInfo* Item) override;
  void SelectionCleared() override;

  void LayoutRows();
  void PlaceGuides();

  TItemSelection FSelection;
  bool FConverting = false;
  QWidget* FContent = nullptr;
  std::vector<TVidoeItemFrm*> FRows;  // top to bottom
  bool FGuidesShown = true;
  // The current item when no hub is set up (a list shown on its own).
  TMediaInfo* FOwnCurrent = nullptr;
};
