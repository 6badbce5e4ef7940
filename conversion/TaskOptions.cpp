#include "conversion/TaskOptions.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>
#include <system_error>

#include "catalogue/SettingTexts.h"
#include "catalogue/UnitTools.h"
#include "conversion/OutputNamePattern.h"
#include "conversion/SubtitleSources.h"

namespace {

bool ReadInt(const std::string& Text, long long& Value) {
  const std::optional<long long> V = ParseInteger(Text);
  if (V) Value = *V;
  return V.has_value();
}

int IntOr(const std::string& Text, int Fallback) { return IntegerOr(Text, Fallback); }

bool TrimApplied(const TMediaInfo& Item) { return Item.DurationEft && Item.DurationEft->Applied; }

// Enough draws to find a free name among 52^4 while never spinning forever on a broken source.
constexpr int MaxNameDraws = 100000;

}  // namespace

bool NoFileNamed(const std::string& Name) {
  std::error_code Ec;
  // A dangling link still takes the name; symlink_status sees it.
  // A name that cannot be looked up counts as taken.
  auto Status = std::filesystem::symlink_status(Name, Ec);
  return Status.type() == std::filesystem::file_type::not_found;
}

int BitsPerSecFromText(const std::string& Text, int FallbackKbit) {
  return BitsPerSecOr(Text, FallbackKbit);
}

bool SplitFrameSize(const std::string& Text, int& Width, int& Height) {
  const std::optional<TFrameSize> Size = ParseFrameSize(Text);
  if (!Size) return false;
  Width = Size->Width;
  Height = Size->Height;
  return true;
}

int CropPixels(int Pixels, long double Percent) {
  long double Exact = static_cast<long double>(Pixels) * Percent / 100.0L;
  if (!(Exact > INT_MIN && Exact < INT_MAX)) return 0;  // also catches NaN
  long long Whole = static_cast<long long>(Exact);      // drops the fraction toward zero
  return static_cast<int>(Whole / 2 * 2);
}

size_t NameLimit(const std::string& Folder) {
  const long Limit = pathconf(Folder.c_str(), _PC_NAME_MAX);
  return Limit > 0 ? static_cast<size_t>(Limit) : NAME_MAX;
}

std::string OutputFileName(const std::string& Folder, const std::string& SourcePath,
                           const std::string& Letters, const std::string& Ext) {
  size_t Slash = SourcePath.find_last_of('/');
  std::string Name = Slash == std::string::npos ? SourcePath : SourcePath.substr(Slash + 1);
  // The extension comes from a catalogue file: a slash in it must not lead out of the folder.
  std::string SafeExt = Ext;
  for (char& C : SafeExt)
    if (C == '/') C = '_';
  const std::string Tail = "_(new)_" + Letters + SafeExt;
  // A long source name would make a name the file system refuses: the source part gives way,
  // at a character's start, so that the extension, the marker and the letters stay.
  const size_t Limit = NameLimit(Folder);
  if (Name.size() + Tail.size() > Limit && Limit > Tail.size()) {
    size_t Cut = Limit - Tail.size();
    while (Cut > 0 && (static_cast<unsigned char>(Name[Cut]) & 0xC0) == 0x80) --Cut;
    Name.resize(Cut);
  }
  return Folder + "/" + Name + Tail;
}

std::string IphoneH264Limits(const std::string& FrameSize) {
  int W = 0, H = 0;
  if (!SplitFrameSize(FrameSize, W, H) || W <= 0 || H <= 0) return std::string();
  // Macroblocks of 16x16 pixels, as the levels count them.
  const long long Blocks = static_cast<long long>((W + 15) / 16) * ((H + 15) / 16);
  // The first iPhones up to the 3GS play Baseline 3.0 (640x480), the iPhone 4 Main 3.1 (720p),
  // the 4S and later High 4.1 (1080p); all at up to 30 pictures a second (IphoneMaxFrameRate).
  // The profile follows from the tools allowed: the preset's CABAC, B pictures, weighted
  // prediction and 8x8 transform are switched off as far as the profile needs. (An option named
  // "profile" would also reach the audio encoder, which has one of that name.)
  if (static_cast<long long>(W) * H <= 640 * 480 && Blocks <= 1620)
    return "coder=0\nbf=0\nweightp=0\n8x8dct=0\nlevel=30";
  if (static_cast<long long>(W) * H <= 1280 * 720 && Blocks <= 3600) return "8x8dct=0\nlevel=31";
  if (Blocks <= 8192) return "level=41";
  return std::string();  // larger than any iPhone of these plays: leave it to the encoder
}

