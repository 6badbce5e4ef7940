/*
 * Turns what a prober reports about a source into the fields a list item holds, and estimates the
 * output size from them. LoadMedia hands the prober's answers to LoadFacts and SetSoundTracks. The
 * stream facts and the chosen sound track are stored apart, and SourceStreams merges them on each
 * call. PlannedCopy and RefreshSize both work on that merged view, so a changed track, profile or
 * codec pick counts at the next call without a reset.
 */
#include "conversion/MediaItemData.h"

#include "catalogue/CodecSettings.h"
#include "catalogue/CommaText.h"
#include "catalogue/SettingTexts.h"
#include "catalogue/TagSettings.h"
#include "catalogue/UnitTools.h"
#include "conversion/SubtitleSources.h"
#include "conversion/SoundTracks.h"
#include "conversion/TaskOptions.h"
#include "engine/FFDecoder.h"

std::string SourceFrameSizeFromInfo(const std::string& InfoText) {
  const std::string Marker = ": Video: ";
  size_t At = InfoText.find(Marker);
  if (At == std::string::npos) return std::string();
  size_t Begin = At + Marker.size();
  size_t End = InfoText.find_first_of("\r\n", Begin);
  std::string Line =
      InfoText.substr(Begin, End == std::string::npos ? std::string::npos : End - Begin);
  std::vector<std::string> Fields = ParseCommaText(Line);
  // Position alone decides: a further blank-separated word ahead of the size would push it out of
  // index 2.
  return Fields.size() > 2 ? Fields[2] : std::string();
}

std::string ExtensionText(const std::string& FileName) {
  size_t Dot = FileName.find_last_of('.');
  if (Dot == std::string::npos) return std::string();
  std::string Ext;
  // "archive.tar.gz" gives "gz" and "clip." gives an empty text. The letters keep their case.
  for (size_t I = Dot; I < FileName.size(); ++I)
    if (FileName[I] != '.') Ext += FileName[I];
  return Ext;
}

std::string LengthText(int64_t DurationUs) { return TPFTools().TimeText(DurationUs).substr(0, 8); }

int64_t EstimateOutputBytes(const TMediaInfo& Item, int64_t DurationUs,
                            const TCopiedStreams& Copied, const TStreamFacts& Source) {
  long long V = ParseBitrateKbit(Item.VideoBitrate).value_or(0);
  // The item's rate stays in place when the source states none, so a copied stream of unknown rate
  // still counts.
  if (Copied.Video && Source.Video.BitRate > 0) V = Source.Video.BitRate / 1000;
  V /= 8;
  long long A = ParseBitrateKbit(Item.AudioBitrate).value_or(192);
  if (Copied.Audio && Source.Audio.BitRate > 0) A = Source.Audio.BitRate / 1000;
  A /= 8;
  // Only the streams the output will have: a source without pictures gives no video stream,
  // whatever the profile encodes (unless nothing is known of the source's streams).
  const bool StreamsKnown = Source.HasVideo || Source.HasAudio;
  // This must come after the rates are chosen, because the audio fallback of 192 would otherwise
  // count for a silent source.
  if (StreamsKnown && !Source.HasVideo) V = 0;
  if (StreamsKnown && !Source.HasAudio) A = 0;
  int64_t Seconds = 0;
  if (!Item.DurationEft)
    Seconds = DurationUs > 0 ? DurationUs / 1000000 : 0;
  else if (Item.DurationEft->Applied && Item.DurationEft->DurationTime > 0)
    Seconds = Item.DurationEft->DurationTime / 1000000;
  // Whole-number steps: 1500 kbit video and 128 kbit audio over 60 s give (187 + 16) * 60 * 1024 =
  // 12472320 bytes.
  return static_cast<int64_t>(V + A) * Seconds * 1024;
}

// Takes all the prober's answers in one go, so the copy decision and the estimate need no prober
// later.
void TMediaItemData::LoadMedia(TFFDecoder& Decoder) {
  LoadFacts(Decoder.ProbeFileName(), Decoder.FileInfoText(), Decoder.GetFileStreamInfo().Duration,
            Decoder.VideoStreamCount() > 0);
  FStreams = Decoder.GetStreamFacts();
  FInfo.Subtitles = ProbeSubtitles(Decoder);
  FInfo.Tags = TagsFromSource(Decoder.GetFileStreamInfo().Tags);
  // A window-less caller has no interface language: the source's own default holds.
  SetSoundTracks(Decoder.GetSoundTracks(), std::string());
}

