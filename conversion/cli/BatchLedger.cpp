/*
 * Writes a manifest line for each settled item, finds the files a resumed run can pass over, and
 * counts outcomes for the closing summary. Began stamps the source and the clock under the item's
 * address, and Settled looks that address up again, so an item must not move between the two
 * calls. Without a manifest name FWriter stays null: nothing is written or passed over, but the
 * counts still run. AlreadyConverted reads the manifest once and keeps it, so lines appended later
 * in the run do not change its answers.
 */
#include "conversion/cli/BatchLedger.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "conversion/MediaItemData.h"
#include "conversion/SettingsDigest.h"
#include "conversion/cli/CliText.h"

namespace {
std::string HostName() {
  // The buffer is zero-filled and gethostname gets one byte less, so a name cut to fit still ends
  // in a zero.
  char Name[HOST_NAME_MAX + 1] = {};
  if (gethostname(Name, sizeof Name - 1) != 0) return std::string();
  return Name;
}

int64_t SizeOf(const std::string& File) {
  struct stat St {};
  // -1 marks an empty name or a failed stat, which keeps it apart from a file of 0 bytes.
  return !File.empty() && stat(File.c_str(), &St) == 0 ? St.st_size : -1;
}
}  // namespace

TBatchLedger::TBatchLedger(const std::string& ManifestPath, bool Resume, std::string ProfileId,
                           std::function<void(const std::string&)> Warn)
    : FResume(Resume),
      FManifestPath(ManifestPath),
      FProfileId(std::move(ProfileId)),
      FWarn(std::move(Warn)),
      FCreated(std::chrono::steady_clock::now()),
      FHost(HostName()) {
  if (!ManifestPath.empty()) FWriter = std::make_unique<TManifestWriter>(ManifestPath);
}

TBatchLedger::~TBatchLedger() = default;

bool TBatchLedger::AlreadyConverted(const TMediaItemData& Item, std::string& Output) {
  if (!FResume || !FWriter) return false;
  if (!FRead) {
    FRead = std::make_unique<TManifestContents>(ReadManifest(FManifestPath));
    const std::string Warning = BadLinesWarning(FManifestPath, FRead->BadLines);
    if (!Warning.empty() && FWarn) FWarn(Warning);
  }
  const TSourceStamp Source = StampOf(Item.Info().FilePath);
  auto It = FRead->LastOk.find(Source.Path);
  if (It == FRead->LastOk.end()) return false;
  if (!StillConverted(It->second, Source, FProfileId, SettingsDigest(Item.Info()))) return false;
  Output = It->second.Output;
  return true;
}

void TBatchLedger::Began(const TMediaItemData& Item) {
  // emplace keeps an existing entry, so a second call for the same item changes neither its time
  // nor its stamp.
  FBegan.emplace(&Item, TStart{std::chrono::steady_clock::now(), StampOf(Item.Info().FilePath)});
}

void TBatchLedger::Settled(const TMediaItemData& Item, const std::string& Status,
                           const std::string& Message, const std::string& Output) {
  ++FCounts[Status];
  if (!FWriter) return;
  TManifestEntry E;
  E.Settings = SettingsDigest(Item.Info());
  auto It = FBegan.find(&Item);
  const bool Began = It != FBegan.end();
  // An item that settles without having begun is timed from the ledger's creation and stamped as
  // its source is now.
  const auto Start = Began ? It->second.Time : FCreated;
  E.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  E.Status = Status;
  E.Message = Message;
  E.Output = Output.empty() ? Output : StampOf(Output).Path;
  E.OutputSize = SizeOf(Output);
  Write(std::move(E), Began ? It->second.Source : StampOf(Item.Info().FilePath));
}

void TBatchLedger::NotOpened(const std::string& Path, const std::string& Message) {
  ++FCounts["FAILED"];
  if (!FWriter) return;
  TManifestEntry E;
  E.Status = "FAILED";
  E.Message = Message;
  Write(std::move(E), StampOf(Path));
}

void TBatchLedger::Write(TManifestEntry Entry, const TSourceStamp& Source) {
  Entry.Source = Source.Path;
  Entry.Size = Source.Size;
  Entry.ModTime = Source.ModTime;
  Entry.Profile = FProfileId;
  Entry.Host = FHost;
  std::string Error;
  // A line that cannot be appended is only warned about; the batch goes on.
  if (!FWriter->Append(Entry, Error) && FWarn)
    FWarn(CliText(QT_TRANSLATE_NOOP("Cli", "cannot write to the manifest \"%1\": %2"),
                  {FManifestPath, Error}));
}

std::string TBatchLedger::Summary() const {
  int Total = 0;
  std::string Parts;
  // The fixed order keeps the summary stable, and a status outside these four enters neither the
  // list nor the total.
  for (const char* Status : {"OK", "FAILED", "STOPPED", "SKIPPED"}) {
    auto It = FCounts.find(Status);
    if (It == FCounts.end() || It->second == 0) continue;
    Total += It->second;
    Parts += (Parts.empty() ? "" : ", ") + std::to_string(It->second) + " " + Status;
  }
  // The counts keep their codes (OK, FAILED...) in every language: scripts read them.
  if (Parts.empty()) Parts = CliText(QT_TRANSLATE_NOOP("Cli", "none"));
  return Total == 1
             ? CliText(QT_TRANSLATE_NOOP("Cli", "1 file: %1"), {Parts})
             : CliText(QT_TRANSLATE_NOOP("Cli", "%1 files: %2"), {std::to_string(Total), Parts});
}