TInputOptions BuildInputOptions(const TMediaInfo& Item) {
  TInputOptions Options;
  InitInputOptions(Options);
  Options.InFileName = Item.FilePath;
  // The list opens every file with format detection, so no format is forced here.
  Options.ForceFormat.clear();
  if (TrimApplied(Item)) Options.StartOffset = Item.DurationEft->StartTime;
  Options.AudioTrack = Item.AudioTrack;
  return Options;
}

namespace {

// The most pictures a second the levels of the iPhone profiles allow at their sizes.
const char* const IphoneMaxFrameRate = "30";

bool IsDiscExt(const std::string& Ext) { return Ext == ".vcd" || Ext == ".svcd" || Ext == ".dvd"; }

// A phone filmed upright gives a portrait picture (the prober reports its upright size); a
// landscape frame size would squeeze it sideways, so the output is turned to portrait, and a
// landscape aspect with it. Discs keep the sizes their players take, and H.263 its few landscape
// sizes (the converter letterboxes the picture into them).
void TurnToSource(const TMediaInfo& Item, TOutputOptions& O) {
  int SourceW = 0, SourceH = 0, W = 0, H = 0;
  if (IsDiscExt(O.FileExt) || Item.VideoCodecId == "h263" ||
      !SplitFrameSize(Item.SourceFrameSize, SourceW, SourceH) ||
      !SplitFrameSize(O.VideoFrameSize, W, H) || SourceH <= SourceW || W <= H)
    return;
  O.VideoFrameSize = std::to_string(H) + "x" + std::to_string(W);
  const size_t Colon = O.VideoAspect.find(':');
  long long AspectW = 0, AspectH = 0;
  if (Colon != std::string::npos && ReadInt(O.VideoAspect.substr(0, Colon), AspectW) &&
      ReadInt(O.VideoAspect.substr(Colon + 1), AspectH) && AspectW > AspectH)
    O.VideoAspect = O.VideoAspect.substr(Colon + 1) + ":" + O.VideoAspect.substr(0, Colon);
}

// The item's own settings, as the parameter pages left them.
void CopyItemSettings(const TMediaInfo& Item, TOutputOptions& O) {
  O.FileExt = "." + Item.OutputExt;

  O.AudioChannels = IntOr(Item.Channels, 2);
  O.AudioSampleRate = IntOr(Item.SampleRate, 22050);
  O.AudioVol = Item.Volume * 256 / 100;

  O.VideoFrameSize = Item.FrameSize == "ignore_me" ? Item.SourceFrameSize : Item.FrameSize;
  if (Item.Aspect != "ignore_me") O.VideoAspect = Item.Aspect;
  // The modes the converter knows; any other word a catalogue uses keeps the stretch.
  if (Item.Zoom == "letterbox" || Item.Zoom == "crop") O.VideoZoom = Item.Zoom;
  TurnToSource(Item, O);
  // "default" names no rate either: the source's own is kept.
  if (Item.FrameRate != "ignore_me" && Item.FrameRate != "default")
    O.VideoFrameRate = Item.FrameRate;

  O.VideoBitsPerSec = BitsPerSecFromText(Item.VideoBitrate, 200);
  O.AudioBitsPerSec = BitsPerSecFromText(Item.AudioBitrate, 64);

  O.VideoEncoder = Item.VideoCodecId;
  O.AudioEncoder = Item.AudioCodecId;
}

// A disc item still on its profile's default norm entry, with that entry's own size and rate:
// the user picked no norm, so the source's frame rate chooses it.
bool KeepsDefaultDiscEntry(const TMediaInfo& Item) {
  const TVideoCodc* V = Item.VideoCodec;
  return V && Item.Profile && V->Name == Item.Profile->DefaultVideoCodec &&
         Item.FrameSize == V->Size && Item.FrameRate == V->FrameRate;
}

// The target then sets the norm's own size and rate; the entry's norm only breaks a tie.
void FollowSourceNorm(TOutputOptions& O) {
  O.TargetNorm = 0;
  O.VideoFrameSize.clear();
  O.VideoFrameRate.clear();
}

// The rules of encoders, profiles and extensions that override the item's settings.
void ApplyFormatRules(const TMediaInfo& Item, TOutputOptions& O) {
  const std::string& Ext = O.FileExt;
  // Only the first of these rules that applies takes effect.
  const std::string ProfileName = Item.Profile ? Item.Profile->Name : std::string();
  if (O.VideoEncoder == "libx264") {
    O.VideoPreset = "libx264-default";
  } else if (ProfileName == "DivX") {
    O.VideoTag = "DIVX";
  } else if (ProfileName == "MPEG-2" || ProfileName == "MPEG-1") {
    O.VideoFrameRate = "25";
    O.TargetNorm = 1;
    O.TargetFallbackNorm = 1;
  } else if (Ext == ".rm") {
    O.VideoFrameRate.clear();
    O.AudioEncoder.clear();
  }

  if (std::string(".vob.vcd.svcd.dvd.mpg").find(Ext) != std::string::npos) {
    if (Ext == ".vcd")
      O.Target = 1;
    else if (Ext == ".svcd")
      O.Target = 2;
    else if (Ext == ".dvd")
      O.Target = 3;
    const std::string Entry = Item.VideoCodec ? Item.VideoCodec->Name : std::string();
    const int Norm = Entry == "NTSC" ? 2 : Entry == "PAL" ? 1 : 0;
    if (Norm) {
      O.TargetNorm = Norm;
      O.TargetFallbackNorm = Norm;
    }
    if (Norm && O.Target && KeepsDefaultDiscEntry(Item)) FollowSourceNorm(O);
  } else if (std::string(".flv.swf").find(Ext) != std::string::npos) {
    O.VideoEncoder.clear();
  }

  // A profile without video choices makes a sound file (ringtone, music): a picture the item
  // kept from an earlier profile, or the container's default video encoder, must not end up in it.
  if (Item.Profile && Item.Profile->VideoCodecs.empty()) O.DisableVideo = true;

  // What the phones play: H.264 within their generation's profile and level, and HEVC in MP4
  // only under the "hvc1" tag.
  if (ProfileName == "iPhone") {
    O.VideoMaxFrameRate = IphoneMaxFrameRate;
    if (O.VideoEncoder == "libx264")
      O.ExtraOptions = IphoneH264Limits(O.VideoFrameSize);
    else if (O.VideoEncoder == "libx265")
      O.VideoTag = "hvc1";
  }
}

// The Nth name to try: the pattern's, numbered from the second try on, or new letters each time.
std::function<std::string(int)> NameCandidates(const TMediaInfo& Item, const TTaskOptionsEnv& Env,
                                               const std::string& FileExt) {
  if (!Env.NamePattern.empty()) {
    TOutputNameFields Fields;
    Fields.Name = SourceStem(Item.FilePath);
    Fields.Ext = !FileExt.empty() && FileExt[0] == '.' ? FileExt.substr(1) : FileExt;
    Fields.Profile = Env.ProfileId;
    Fields.Counter = Env.Counter;
    return [Folder = Env.OutputPath, Pattern = Env.NamePattern, Fields,
            Limit = NameLimit(Env.OutputPath)](int N) {
      return Folder + "/" + PatternFileName(Pattern, Fields, N, Limit);
    };
  }
  std::function<std::string()> Letters = Env.RandomLetters;
  if (!Letters)
    Letters = [] {
      std::string Name;
      TPFTools().RandomName4(Name);
      return Name;
    };
  return [&Item, &Env, FileExt, Letters](int) {
    return OutputFileName(Env.OutputPath, Item.FilePath, Letters(), FileExt);
  };
}

TCropPixels CropOfPicture(const TCropEft& Crop, int W, int H) {
  TCropPixels C;
  C.Top = CropPixels(H, Crop.TopPercent);
  C.Bottom = CropPixels(H, Crop.BottomPercent);
  C.Left = CropPixels(W, Crop.LeftPercent);
  C.Right = CropPixels(W, Crop.RightPercent);
  return C;
}

// Never replace a file the user already has (nor an output an earlier task claimed): new letters
// are drawn, or the pattern's name numbered, until the name is free.
void ChooseOutputName(const TMediaInfo& Item, const TTaskOptionsEnv& Env, TOutputOptions& O) {
  const std::function<std::string(int)> Candidate = NameCandidates(Item, Env, O.FileExt);
  std::function<bool(const std::string&)> IsFree = Env.NameIsFree;
  if (!IsFree) IsFree = NoFileNamed;
  int Draws = 0;
  do {
    O.OutFileName = Candidate(Draws + 1);
  } while (!IsFree(O.OutFileName) && ++Draws < MaxNameDraws);
  if (Draws == MaxNameDraws) {
    // No free name: an empty name makes the converter refuse the output, which the queue logs.
    if (Env.Log)
      Env.Log(QCoreApplication::translate("Conversion", "***找不到空闲的输出文件名: %1")
                  .arg(QString::fromStdString(O.OutFileName))
                  .toStdString());
    O.OutFileName.clear();
  }
}

// The converter cuts the margins from the source picture before it scales it, so they are
// pixels of the source; the output size serves only when the source size is not known.
void ApplyCrop(const TMediaInfo& Item, const TTaskOptionsEnv& Env, TOutputOptions& O) {
  if (!Item.CropEft) return;
  int W = 0, H = 0;
  bool Known = SplitFrameSize(Item.SourceFrameSize, W, H) || SplitFrameSize(O.VideoFrameSize, W, H);
  if (Known) {
    const TCropPixels C = CropOfPicture(*Item.CropEft, W, H);
    O.CropTop = C.Top;
    O.CropBottom = C.Bottom;
    O.CropLeft = C.Left;
    O.CropRight = C.Right;
  } else if (Env.Log) {
    Env.Log(QCoreApplication::translate("Conversion", "***无法裁剪 %1: 画面尺寸未知, 转换时不裁剪")
                .arg(QString::fromStdString(Item.FileName))
                .toStdString());
  }
}

// A picture track the user kept is dropped where the output cannot carry it; say so, or the
// output would quietly come without the subtitles that were asked for.
void WarnOfPictureTracksLeftOut(const TMediaInfo& Item, const TTaskOptionsEnv& Env) {
  if (!Env.Log) return;
  for (int I : PictureTracksLeftOut(Item))
    Env.Log(QCoreApplication::translate(
                "Conversion",
                "***%1: 字幕 %2 是图形字幕, %3 格式不能保留 (只有 MKV 能), 输出中没有这条字幕; "
                "勾选\"烧录字幕\" (mevrano-cli: --burn-subtitles %2) 可将其画入画面")
                .arg(QString::fromStdString(Item.FileName), QString::number(I + 1),
                     QString::fromStdString(Item.OutputExt).toUpper())
                .toStdString());
}

// Beside a burnt-in track the others asked for stay as streams ("全部" with the burn box): say
// which is which, or a user who sees one track in the pictures may look no further.
void TellBurntAndKeptTracks(const TMediaInfo& Item, const TOutputOptions& O,
                            const TTaskOptionsEnv& Env) {
  if (!Env.Log || !O.BurnSubtitle) return;
  QStringList Kept;
  for (int I : Item.SubtitleChoice.Kept)
    if (I >= 0 && I < static_cast<int>(Item.Subtitles.size()) &&
        !Kept.contains(QString::number(I + 1)) &&
        std::any_of(O.SubtitleTracks.begin(), O.SubtitleTracks.end(), [&](const TSubtitleTrack& T) {
          return T.FileName == Item.Subtitles[I].FileName && T.Index == Item.Subtitles[I].Index;
        }))
      Kept << QString::number(I + 1);
  if (Kept.isEmpty()) return;
  Env.Log(
      QCoreApplication::translate("Conversion", "%1: 字幕 %2 烧录进画面, 字幕 %3 作为字幕流保留")
          .arg(QString::fromStdString(Item.FileName),
               QString::number(Item.SubtitleChoice.Burnt + 1), Kept.join(", "))
          .toStdString());
}

}  // namespace

