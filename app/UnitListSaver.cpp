/*
 * Keeps the saved list in step with the media list, so that a run that ends abruptly can be
 * restored. The list's Watch callbacks report changes and task results; changes start a timer that
 * limits how often a snapshot is posted to the writer, and a second timer looks for changes nobody
 * reported. FOutcomes holds what became of each row's task, and FOutputs the files still being
 * written. SaveClosed writes the last list and ends all further saving.
 */
#include "app/UnitListSaver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>

#include "conversion/StateFolder.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"

namespace {
qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }
}  // namespace

TListSaver::TListSaver(TVideoListFrm& List, const TSessionSlot& Slot, const TGeneral* Catalogue)
    : FList(&List),
      FKeys(Catalogue),
      FOutputs(Slot.OutputsFile()),
      FWriter(std::make_unique<TListWriter>(Slot.ListFile())) {
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, &TListSaver::SaveNow);
  connect(&FCheck, &QTimer::timeout, this, &TListSaver::SaveIfChanged);
  FCheck.start(CheckIntervalMs);
  QPointer<TListSaver> Self(this);
  FWriter->OnWritten = [Self](bool Ok, const QString& Error) {
    // From the writer's thread: the answer goes to the UI thread's queue.
    QMetaObject::invokeMethod(
        Self.data(),
        [Self, Ok, Error] {
          if (Self) Self->Written(Ok, Error);
        },
        Qt::QueuedConnection);
  };
  FList->Watch.Changed = [this] { Changed(); };
  FList->Watch.OutputMade = [this](const TVidoeItemFrm& R, const std::string& F) {
    OutputMade(R, F);
  };
  FList->Watch.TaskEnded = [this](const TVidoeItemFrm& R, bool Finished) {
    TaskEnded(R, Finished);
  };
  FList->Watch.RunEnded = [this] { RunEnded(); };
}

TListSaver::~TListSaver() {
  // The callbacks capture this, so the list must not keep them beyond this object's life.
  if (FList) FList->Watch = TVideoListFrm::TListWatch();
  // Ends the writer while the other members still exist.
  FWriter.reset();
}

void TListSaver::Changed() {
  // A timer already running will take a snapshot that includes this change.
  if (FClosed || FTimer.isActive()) return;
  const qint64 Since = FLastSaveMs < 0 ? MinIntervalMs : NowMs() - FLastSaveMs;
  // A burst of changes (adding many files) becomes one save: the timer runs after the burst.
  FTimer.start(static_cast<int>(std::clamp<qint64>(MinIntervalMs - Since, 0, MinIntervalMs)));
}

TSavedList TListSaver::Snapshot() const {
  TSavedList List;
  if (!FList) return List;
  List.Items.reserve(FList->RowCount());
  for (int I = 0; I < FList->RowCount(); ++I) {
    const TVidoeItemFrm* Row = FList->RowAt(I);
    TSavedItem Item = SnapshotItem(Row->Info(), FKeys);
    auto It = FOutcomes.find(Row->Info().ItemName);
    // The recorded outcome replaces the row's own state and output file, except while the row
    // itself says it is converting.
    if (It != FOutcomes.end() && Item.State != TSavedState::Converting) {
      Item.State = It->second.State;
      Item.OutputFile = It->second.OutFile;
    }
    List.Items.push_back(std::move(Item));
  }
  return List;
}

void TListSaver::SaveNow() {
  if (FClosed) return;
  FTimer.stop();
  FLastSaveMs = NowMs();
  FLastPosted = std::make_shared<const TSavedList>(Snapshot());
  FWriter->Post(FLastPosted);
}

void TListSaver::SaveIfChanged() {
  if (FClosed || FTimer.isActive()) return;
  auto Now = std::make_shared<const TSavedList>(Snapshot());
  // Compares with the list last handed to the writer, so an idle list causes no writing.
  if (SameSavedList(*Now, *FLastPosted)) return;
  FLastSaveMs = NowMs();
  FLastPosted = Now;
  FWriter->Post(std::move(Now));
}

void TListSaver::SaveClosed() {
  if (FClosed || !FList) return;
  FTimer.stop();
  FCheck.stop();
  TSavedList List = Snapshot();
  List.Closed = true;
  // Set before the write: from here on Changed, SaveNow and SaveIfChanged return at once, so no
  // later save can replace the list marked as closed.
  FClosed = true;
  FWriter->WriteNow(List);
}

void TListSaver::SetOutcome(const TVidoeItemFrm& Row, TSavedState State,
                            const std::string& OutFile) {
  FOutcomes[Row.Info().ItemName] = {State, OutFile};
}

void TListSaver::OutputMade(const TVidoeItemFrm& Row, const std::string& OutFile) {
  // Replaces the outcome of an earlier run of the same item.
  FOutcomes[Row.Info().ItemName] = {TSavedState::Converting, OutFile};
  // The record lets the next start remove this file if the program ends before the task does. A
  // failure to record is only logged; the task goes on.
  if (!FOutputs.Add(OutFile) && Log)
    Log(QCoreApplication::translate("Log", "***无法记录正在写入的输出文件: %1")
            .arg(QString::fromStdString(OutFile))
            .toStdString());
}

void TListSaver::TaskEnded(const TVidoeItemFrm& Row, bool Finished) {
  TOutcome& O = FOutcomes[Row.Info().ItemName];
  O.State = Finished ? TSavedState::Finished : TSavedState::Stopped;
  // The queue has settled the file: whole, kept as playable, or removed.
  FOutputs.Remove(O.OutFile);
}

void TListSaver::RunEnded() {
  // Every task of the run has settled by now, also those stopped without an end report.
  for (auto& [Name, O] : FOutcomes)
    if (O.State == TSavedState::Converting) O.State = TSavedState::Stopped;
  FOutputs.Clear();
}

void TListSaver::Written(bool Ok, const QString& Error) {
  // FFailing still holds the previous result here, so a series of failures logs one line: fail,
  // fail, success, fail gives two. OnSaved hears every result.
  if (!Ok && !FFailing && Log)
    Log(QCoreApplication::translate("Log", "***列表无法保存: %1 (%2)")
            .arg(StateFolder(), Error)
            .toStdString());
  FFailing = !Ok;
  if (OnSaved) OnSaved(Ok, Error);
}
