#pragma once
// The media list: a heading row above a scroll box holding one TVidoeItemFrm per added file. It
// adds, removes and reorders rows, keeps the selection (what a profile choice and a conversion
// apply to), tells the hub which item is current, and gives a chosen profile to the selected rows.
// The items and their conversion run are the run model's (TConversionRun); the list shows them.

#include <QFrame>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "conversion/ConversionRun.h"
#include "conversion/ItemState.h"
#include "views/FRMVideoItem.h"
#include "views/UnitItemSelection.h"

class QHeaderView;
class QLabel;
class QScrollArea;
class QWidget;
class TMediaInfo;
class TMediaItemData;
class TProfile;
class TVidoeItemFrm;

class TVideoListFrm : public QFrame, public TRowHost, private TSelectionHost {
  Q_OBJECT

 public:
  // The name it listens to the hub under (the application orders the listeners by it).
  static constexpr const char* HubName = "media-list";

  // Registers CurrentProfileChanged in profile slot 1 of the hub (PfDataAdapter, when set) and
  // sets the media libraries up if that has not happened yet.
  explicit TVideoListFrm(QWidget* Owner);
  ~TVideoListFrm() override;

  // Adds one row per file that opens, in the order given, below the rows already there. Paths
  // are UTF-8.
  void AddFiles(const std::vector<std::string>& Names);
  // The same for the files not in the list yet; each one already there gets a log line instead.
  void AddNewFiles(const std::vector<std::string>& Names);
  void AddFiles(const QStringList& Names);

  // From a row's buttons.
  void RemoveItem(TVidoeItemFrm* Row) override;
  void MoveItemUp(TVidoeItemFrm* Row) override;
  void MoveItemDown(TVidoeItemFrm* Row) override;
  // From a press in a row: decides the selection; returns whether that row is now selected.
  bool ClickItem(const std::string& Name, Qt::KeyboardModifiers Keys, TMediaInfo* Item) override;
  // Up/Down in the list (Step -1/+1): the row next to the current one is pressed, with Keys
  // (Shift extends the selection to it); the first row when none is current.
  void StepCurrentRow(int Step, Qt::KeyboardModifiers Keys);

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

  // The conversion run. Every queueing, state and figure rule is the run model's (conversion/);
  // the list shows its reports in the rows and hands them on to the operation log and the main
  // window.
  // The selected items with a profile, in their selection order, become tasks started together.
  void ConvertSelected();
  // Queues the row's item (its options are built by the queue); false when refused (logged).
  bool QueueTask(TVidoeItemFrm* Row);
  // Starts every queued task at once; false (with the busy message) when a run still goes.
  bool StartTasks();
  // Paused pauses every task, Resumed resumes them.
  void PauseResumeAll(TItemState State);
  // Asks every task to stop and returns at once; the hub's current item becomes none. The run's
  // end follows as OnRunEnded.
  void StopAll();

  // FConverting: a conversion run is active.
  bool Converting() const;
  // The row's item has a task in the running run (its row must stay).
  bool InRun(const TVidoeItemFrm* Row) const override;
  // The run model: the items in the list's order, the run and its figures.
  TConversionRun& Run() { return *FRun; }
  const TConversionRun& Run() const { return *FRun; }

  // The run ended, with its tally and whether the user stopped it.
  std::function<void(const TRunTally& Tally, bool StoppedByUser)> OnRunEnded;
  // The run's overall percentage (-1: unknown), at most a few times a second.
  std::function<void(int Percent)> OnRunProgress;
  // A message box: a failed task's error text, or a run that is still busy. Without one set, a
  // box is shown that does not wait.
  std::function<void(const QString& Text)> ShowMessage;

  int RowCount() const { return static_cast<int>(FRows.size()); }
  TVidoeItemFrm* RowAt(int Index) const;
  int RowIndex(const TVidoeItemFrm* Row) const;
  TVidoeItemFrm* FindRow(const std::string& ItemName) const;
  TVidoeItemFrm* CurrentRow() const;
  // FSelection: the selected items in the order they were selected.
  const TItemSelection& Selection() const { return FSelection; }

  // What the saved list follows: any change of the rows, their settings, effects or states; an
  // output file made for a row's task (before the task writes to it); a row's task ended; the
  // run ended (every output settled).
  struct TListWatch {
    std::function<void()> Changed;
    std::function<void(const TVidoeItemFrm& Row, const std::string& OutFile)> OutputMade;
    std::function<void(const TVidoeItemFrm& Row, bool Finished)> TaskEnded;
    std::function<void()> RunEnded;
  };
  TListWatch Watch;

  // Told when ClearSelection has emptied the selection.
  std::function<void()> OnSelectionCleared;
  // A run has started (its tasks were accepted).
  std::function<void()> OnRunStarted;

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

  void CreateRun();
  void ListChanged();
  void LayoutRows();
  void RemoveRowsAtOnce(const std::function<void()>& Remove);
  void PlaceGuides();
  void ShowGuides();

  // The run's reports.
  TVidoeItemFrm* RowOf(const TMediaItemData& Item) const;
  void FFEncoderState(TMediaItemData& Item, TItemState State, int Percent);
  void FFEncoderFigures(TMediaItemData& Item, const TItemFigures& Figures);
  void FFEncoderTaskEnded(TMediaItemData& Item, bool Finished, bool Failed,
                          const std::string& ErrorText);
  void FFEncoderRunEnded(const TRunTally& Tally, bool StoppedByUser);
  void AppendLog(const std::string& Line);
  void Message(const QString& Text);

  TItemSelection FSelection;
  std::unique_ptr<TConversionRun> FRun;
  // The row of each item, for the run's reports.
  std::unordered_map<const TMediaItemData*, TVidoeItemFrm*> FRowsByItem;
  QWidget* FContent = nullptr;
  std::vector<TVidoeItemFrm*> FRows;  // top to bottom
  // The same rows by item name: the selection names its rows, and a long list must not be
  // searched once per name.
  std::unordered_map<std::string, TVidoeItemFrm*> FRowsByName;
  // Set while many rows go at once: they are laid out once at the end, not once per row.
  bool FHoldLayout = false;
  bool FGuidesShown = true;
  // The current item when no hub is set up (a list shown on its own).
  TMediaInfo* FOwnCurrent = nullptr;
};
