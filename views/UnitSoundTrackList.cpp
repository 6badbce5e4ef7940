/*
 * Builds the text of the sound track list from the source's tracks and finds the row to select for
 * an item.
 */
#include "views/UnitSoundTrackList.h"

#include <QCoreApplication>
#include <QLocale>

#include "conversion/SoundTracks.h"

QString SoundTrackEntry(int Number, const TSoundTrack& Track) {
  QString Text = QString::number(Number) + ": ";
  Text += UndeterminedLanguage(Track.Language)
              ? QCoreApplication::translate("TParamAudioFrm", "未定")
              : QString::fromStdString(Track.Language);
  Text += ", " + QString::fromStdString(Track.Codec);
  // A channel count of zero or less, like an empty title, leaves its part out, comma included.
  if (Track.Channels > 0)
    Text += ", " + QCoreApplication::translate("TParamAudioFrm", "%1 声道").arg(Track.Channels);
  if (!Track.Title.empty()) Text += ", " + QString::fromStdString(Track.Title);
  return Text;
}

QStringList SoundTrackEntries(const std::vector<TSoundTrack>& Tracks) {
  QStringList Entries;
  for (size_t I = 0; I < Tracks.size(); ++I)
    Entries << SoundTrackEntry(static_cast<int>(I) + 1, Tracks[I]);
  return Entries;
}

int SoundTrackIndex(const TMediaInfo& Item, int Count) {
  if (Count <= 0) return -1;
  // A stored choice outside the list falls back to the first track: 5 among 3 tracks gives 0.
  return Item.AudioTrack >= 0 && Item.AudioTrack < Count ? Item.AudioTrack : 0;
}

std::string InterfaceLanguage() { return QLocale().name().toStdString(); }
