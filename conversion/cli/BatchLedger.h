#pragma once
// What mevrano-cli keeps of a batch: the manifest line of every settled task, the files a
// resumed run passes over, and the counts of the summary at the end.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "conversion/cli/Manifest.h"

class TMediaItemData;

class TBatchLedger {
 public:
  // Opens the manifest when one is named (throws TManifestError before anything is converted);
  // Warn gets the warnings (bad manifest lines, a line that could not be written).
  TBatchLedger(const std::string& ManifestPath, bool Resume, std::string ProfileId,
               std::function<void(const std::string&)> Warn);
  ~TBatchLedger();

  // With --resume: whether the item's source is converted already as the manifest says; Output
  // gets the output then. The manifest is read the first time it is asked.
  bool AlreadyConverted(const TMediaItemData& Item, std::string& Output);
  // The item's task began converting (the seconds of its line count from here).
  void Began(const TMediaItemData& Item);
  // A task settled: Status OK, FAILED (with its Message) or STOPPED; Output the file kept.
  void Settled(const TMediaItemData& Item, const std::string& Status, const std::string& Message,
               const std::string& Output);
  // A file that never became a task (it does not open).
  void NotOpened(const std::string& Path, const std::string& Message);
  void Skipped() { ++FCounts["SKIPPED"]; }
  // "4 files: 1 OK, 3 SKIPPED".
  std::string Summary() const;

 private:
  void Write(TManifestEntry Entry, const TSourceStamp& Source);

  std::unique_ptr<TManifestWriter> FWriter;
  bool FResume;
  std::string FManifestPath;
  std::string FProfileId;
  std::function<void(const std::string&)> FWarn;
  std::unique_ptr<TManifestContents> FRead;
  struct TStart {
    std::chrono::steady_clock::time_point Time;
    TSourceStamp Source;  // as it was when its task began: a later change makes it stale
  };
  std::map<const TMediaItemData*, TStart> FBegan;
  std::chrono::steady_clock::time_point FCreated;
  std::map<std::string, int> FCounts;
  std::string FHost;
};
