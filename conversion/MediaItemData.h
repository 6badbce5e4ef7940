#pragma once
// The data side of one media item of the list: the facts probed from its file, the profile
// applied to it, the codec choices the parameter pages pick, and its estimated output size.
// The desktop program's item row derives from TMediaItemData (so the queue's reports, which
// carry a TMediaItemData&, lead straight back to the row); mevrano-cli uses it as it is.

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/EntyMediaInfo.h"
#include "catalogue/EntyProfile.h"
#include "conversion/ItemState.h"
#include "conversion/StreamCopy.h"
#include "engine/FFSoundTracks.h"
#include "engine/FFStreamFacts.h"

class TFFDecoder;

class TMediaItemData {
 public:
  TMediaItemData() = default;
  virtual ~TMediaItemData() = default;
  TMediaItemData(const TMediaItemData&) = delete;
  TMediaItemData& operator=(const TMediaItemData&) = delete;

  // The item itself. Its address stays the same for the object's life (the hub holds it).
  TMediaInfo& Info() { return FInfo; }
  const TMediaInfo& Info() const { return FInfo; }

  // Fills the source facts from a prober that has the file open: InfoText, FilePath, FileName,
  // Duration ("hh:mm:ss"), FormatName, FileSize (both keep the blank after the colon), and
  // SourceFrameSize when the file has video. Keeps the prober's duration for the estimate.
  void LoadMedia(TFFDecoder& Decoder);
  // The same from the prober's facts directly (what LoadMedia reads from the prober).
  void LoadFacts(const std::string& FilePath, const std::string& InfoText, int64_t DurationUs,
                 bool HasVideo);

  // The source's streams as the prober saw them, the sound track with the item's choice (what
  // a stream copy is decided on).
  void SetSourceStreams(const TStreamFacts& Streams) { FStreams = Streams; }
  TStreamFacts SourceStreams() const;
  // The source's sound tracks. Setting them chooses the item's track by DefaultSoundTrack with
  // InterfaceLanguage; a source with one track or none leaves the choice to the converter.
  void SetSoundTracks(const std::vector<TSoundTrack>& Tracks, const std::string& InterfaceLanguage);
  const std::vector<TSoundTrack>& SoundTracks() const { return FSoundTracks; }
  // The streams a conversion with the item's settings would copy.
  TCopiedStreams PlannedCopy() const;
  // What the item's task in the current run copies (the queue sets it), and the status the row
  // shows for it while converting (empty: the usual one).
  void SetRunCopy(const TCopiedStreams& Copied, bool Encodes) {
    FRunCopy = Copied;
    FRunEncodes = Encodes;
  }
  std::string RunCopyStatus() const { return CopyStatusText(FRunCopy, FRunEncodes); }
  // The row's status text for State: while converting, a copying task says so.
  std::string StatusText(TItemState State) const;

  // Gives the item profile P (the catalogue's rule of applying a profile). A null P changes
  // nothing.
  void ApplyProfile(TProfile* P);

  // The estimate of the output size in bytes. It reads the item only: a "default" bit rate was
  // resolved when it was stored (catalogue/CodecSettings.h, StoreItemSetting).
  int64_t RefreshSize() const;
  // RefreshSize as the row shows it (TPFTools::SizeText; empty below 1 KB).
  std::string RefreshSizeText() const;

  // The prober's duration in microseconds (-1: unknown).
  int64_t SourceDuration() const { return FDurationUs; }

 private:
  TMediaInfo FInfo;
  int64_t FDurationUs = -1;
  TStreamFacts FStreams;
  std::vector<TSoundTrack> FSoundTracks;
  TCopiedStreams FRunCopy;
  bool FRunEncodes = true;
};

// The rules the row and the list read out of the probe's texts.

// The source frame size: the third field (index 2) of the text after the first ": Video: " up to
// the line end, fields split at commas and blanks (not inside double quotes); empty without one.
std::string SourceFrameSizeFromInfo(const std::string& InfoText);
// The extension the row shows: FileName from its last dot on, every "." removed.
std::string ExtensionText(const std::string& FileName);
// The row's length text: the first eight characters of the time text (00:00:00 when unknown).
std::string LengthText(int64_t DurationUs);
// The estimate itself: (video kB/s + audio kB/s) * seconds * 1024. The video rate is
// VideoBitrate's kilobits (ParseBitrateKbit) divided by 8 without remainder (0 when it is none),
// the audio rate the same of AudioBitrate (192 when it is none); the seconds come from the trim
// record (applied, positive length) or the source duration.
// A copied stream counts with the source's own rate (Source's bit/s) instead of the item's.
// A stream the source does not have counts nothing (when Source knows any of its streams).
int64_t EstimateOutputBytes(const TMediaInfo& Item, int64_t DurationUs,
                            const TCopiedStreams& Copied = {}, const TStreamFacts& Source = {});

// The parameter pages' codec picks: the first of the profile's choices named Name becomes the
// item's, and its values are copied into the item as when a profile is applied. False (and the
// item unchanged) when the item has no profile or no choice has that name.
bool PickVideoCodec(TMediaInfo& Item, const std::string& Name);
bool PickAudioCodec(TMediaInfo& Item, const std::string& Name);
// The volume list's rule: the number left after removing every "%", 100 when none.
int VolumeFromText(const std::string& Text);