TCropPixels SourceCropOf(const TMediaInfo& Item) {
  int W = 0, H = 0;
  if (!Item.CropEft || !SplitFrameSize(Item.SourceFrameSize, W, H)) return {};
  return CropOfPicture(*Item.CropEft, W, H);
}

TCopyConditions CopyConditionsOf(const TMediaInfo& Item) {
  TCopyConditions C;
  C.AlwaysEncode = Item.AlwaysEncode;
  C.VideoForbidden = Item.VideoCodec && Item.VideoCodec->NeverCopy;
  C.AudioForbidden = Item.AudioCodec && Item.AudioCodec->NeverCopy;
  C.Trimmed = TrimApplied(Item);
  C.Watermark = Item.WaterMarkEft && Item.WaterMarkEft->Applied && !Item.WaterMarkEft->Text.empty();
  // Burnt-in subtitles are drawn into the pictures as a watermark is.
  C.Watermark = C.Watermark || Item.SubtitleChoice.Burnt >= 0;
  C.PhoneTarget = Item.Profile && Item.Profile->Name == "iPhone";
  return C;
}

TCopiedStreams PlannedCopy(const TMediaInfo& Item, const TStreamFacts& Source) {
  TTaskOptionsEnv Env;
  Env.RandomLetters = [] { return std::string("AAAA"); };
  Env.NameIsFree = [](const std::string&) { return true; };
  Env.Source = &Source;
  const TOutputOptions O = BuildOutputOptions(Item, Env);
  return {O.VideoCopy, O.AudioCopy};
}

