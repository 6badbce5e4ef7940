/*
 * Walks an input's streams in file order and picks out the audio ones, either to describe them or
 * to turn a track number into a stream index. Both functions count the same streams, so entry N of
 * the list is track N of the lookup.
 */
#include "engine/FFSoundTracks.h"

#include "engine/FFRaii.h"

std::vector<TSoundTrack> ReadSoundTracks(const AVFormatContext* Input) {
  std::vector<TSoundTrack> Tracks;
  if (!Input) return Tracks;
  for (unsigned I = 0; I < Input->nb_streams; ++I) {
    const AVStream* St = Input->streams[I];
    if (St->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) continue;
    TSoundTrack T;
    T.StreamIndex = static_cast<int>(I);
    if (const AVDictionaryEntry* E = av_dict_get(St->metadata, "language", nullptr, 0))
      T.Language = E->value;
    if (const AVDictionaryEntry* E = av_dict_get(St->metadata, "title", nullptr, 0))
      T.Title = E->value;
    T.Codec = avcodec_get_name(St->codecpar->codec_id);
    T.Channels = St->codecpar->ch_layout.nb_channels;
    T.Default = (St->disposition & AV_DISPOSITION_DEFAULT) != 0;
    T.Facts = ReadStreamFacts(Input, -1, static_cast<int>(I)).Audio;
    Tracks.push_back(std::move(T));
  }
  return Tracks;
}

int SoundTrackStream(const AVFormatContext* Input, int Track) {
  if (!Input || Track < 0) return -1;
  // Seen goes up at audio streams only: with video, audio, subtitle, audio, track 1 is stream 3.
  int Seen = 0;
  for (unsigned I = 0; I < Input->nb_streams; ++I)
    if (Input->streams[I]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && Seen++ == Track)
      return static_cast<int>(I);
  return -1;
}
