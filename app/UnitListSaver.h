#pragma once
// Keeps the media list on disk while the program runs: every change of the list is followed by
// a save at most a few times a second (a snapshot taken on the UI thread, written by another),
// the output file of each task is recorded before the task writes to it and dropped when it has
// settled, and the last save at a normal exit marks the list closed.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "conversion/ListWriter.h"
#include "conversion/SavedList.h"
#include "conversion/UnfinishedOutputs.h"

class TSessionSlot;
class TVideoListFrm;
class TVidoeItemFrm;

class TListSaver : public QObject {
  Q_OBJECT

 public:
  // Saves List into Slot's files; Catalogue names the profiles. Watches the list from here on.
  TListSaver(TVideoListFrm& List, const TSessionSlot& Slot, const TGeneral* Catalogue);
  ~TListSaver() override;

  // The shortest time between two saves.
  static constexpr int MinIntervalMs = 250;
  // How often the list is compared with the last save: a few settings are changed by the
  // parameter views without telling the list.
  static constexpr int CheckIntervalMs = 1000;

  // A change: a save follows, at once or when the interval since the last one is over.
  void Changed();
  // Takes a snapshot now and hands it to the writer.
  void SaveNow();
  // The last save, at a normal exit (the list is still whole): marked closed, written before
  // this returns. Later changes are not saved any more.
  void SaveClosed();
  // The list as it would be saved now.
  TSavedList Snapshot() const;

  // A restored row: what became of its task before.
  void SetOutcome(const TVidoeItemFrm& Row, TSavedState State, const std::string& OutFile);

  // On the UI thread after each write lands (tests wait on it); Ok false with the reason.
  std::function<void(bool Ok, const QString& Error)> OnSaved;
  // A line for the operation log (a write that failed, once until one succeeds again).
  std::function<void(const std::string& Line)> Log;

 private:
  struct TOutcome {
    TSavedState State = TSavedState::Ready;
    std::string OutFile;
  };
  void OutputMade(const TVidoeItemFrm& Row, const std::string& OutFile);
  void TaskEnded(const TVidoeItemFrm& Row, bool Finished);
  void RunEnded();
  void Written(bool Ok, const QString& Error);

  QPointer<TVideoListFrm> FList;  // the list may go first (the window frees it)
  TProfileKeys FKeys;
  TUnfinishedOutputs FOutputs;
  std::unique_ptr<TListWriter> FWriter;
  std::map<std::string, TOutcome> FOutcomes;  // by item name
  void SaveIfChanged();

  QTimer FTimer;
  QTimer FCheck;
  std::shared_ptr<const TSavedList> FLastPosted = std::make_shared<TSavedList>();
  qint64 FLastSaveMs = -1;
  bool FClosed = false;
  bool FFailing = false;
};
