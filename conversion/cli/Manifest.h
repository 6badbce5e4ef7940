#pragma once
// mevrano-cli's manifest: one JSON line per settled task, appended by every process that shares
// the file (each line one write, under a lock, to a descriptor opened with O_APPEND, so lines of
// several processes never mix), and read back by --resume to pass over what is already converted.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// A manifest that cannot be opened for appending: its path and the reason.
class TManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TManifestEntry {
  std::string Source;  // absolute
  int64_t Size = -1;
  std::string ModTime;   // UTC, to the nanosecond: "2026-12-18T23:47:30.123456789Z"
  std::string Profile;   // CATALOGUE/N
  std::string Settings;  // SettingsDigest
  std::string Output;    // absolute; empty when nothing was kept
  int64_t OutputSize = -1;
  std::string Status;   // OK, FAILED or STOPPED
  std::string Message;  // why it failed
  double Seconds = 0;
  std::string Host;
};

// A source as the manifest identifies it: its absolute path, size and modification time.
struct TSourceStamp {
  bool Known = false;  // false: it cannot be looked at
  std::string Path;
  int64_t Size = -1;
  std::string ModTime;
};
TSourceStamp StampOf(const std::string& Path);

class TManifestWriter {
 public:
  // Opens (making it when missing) for appending; throws TManifestError.
  explicit TManifestWriter(const std::string& Path);
  ~TManifestWriter();
  TManifestWriter(const TManifestWriter&) = delete;
  TManifestWriter& operator=(const TManifestWriter&) = delete;

  // One line in one write; false with the reason when it could not be written whole.
  bool Append(const TManifestEntry& Entry, std::string& Error);
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
  int FFd = -1;
};

struct TManifestContents {
  std::map<std::string, TManifestEntry> LastOk;  // by source path
  std::vector<long> BadLines;                    // from 1
};
// The last OK line of each source; a missing file reads as empty. Lines that are not whole
// records are counted in BadLines and otherwise passed over.
TManifestContents ReadManifest(const std::string& Path);
// The one warning for a manifest's bad lines ("line 4", "lines 4, 9"); empty when there are none.
std::string BadLinesWarning(const std::string& Path, const std::vector<long>& Lines);

// Whether the source is still converted as that OK line says: the same size, time, profile
// and settings digest, and the output still there at the size it had when it was made.
bool StillConverted(const TManifestEntry& LastOk, const TSourceStamp& Source,
                    const std::string& Profile, const std::string& Settings);