TStreamInfo StreamInfoOf(const TMediaTags& Tags) {
  // Numbers beyond int32 are no year or track any tag reader would take.
  auto Number = [](const std::string& Digits) {
    return !Digits.empty() && Digits.size() < 10 ? std::stoi(Digits) : -1;
  };
  TStreamInfo S;
  S.Title = Tags.Title;
  S.Author = Tags.Artist;
  S.Album = Tags.Album;
  S.Year = Number(Tags.Year);
  S.Track = Number(Tags.Track);
  S.Genre = Tags.Genre;
  S.Comment = Tags.Comment;
  return S;
}

TOutputOptions BuildOutputOptions(const TMediaInfo& Item, const TTaskOptionsEnv& Env) {
  TOutputOptions O;
  InitOutputOptions(O);
  CopyItemSettings(Item, O);
  ApplyFormatRules(Item, O);
  if (TrimApplied(Item)) O.RecordingTime = Item.DurationEft->DurationTime;

  O.EnableVideoInputHook = true;
  O.EnableVideoOutputHook = true;
  O.EnableAudioHook = false;

  O.StreamInfo = StreamInfoOf(Item.Tags);
  ChooseOutputName(Item, Env, O);
  ApplyCrop(Item, Env, O);
  ApplySubtitleChoice(Item, O);
  WarnOfPictureTracksLeftOut(Item, Env);
  TellBurntAndKeptTracks(Item, O, Env);
  if (Env.Source) ApplyStreamCopy(*Env.Source, CopyConditionsOf(Item), O);
  return O;
}
