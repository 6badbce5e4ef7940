/*
 * Cleans up after the last run and rebuilds its media list if the user agrees. RestoreLastList
 * first sweeps unfinished outputs, then reads the saved list, drops items whose files are gone and
 * asks once. Each remaining file is added through the main window like a chosen one, and
 * RestoreRow puts the saved profile, settings and state on the row it made. Problems go to Env.Log
 * and do not stop the remaining rows.
 */
#include "app/UnitListRestore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <vector>

#include "app/FMMain.h"
#include "app/UnitListSaver.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/SavedList.h"
#include "conversion/StateFolder.h"
#include "conversion/UnfinishedOutputs.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"
#include "views/UnitEffectRecords.h"

// The macro only marks the text for translation; RestoreLastList translates it when it asks.
const char* const RestoreQuestion =
    QT_TRANSLATE_NOOP("Mevrano", "上次的列表没有正常关闭，是否恢复？");

namespace {

// Each text is a literal in its own translate call, so that the translation tools can collect it.
QString ErrorWords(TSavedListError E) {
  switch (E) {
    case TSavedListError::Empty:
      return QCoreApplication::translate("Log", "文件为空");
    case TSavedListError::NotJson:
      return QCoreApplication::translate("Log", "文件已损坏或不完整");
    case TSavedListError::NotAList:
      return QCoreApplication::translate("Log", "不是本程序的列表文件");
    case TSavedListError::FutureVersion:
      return QCoreApplication::translate("Log", "由更新版本的程序写入");
    case TSavedListError::BadItem:
      return QCoreApplication::translate("Log", "列表中有无法读取的项");
    case TSavedListError::None:
      break;
  }
  return QString();
}

void SweepUnfinishedOutputs(const TSessionSlot& Slot, const TRestoreEnv& Env) {
  TUnfinishedOutputs Outputs(Slot.OutputsFile());
  Outputs.Sweep(
      [&](const std::string& File) {
        Env.Log(QCoreApplication::translate("Log", "已删除上次未完成的输出文件: %1")
                    .arg(QString::fromStdString(File))
                    .toStdString());
      },
      [&](const QString& KeptAs) {
        Env.Log(QCoreApplication::translate("Log", "***未完成输出文件的记录无法读取, 已另存为 %1")
                    .arg(KeptAs)
                    .toStdString());
      });
}

// The list the last run left, when there is one to offer back.
std::optional<TSavedList> ReadLastList(const TSessionSlot& Slot, const TRestoreEnv& Env) {
  QFile File(Slot.ListFile());
  if (!File.exists()) return std::nullopt;
  TSavedList List;
  // Preset so that a file that exists but cannot be opened takes the same path as one with
  // unreadable content.
  TSavedListError Error = TSavedListError::NotJson;
  if (File.open(QIODevice::ReadOnly)) Error = SavedListFromJson(File.readAll(), List);
  // Closed before KeepAside deals with the same file.
  File.close();
  if (Error != TSavedListError::None) {
    // An empty result means the file could not be put aside; the log line then names its old
    // place.
    const QString Aside = KeepAside(Slot.ListFile());
    const QString Where =
        Aside.isEmpty()
            ? QCoreApplication::translate("Log", "列表文件保留原处: %1").arg(Slot.ListFile())
            : QCoreApplication::translate("Log", "已另存为 %1").arg(Aside);
    Env.Log(QCoreApplication::translate("Log", "***上次的列表无法读取 (%1), %2")
                .arg(ErrorWords(Error), Where)
                .toStdString());
    return std::nullopt;
  }
  if (List.Closed || List.Items.empty()) return std::nullopt;
  return List;
}

// The order counts: the profile goes on first and the item's saved settings after it, so the
// settings have the last word. The effect mark and the redraw follow because they depend on the
// final settings. A profile that no longer exists is logged, and the row keeps the one it was
// added with.
void RestoreRow(TVidoeItemFrm& Row, const TSavedItem& Saved, const TProfileKeys& Keys,
                TListSaver& Saver, const TRestoreEnv& Env) {
  if (Saved.Profile) {
    if (const TProfile* P = Keys.Find(*Saved.Profile))
      Row.ApplyProfile(const_cast<TProfile*>(P));
    else
      Env.Log(QCoreApplication::translate("Log", "***上次使用的转换方案已不存在: %1")
                  .arg(QString::fromStdString(Saved.FilePath))
                  .toStdString());
  }
  ApplySavedSettings(Saved, Row.Info());
  Row.SetEffectLook(HasAnyEffect(Row.Info()));
  Row.RefreshRow();
  // A task cut off by the end comes back ready to convert again.
  TSavedState State = Saved.State == TSavedState::Converting ? TSavedState::Ready : Saved.State;
  if (State == TSavedState::Finished) Row.SetState(TItemState::Finished, 100);
  if (State == TSavedState::Stopped) Row.SetState(TItemState::Stopped, 0);
  // A Ready row passes no output file, so an item saved as Converting does not carry the name of
  // its cut-off output into the next saved list.
  Saver.SetOutcome(Row, State, State == TSavedState::Ready ? std::string() : Saved.OutputFile);
}

}  // namespace

int RestoreLastList(TMainApp& Main, TListSaver& Saver, const TSessionSlot& Slot,
                    const TRestoreEnv& Env) {
  // Runs before anything can return, so leftovers are removed even when there is no list or the
  // user declines.
  SweepUnfinishedOutputs(Slot, Env);
  const std::optional<TSavedList> List = ReadLastList(Slot, Env);
  if (!List) return 0;
  // The pointers refer to items inside List, which must stay unchanged until the restoring loop
  // ends.
  std::vector<const TSavedItem*> Present;
  for (const TSavedItem& I : List->Items) {
    if (QFileInfo(QString::fromStdString(I.FilePath)).isFile())
      Present.push_back(&I);
    else
      Env.Log(QCoreApplication::translate("Log", "***上次列表中的文件已不存在: %1")
                  .arg(QString::fromStdString(I.FilePath))
                  .toStdString());
  }
  // The question comes last in the condition, so the user is asked only when at least one file is
  // present and there is a list to fill.
  if (Present.empty() || !VideoListFrm ||
      !Env.Ask(QCoreApplication::translate("Mevrano", RestoreQuestion)))
    return 0;

  // The catalogue may be absent; the keys are then built from null.
  const TProfileKeys Keys(PfDataAdapter && PfDataAdapter->DataService
                              ? PfDataAdapter->DataService->General.get()
                              : nullptr);
  int Restored = 0;
  for (const TSavedItem* Saved : Present) {
    const int Before = VideoListFrm->RowCount();
    // One at a time: each file's row is the one it adds (a file that no longer opens adds none).
    Main.AddChosenFiles(QStringList{QString::fromStdString(Saved->FilePath)});
    // The row count is the only sign of success: with 3 rows before, 4 afterwards means the file
    // was added and its row is at index 3. An unchanged count means it was refused. This relies on
    // AddChosenFiles adding the row at the end before it returns.
    if (VideoListFrm->RowCount() == Before) {
      Env.Log(QCoreApplication::translate("Log", "***上次列表中的文件无法打开: %1")
                  .arg(QString::fromStdString(Saved->FilePath))
                  .toStdString());
      continue;
    }
    RestoreRow(*VideoListFrm->RowAt(VideoListFrm->RowCount() - 1), *Saved, Keys, Saver, Env);
    ++Restored;
  }
  return Restored;
}
