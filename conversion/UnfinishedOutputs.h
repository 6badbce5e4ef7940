#pragma once
// The record of the output files a window's tasks are writing. A file enters it once its task
// has made it, before the first byte is written, and leaves it when the task has settled (whole,
// kept as playable, or removed). What is still recorded at the next start was cut off by the
// program's end, and is removed then; a file that is not recorded is never touched.

#include <QString>
#include <functional>
#include <string>
#include <vector>

class TUnfinishedOutputs {
 public:
  // Record: the file of the record (a slot's OutputsFile()).
  explicit TUnfinishedOutputs(QString Record);

  // Each call writes the record to the disk (atomically) before it returns. False when it could
  // not be written.
  bool Add(const std::string& OutFile);
  bool Remove(const std::string& OutFile);
  bool Clear();
  const std::vector<std::string>& Files() const { return FFiles; }

  // At start: removes each recorded file that is still the one its task made (same device and
  // inode), calls Removed with it, and empties the record. A record that cannot be read is
  // renamed aside and Unreadable called with the new name.
  void Sweep(const std::function<void(const std::string& File)>& Removed,
             const std::function<void(const QString& KeptAs)>& Unreadable);

 private:
  struct TEntry {
    std::string File;
    quint64 Device = 0;
    quint64 Inode = 0;
    bool Known = false;  // the file existed when it was recorded
  };
  bool Write();
  bool Read(std::vector<TEntry>& Entries) const;

  QString FRecord;
  std::vector<std::string> FFiles;
  std::vector<TEntry> FEntries;
};
