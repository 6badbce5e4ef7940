#pragma once
// Writes saved lists to their file on a thread of its own, so that encoding and syncing to the
// disk never hold up the window. Only the newest list waiting matters: a list posted while an
// older one still waits replaces it.

#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "conversion/SavedList.h"

class TListWriter {
 public:
  explicit TListWriter(QString File);
  // Writes what still waits, then ends the thread.
  ~TListWriter();
  TListWriter(const TListWriter&) = delete;
  TListWriter& operator=(const TListWriter&) = delete;

  // Hands List to the thread and returns at once (shared, not copied: the caller keeps it to
  // compare with).
  void Post(std::shared_ptr<const TSavedList> List);
  // Waits until nothing is waiting or being written, then writes List on the calling thread
  // (the last write at exit). False when it could not be written.
  bool WriteNow(const TSavedList& List);

  // Called on the writer's thread after each write, with whether it succeeded and why not.
  std::function<void(bool Ok, const QString& Error)> OnWritten;

 private:
  void Run();
  bool Write(const TSavedList& List, QString& Error);

  QString FFile;
  std::mutex FLock;
  std::condition_variable FWake;
  std::condition_variable FIdle;
  std::shared_ptr<const TSavedList> FPending;
  bool FWriting = false;
  bool FEnding = false;
  std::thread FThread;
};
