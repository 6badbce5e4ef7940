#pragma once
// The media list as it is kept on disk between starts: each row's file, profile, settings,
// effects and state, in a versioned JSON document a person can read. Taking a snapshot copies
// plain values only, so the window can hand it to another thread that encodes and writes it.

#include <QByteArray>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/EntyCropEft.h"
#include "catalogue/EntyDurationEft.h"
#include "catalogue/EntyGeneral.h"
#include "catalogue/EntyMediaInfo.h"
#include "catalogue/EntyWaterMarkEft.h"

// The document's version; a file with a higher one was written by a newer program.
inline constexpr int SavedListVersion = 1;

// What became of a row's conversion. A row whose task was running comes back Ready.
enum class TSavedState { Ready, Converting, Finished, Stopped };

// Where a profile sits in the catalogue: the catalogue's name and the profile's position as the
// index lists it, with its unique id to tell a changed catalogue.
struct TProfileKey {
  std::string Catalog;
  std::size_t Position = 0;
  std::string UniqueId;
  bool operator==(const TProfileKey&) const = default;
};

struct TSavedItem {
  std::string FilePath;
  std::optional<TProfileKey> Profile;
  std::string VideoCodecName;  // the codec choices picked, by name
  std::string AudioCodecName;
  // The setting texts by their key below (a short list, copied a few times a second: no map).
  std::vector<std::pair<std::string, std::string>> Settings;
  int Volume = 0;
  bool AlwaysEncode = false;
  int AudioTrack = -1;  // the item's sound track (TMediaInfo::AudioTrack)
  // The item's tags by their command-line names (catalogue/TagSettings.h); none saved: the
  // source's own, read again.
  std::vector<std::pair<std::string, std::string>> Tags;
  TSubtitleChoice Subtitles;  // the item's subtitle choice (TMediaInfo::SubtitleChoice)
  std::optional<TDurationEft> Trim;
  std::optional<TCropEft> Crop;
  std::optional<TWarterMarkEft> WaterMark;
  TSavedState State = TSavedState::Ready;
  std::string OutputFile;  // of a finished (or stopped) task
};

struct TSavedList {
  // Set by the last write of a program that ended normally: nothing to offer back.
  bool Closed = false;
  std::vector<TSavedItem> Items;
};

// Why a saved list could not be read. The words for each are the window's.
enum class TSavedListError { None, Empty, NotJson, NotAList, FutureVersion, BadItem };

// Profile pointers to their places in the catalogue and back; built once, since the catalogue
// does not change after loading.
class TProfileKeys {
 public:
  explicit TProfileKeys(const TGeneral* Catalogue);
  std::optional<TProfileKey> KeyOf(const TProfile* P) const;
  // The profile at Key's place when its unique id still matches, else the first profile with
  // that id anywhere; nullptr when the catalogue has no such profile any more.
  const TProfile* Find(const TProfileKey& Key) const;

 private:
  const TGeneral* FCatalogue;
  std::map<const TProfile*, TProfileKey> FKeys;
};

// The setting texts of an item that a snapshot keeps, one table for both directions.
struct TSavedSetting {
  const char* Key;
  std::string TMediaInfo::*Field;
};
const std::vector<TSavedSetting>& SavedSettings();

// A copy of what the item holds that the list keeps (its source facts are probed again).
TSavedItem SnapshotItem(const TMediaInfo& Item, const TProfileKeys& Keys);

// Gives a restored item what Saved holds beyond its profile, which the caller has applied
// already (through the row, so that the row shows it): the codec choices by name, the setting
// texts, the volume, the sound track, the tags and the effect records.
void ApplySavedSettings(const TSavedItem& Saved, TMediaInfo& Item);

// Whether two snapshots would be saved the same.
bool SameSavedList(const TSavedList& A, const TSavedList& B);

QByteArray SavedListToJson(const TSavedList& List);
// Reads a document SavedListToJson wrote; on failure List is left empty and the error says why.
TSavedListError SavedListFromJson(const QByteArray& Bytes, TSavedList& List);
