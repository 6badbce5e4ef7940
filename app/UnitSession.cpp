#include "app/UnitSession.h"

#include <QCoreApplication>

#include "app/FMMain.h"
#include "app/UnitListRestore.h"
#include "app/UnitListSaver.h"
#include "app/UnitMessages.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/StateFolder.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {
void Log(const std::string& Line) {
  if (PfDataAdapter) PfDataAdapter->AppendLog(Line);
}
}  // namespace

TSession::TSession(TMainApp& Main) : FSlot(std::make_unique<TSessionSlot>()) {
  if (!FSlot->Taken() || !VideoListFrm) {
    Log(QCoreApplication::translate("Log", "***列表无法保存: 状态目录不可用 %1")
            .arg(StateFolder())
            .toStdString());
    return;
  }
  const TGeneral* Catalogue = PfDataAdapter && PfDataAdapter->DataService
                                  ? PfDataAdapter->DataService->General.get()
                                  : nullptr;
  FSaver = std::make_unique<TListSaver>(*VideoListFrm, *FSlot, Catalogue);
  FSaver->Log = Log;
  TRestoreEnv Env;
  Env.Ask = [&Main](const QString& Question) {
    // Enter restores: nothing is lost by a hasty key.
    return AppQuestion(&Main, Question, true);
  };
  Env.Log = Log;
  RestoreLastList(Main, *FSaver, *FSlot, Env);
  // What is offered back once is not offered again: the list as it is now replaces it.
  FSaver->SaveNow();
  TListSaver* Saver = FSaver.get();
  Main.OnReleasing = [Saver] { Saver->SaveClosed(); };
}

TSession::~TSession() = default;
