/*
 * Saves lists on a background thread that takes them from a single slot. Post puts a list in
 * FPending and wakes Run, which takes it out, writes it with FLock released and reports through
 * OnWritten. FWriting and FIdle let WriteNow wait for that write to end. FLock guards FPending,
 * FWriting and FEnding.
 */
#include "conversion/ListWriter.h"

#include "conversion/StateFolder.h"

// FThread is declared last, so the lock and the conditions exist before Run uses them.
TListWriter::TListWriter(QString File) : FFile(std::move(File)), FThread([this] { Run(); }) {}

TListWriter::~TListWriter() {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    FEnding = true;
  }
  FWake.notify_all();
  FThread.join();
}

void TListWriter::Post(std::shared_ptr<const TSavedList> List) {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    FPending = std::move(List);
  }
  FWake.notify_all();
}

bool TListWriter::WriteNow(const TSavedList& List) {
  std::unique_lock<std::mutex> Guard(FLock);
  // An older list still waiting must not land after this one.
  FPending.reset();
  FIdle.wait(Guard, [this] { return !FWriting; });
  QString Error;
  // FLock stays held during this write, so Run cannot start writing the same file meanwhile.
  const bool Ok = Write(List, Error);
  if (OnWritten) OnWritten(Ok, Error);
  return Ok;
}

bool TListWriter::Write(const TSavedList& List, QString& Error) {
  return WriteFileAtomically(FFile, SavedListToJson(List), &Error);
}

void TListWriter::Run() {
  std::unique_lock<std::mutex> Guard(FLock);
  for (;;) {
    FWake.wait(Guard, [this] { return FEnding || FPending; });
    if (!FPending) return;  // ending, nothing left to write
    const std::shared_ptr<const TSavedList> List = std::move(FPending);
    FPending.reset();
    FWriting = true;
    Guard.unlock();
    QString Error;
    const bool Ok = Write(*List, Error);
    if (OnWritten) OnWritten(Ok, Error);
    Guard.lock();
    FWriting = false;
    FIdle.notify_all();
  }
}
