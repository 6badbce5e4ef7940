#include "conversion/SettingsDigest.h"

#include <QCryptographicHash>
#include <locale>
#include <sstream>

#include "conversion/TaskOptions.h"

namespace {

// Each field as "key=value" on a line of its own; texts with their length first, so that no
// two different records write the same lines.
class TFieldWriter {
 public:
  TFieldWriter() {
    FOut.imbue(std::locale::classic());
    FOut.precision(17);
  }
  template <typename T>
  TFieldWriter& operator()(const char* Key, const T& Value) {
    FOut << Key << '=' << Value << '\n';
    return *this;
  }
  TFieldWriter& operator()(const char* Key, const std::string& Value) {
    FOut << Key << '=' << Value.size() << ':' << Value << '\n';
    return *this;
  }
  std::string Text() const { return FOut.str(); }

 private:
  std::ostringstream FOut;
};

// Every field of the two records but the file names. A field added to TInputOptions or
// TOutputOptions that changes the output belongs here too.
void WriteOptions(TFieldWriter& W, const TInputOptions& I, const TOutputOptions& O) {
  W("in.format", I.ForceFormat)("in.start", I.StartOffset)("in.program", I.ProgramId);
  W("in.extra", I.ExtraOptions);
  // Only when chosen, so that the digests of items without a choice stay what they were.
  if (I.AudioTrack >= 0) W("in.atrack", I.AudioTrack);
  W("ext", O.FileExt)("format", O.ForceFormat)("packetsize", O.PacketSize)("muxrate", O.MuxRate);
  W("muxdelay", O.MuxDelay)("muxpreload", O.MuxPreload);
  W("acodec", O.AudioEncoder)("apre", O.AudioPreset)("an", O.DisableAudio)("vol", O.AudioVol);
  W("ac", O.AudioChannels)("ar", O.AudioSampleRate)("ab", O.AudioBitsPerSec);
  W("abt", O.AudioBitrateTolerance)("alang", O.AudioLanguage)("async", O.AudioSync);
  W("atag", O.AudioTag);
  W("vcodec", O.VideoEncoder)("vpre", O.VideoPreset)("vn", O.DisableVideo);
  W("r", O.VideoFrameRate)("s", O.VideoFrameSize)("aspect", O.VideoAspect);
  W("croptop", O.CropTop)("cropbottom", O.CropBottom)("cropleft", O.CropLeft);
  W("cropright", O.CropRight)("g", O.GopSize)("b", O.VideoBitsPerSec)("maxrate", O.VideoMaxRate);
  W("minrate", O.VideoMinRate)("bt", O.VideoBitrateTolerance)("bufsize", O.VideoBufferSize);
  W("vsync", O.VideoSync)("vtag", O.VideoTag)("vf", O.VideoFilters)("vlang", O.VideoLanguage);
  W("scodec", O.SubtitleEncoder)("spre", O.SubtitlePreset)("sn", O.DisableSubtitle);
  for (const TSubtitleTrack& T : O.SubtitleTracks)
    W("map.s", T.FileName)("map.s.index", T.Index)("map.s.lang", T.Language);
  W("burn", O.BurnSubtitle);
  if (O.BurnSubtitle) W("burn.file", O.BurnTrack.FileName)("burn.index", O.BurnTrack.Index);
  W("copyts", O.CopyTimestamps);
  W("ss", O.StartOffset)("t", O.RecordingTime);
  const TStreamInfo& S = O.StreamInfo;
  W("meta.time", S.TimeStamp)("meta.year", S.Year)("meta.track", S.Track)("meta.title", S.Title);
  W("meta.author", S.Author)("meta.copyright", S.Copyright)("meta.comment", S.Comment);
  W("meta.album", S.Album)("meta.genre", S.Genre);
  W("target", O.Target)("norm", O.TargetNorm)("fallbacknorm", O.TargetFallbackNorm);
  W("extra", O.ExtraOptions);
}

void WriteWaterMark(TFieldWriter& W, const TMediaInfo& Item) {
  const TWarterMarkEft* M = Item.WaterMarkEft.get();
  if (!M || !M->Applied) return;
  W("wm.text", M->Text)("wm.left", M->LeftPercent)("wm.top", M->TopPercent);
  W("wm.font", M->FontName)("wm.size", M->FontSize)("wm.color", M->FontColor);
  W("wm.style", int(M->FontStyle.Bits()));
}

}  // namespace

std::string SettingsDigest(const TMediaInfo& Item) {
  // The name is not part of what the output holds: any name will do, and none is looked up.
  TTaskOptionsEnv Env;
  Env.RandomLetters = [] { return std::string("name"); };
  Env.NameIsFree = [](const std::string&) { return true; };
  TFieldWriter W;
  W.operator()("digest", 1);  // the form of this text; a new form makes every old digest differ
  WriteOptions(W, BuildInputOptions(Item), BuildOutputOptions(Item, Env));
  WriteWaterMark(W, Item);
  const std::string Text = W.Text();
  const QByteArray Hash = QCryptographicHash::hash(QByteArray(Text.data(), qsizetype(Text.size())),
                                                   QCryptographicHash::Sha256);
  return Hash.left(16).toHex().toStdString();
}