void TMediaItemData::SetSoundTracks(const std::vector<TSoundTrack>& Tracks,
                                    const std::string& InterfaceLanguage) {
  FSoundTracks = Tracks;
  // With -1, SourceStreams hands out the prober's own sound facts unchanged.
  FInfo.AudioTrack = Tracks.size() > 1 ? DefaultSoundTrack(Tracks, InterfaceLanguage) : -1;
}

TStreamFacts TMediaItemData::SourceStreams() const {
  TStreamFacts Streams = FStreams;
  const int Track = FInfo.AudioTrack;
  // Covers both the -1 of "no choice" and an index the current track list does not reach.
  if (Track < 0 || Track >= static_cast<int>(FSoundTracks.size())) return Streams;
  // Saved here because the assignment of the track's facts overwrites Streams.Audio, rate
  // included.
  const int64_t Measured = Streams.Audio.BitRate;
  Streams.HasAudio = true;
  Streams.Audio = FSoundTracks[Track].Facts;
  // Containers that state no rate per track had the first track's rate measured; it stands in.
  if (Streams.Audio.BitRate < 0) Streams.Audio.BitRate = Measured;
  return Streams;
}

void TMediaItemData::LoadFacts(const std::string& FilePath, const std::string& InfoText,
                               int64_t DurationUs, bool HasVideo) {
  TPFTools Tools;
  // The estimate needs the number itself: the row's text is cut to eight characters and cannot
  // give it back.
  FDurationUs = DurationUs;
  FInfo.InfoText = InfoText;
  FInfo.FilePath = FilePath;
  size_t Slash = FilePath.find_last_of('/');
  FInfo.FileName = Slash == std::string::npos ? FilePath : FilePath.substr(Slash + 1);
  FInfo.Duration = LengthText(DurationUs);
  FInfo.FormatName = Tools.ExtractValue(InfoText, "Format Name:", "\r\n");
  FInfo.FileSize = Tools.ExtractValue(InfoText, "File Size:", "\r\n");
  // Without video the field is left as it was, not cleared.
  if (HasVideo) FInfo.SourceFrameSize = SourceFrameSizeFromInfo(InfoText);
}

void TMediaItemData::ApplyProfile(TProfile* P) { ApplyProfileToMediaInfo(FInfo, P); }

int64_t TMediaItemData::RefreshSize() const {
  return EstimateOutputBytes(FInfo, FDurationUs, PlannedCopy(), SourceStreams());
}

std::string TMediaItemData::StatusText(TItemState State) const {
  const std::string Copy = RunCopyStatus();
  const bool Running = State == TItemState::Converting || State == TItemState::Resumed;
  // An empty copy status falls back to the usual text, and states other than these two ignore the
  // copy status altogether.
  return Running && !Copy.empty() ? Copy : ::StateText(State);
}

TCopiedStreams TMediaItemData::PlannedCopy() const {
  // Without a profile the item has no chosen output settings to hold against the source, so the
  // default value goes back.
  if (!FInfo.Profile) return {};
  // The leading :: is needed: inside the class the bare name finds this member, which takes no
  // arguments.
  return ::PlannedCopy(FInfo, SourceStreams());
}

std::string TMediaItemData::RefreshSizeText() const { return TPFTools().SizeText(RefreshSize()); }

bool PickVideoCodec(TMediaInfo& Item, const std::string& Name) {
  // The search covers only the item's own profile, so a profile has to be applied before a pick
  // can succeed. Nothing is written to the item until a choice is found.
  const TVideoCodc* C = Item.Profile ? FindVideoCodec(*Item.Profile, Name) : nullptr;
  if (!C) return false;
  CopyVideoCodecToItem(Item, *C);
  return true;
}

bool PickAudioCodec(TMediaInfo& Item, const std::string& Name) {
  const TAudioCodc* C = Item.Profile ? FindAudioCodec(*Item.Profile, Name) : nullptr;
  if (!C) return false;
  CopyAudioCodecToItem(Item, *C);
  return true;
}

int VolumeFromText(const std::string& Text) {
  std::string Digits;
  // "80%" becomes "80" and gives 80.
  for (char C : Text)
    if (C != '%') Digits += C;
  return IntegerOr(Digits, 100);
}
