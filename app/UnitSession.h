#pragma once
// The kept list of one window for the whole run: its slot in the state folder, the start-up
// restore and the saver, and the last save when the window lets go of its frames.

#include <memory>

class TListSaver;
class TMainApp;
class TSessionSlot;

class TSession {
 public:
  // Once the main window is shown (its media list exists): takes a slot, removes the outputs
  // the last run there left unfinished, offers its list back, then saves every change.
  explicit TSession(TMainApp& Main);
  ~TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // Null when no slot could be taken (the state folder cannot be made; said in the log).
  TListSaver* Saver() const { return FSaver.get(); }
  const TSessionSlot& Slot() const { return *FSlot; }

 private:
  std::unique_ptr<TSessionSlot> FSlot;
  std::unique_ptr<TListSaver> FSaver;
};
