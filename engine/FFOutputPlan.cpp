#include "engine/FFOutputPlan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "engine/FFLogger.h"
#include "engine/FFMpeg4Level.h"
#include "engine/StringFormat.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
}

namespace {
using TOptionList = std::vector<std::pair<std::string, std::string>>;

// FFmpeg's x264 preset of this name, in the option names today's libavcodec and its libx264
// wrapper take (flags2 and the partition flags became options of their own).
const TOptionList& BuiltInX264Default() {
  static const TOptionList P = {
      {"coder", "1"},        {"flags", "+loop"},
      {"cmp", "+chroma"},    {"partitions", "i8x8,i4x4,p8x8,b8x8"},
      {"me_method", "hex"},  {"subq", "7"},
      {"me_range", "16"},    {"g", "250"},
      {"keyint_min", "25"},  {"sc_threshold", "40"},
      {"i_qfactor", "0.71"}, {"b_strategy", "1"},
      {"qcomp", "0.6"},      {"qmin", "10"},
      {"qmax", "51"},        {"qdiff", "4"},
      {"bf", "3"},           {"refs", "3"},
      {"direct-pred", "1"},  {"trellis", "1"},
      {"mixed-refs", "1"},   {"weightb", "1"},
      {"8x8dct", "1"},       {"fast-pskip", "1"},
      {"weightp", "2"},
  };
  return P;
}

std::string Trim(const std::string& S) {
  size_t B = S.find_first_not_of(" \t\r\n");
  if (B == std::string::npos) return "";
  size_t E = S.find_last_not_of(" \t\r\n");
  return S.substr(B, E - B + 1);
}

// A preset file: "name=value" lines, '#' starts a comment line.
bool ReadPresetFile(const std::string& Path, TOptionList& Out) {
  std::ifstream In(Path);
  if (!In) return false;
  std::string Line;
  while (std::getline(In, Line)) {
    Line = Trim(Line);
    if (Line.empty() || Line[0] == '#') continue;
    size_t Eq = Line.find('=');
    if (Eq == std::string::npos) continue;
    Out.emplace_back(Trim(Line.substr(0, Eq)), Trim(Line.substr(Eq + 1)));
  }
  return true;
}

// Presets are looked up by name: the built-in one, then "<name>.ffpreset" and
// "<encoder>-<name>.ffpreset" in FFmpeg's preset folders.
bool FindPreset(const std::string& Name, const AVCodec* Codec, TOptionList& Out) {
  if (Name == "libx264-default") {
    Out = BuiltInX264Default();
    return true;
  }
  if (Name.find('/') != std::string::npos) return false;
  std::vector<std::string> Dirs;
  if (const char* D = getenv("FFMPEG_DATADIR")) Dirs.push_back(D);
  if (const char* H = getenv("HOME")) Dirs.push_back(std::string(H) + "/.ffmpeg");
  Dirs.push_back("/usr/share/ffmpeg");
  for (const auto& Dir : Dirs) {
    if (Codec && ReadPresetFile(Dir + "/" + Codec->name + "-" + Name + ".ffpreset", Out))
      return true;
    if (ReadPresetFile(Dir + "/" + Name + ".ffpreset", Out)) return true;
  }
  return false;
}

bool FindEncoder(const std::string& Name, AVMediaType Type, const AVCodec*& Codec,
                 std::string& Error) {
  Codec = avcodec_find_encoder_by_name(Name.c_str());
  if (!Codec) {
    // FFmpeg also takes a codec name ("h264", "mp3") for its default encoder.
    const AVCodecDescriptor* D = avcodec_descriptor_get_by_name(Name.c_str());
    if (D) Codec = avcodec_find_encoder(D->id);
  }
  if (!Codec) {
    Error = "Unknown encoder '" + Name + "'";
    return false;
  }
  if (Codec->type != Type) {
    Error = "Invalid encoder type '" + Name + "'";
    return false;
  }
  return true;
}

bool IsOption(const AVClass* Class, const std::string& Name) {
  const AVClass* C = Class;
  return Class && av_opt_find(&C, Name.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
}

bool IsCodecOption(const AVCodec* Codec, const std::string& Name) {
  return IsOption(avcodec_get_class(), Name) || (Codec && IsOption(Codec->priv_class, Name));
}

uint32_t ParseTag(const std::string& Text) {
  char* End = nullptr;
  long N = strtol(Text.c_str(), &End, 0);
  if (!Text.empty() && End && *End == 0) return static_cast<uint32_t>(N);
  char Buf[4] = {' ', ' ', ' ', ' '};
  for (size_t I = 0; I < 4 && I < Text.size(); ++I) Buf[I] = Text[I];
  return AV_RL32(Buf);
}

void Put(TOptionMap& M, const std::string& K, const std::string& V) { M[K] = V; }

std::string LowerExt(const std::string& FileName) {
  size_t Slash = FileName.find_last_of('/');
  size_t Dot = FileName.find_last_of('.');
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return "";
  std::string Ext = FileName.substr(Dot + 1);
  std::transform(Ext.begin(), Ext.end(), Ext.begin(), ::tolower);
  return Ext;
}

// A disc target's settings, as FFmpeg's -target sets them.
struct TTarget {
  std::string Format, VideoCodec, AudioCodec, Size, Rate;
  bool YuvPixFmt = false;
  TOptionList VideoOpts, AudioOpts, FormatOpts;
  int SampleRate = 0, Channels = 0;
};

bool MakeTarget(const TOutputOptions& O, const TInputFacts& In, TTarget& T) {
  if (O.Target < 1 || O.Target > 3) return false;
  bool Pal;
  if (O.TargetNorm == 1)
    Pal = true;
  else if (O.TargetNorm == 2)
    Pal = false;
  else {
    // "auto": from the source's frame rate: the PAL rates and their double, the NTSC and film
    // rates and theirs.
    const int64_t Fr = In.FrameRate.den > 0 ? llrint(av_q2d(In.FrameRate) * 1000) : 0;
    if (Fr == 25000 || Fr == 50000)
      Pal = true;
    else if (Fr == 23976 || Fr == 24000 || Fr == 29970 || Fr == 30000 || Fr == 59940 || Fr == 60000)
      Pal = false;
    else
      Pal = O.TargetFallbackNorm == 1;
  }
  T.Rate = Pal ? "25" : "30000/1001";
  const std::string Gop = Pal ? "15" : "18";
  if (O.Target == 1) {
    T.Format = "vcd";
    T.VideoCodec = "mpeg1video";
    T.AudioCodec = "mp2";
    T.Size = Pal ? "352x288" : "352x240";
    T.VideoOpts = {{"g", Gop},
                   {"b", "1150000"},
                   {"maxrate", "1150000"},
                   {"minrate", "1150000"},
                   {"bufsize", "327680"}};
    T.AudioOpts = {{"b", "224000"}};
    T.SampleRate = 44100;
    T.Channels = 2;
    // The SCR starts at 36000 and the first packs hold padding, so the data starts 0.44 s in.
    T.FormatOpts = {{"packetsize", "2324"}, {"muxrate", "1411200"}, {"preload", "440000"}};
  } else if (O.Target == 2) {
    T.Format = "svcd";
    T.VideoCodec = "mpeg2video";
    T.AudioCodec = "mp2";
    T.Size = Pal ? "480x576" : "480x480";
    T.YuvPixFmt = true;
    T.VideoOpts = {{"g", Gop},       {"b", "2040000"},       {"maxrate", "2516000"},
                   {"minrate", "0"}, {"bufsize", "1835008"}, {"scan_offset", "1"}};
    T.AudioOpts = {{"b", "224000"}};
    T.SampleRate = 44100;
    T.FormatOpts = {{"packetsize", "2324"}};
  } else {
    T.Format = "dvd";
    T.VideoCodec = "mpeg2video";
    T.AudioCodec = "ac3";
    T.Size = Pal ? "720x576" : "720x480";
    T.YuvPixFmt = true;
    T.VideoOpts = {{"g", Gop},
                   {"b", "6000000"},
                   {"maxrate", "9000000"},
                   {"minrate", "0"},
                   {"bufsize", "1835008"}};
    T.AudioOpts = {{"b", "448000"}};
    T.SampleRate = 48000;
    T.FormatOpts = {{"packetsize", "2048"}, {"muxrate", "10080000"}};
  }
  return true;
}

bool ApplyPreset(const std::string& Name, const AVCodec* Codec, TOptionMap& Opts,
                 std::string& Error) {
  if (Name.empty()) return true;
  TOptionList P;
  if (!FindPreset(Name, Codec, P)) {
    Error = "Preset \"" + Name + "\" not found";
    return false;
  }
  for (const auto& [K, V] : P) Put(Opts, K, V);
  return true;
}
}  // namespace

bool ParseExtraOptions(const std::string& Text, TOptionMap& Out, std::string& Error) {
  std::string S = Trim(Text);
  for (size_t P; (P = S.find("<CRLF>")) != std::string::npos;) S.replace(P, 6, "\n");
  size_t Start = 0;
  while (Start <= S.size()) {
    size_t End = S.find('\n', Start);
    if (End == std::string::npos) End = S.size();
    const std::string Line = Trim(S.substr(Start, End - Start));
    Start = End + 1;
    if (Line.empty()) continue;
    const size_t Eq = Line.find('=');
    if (Eq == std::string::npos || Eq == 0) {
      Error = "Invalid option line '" + Line + "'";
      return false;
    }
    std::string Name = Trim(Line.substr(0, Eq));
    if (!Name.empty() && Name[0] == '-') Name.erase(0, 1);
    Out[Name] = Trim(Line.substr(Eq + 1));
  }
  return true;
}

const AVOutputFormat* GuessOutputFormat(const std::string& FileName) {
  const std::string Ext = LowerExt(FileName);
  if (Ext == "m4r") return av_guess_format("ipod", nullptr, nullptr);
  if (Ext == "vcd" || Ext == "svcd" || Ext == "dvd")
    return av_guess_format(Ext.c_str(), nullptr, nullptr);
  return av_guess_format(nullptr, FileName.c_str(), nullptr);
}

namespace {
// The steps of BuildOutputPlan, in the order the converter applies the record. Each returns false
// with the converter's error text.

bool PickFormat(const TOutputOptions& O, const TTarget* T, TOutputPlan& Plan, std::string& Error) {
  std::string FormatName = T ? T->Format : "";
  if (!O.ForceFormat.empty()) FormatName = O.ForceFormat;
  if (FormatName.empty()) {
    Plan.Format = GuessOutputFormat(Plan.FileName);
    if (!Plan.Format) Error = "Unable to find a suitable output format for '" + Plan.FileName + "'";
    return Plan.Format != nullptr;
  }
  Plan.Format = av_guess_format(FormatName.c_str(), nullptr, nullptr);
  if (!Plan.Format)
    Error = "Requested output format '" + FormatName + "' is not a suitable output format";
  return Plan.Format != nullptr;
}

// The encoder named, or the muxer's own for its type. Wanted is cleared when the muxer has none.
bool PickEncoder(const std::string& Name, AVMediaType Type, const AVOutputFormat* Format,
                 bool& Wanted, const AVCodec*& Codec, std::string& Error) {
  if (!Wanted) return true;
  if (!Name.empty()) return FindEncoder(Name, Type, Codec, Error);
  const AVCodecID Id = Type == AVMEDIA_TYPE_VIDEO ? Format->video_codec : Format->audio_codec;
  // Audio containers name a picture codec for cover art; a converted video is not one.
  if (Id == AV_CODEC_ID_NONE || (Type == AVMEDIA_TYPE_VIDEO && Id == AV_CODEC_ID_PNG)) {
    Wanted = false;
    return true;
  }
  Codec = avcodec_find_encoder(Id);
  if (!Codec)
    Error = std::string("Default encoder for format ") + Format->name + " (codec " +
            avcodec_get_name(Id) + ") is probably disabled.";
  return Codec != nullptr;
}

bool PickEncoders(const TOutputOptions& O, const TInputFacts& In, const TTarget* T,
                  TOutputPlan& Plan, const AVCodec*& SubtitleCodec, std::string& Error) {
  const std::string VideoName = !O.VideoEncoder.empty() ? O.VideoEncoder : T ? T->VideoCodec : "";
  const std::string AudioName = !O.AudioEncoder.empty() ? O.AudioEncoder : T ? T->AudioCodec : "";
  Plan.Video = In.HasVideo && !O.DisableVideo;
  Plan.VideoOff = O.DisableVideo;
  Plan.Audio = In.HasAudio && !O.DisableAudio;
  if (!PickEncoder(VideoName, AVMEDIA_TYPE_VIDEO, Plan.Format, Plan.Video, Plan.VideoCodec, Error))
    return false;
  if (!PickEncoder(AudioName, AVMEDIA_TYPE_AUDIO, Plan.Format, Plan.Audio, Plan.AudioCodec, Error))
    return false;
  if (!O.SubtitleEncoder.empty() && !O.DisableSubtitle &&
      !FindEncoder(O.SubtitleEncoder, AVMEDIA_TYPE_SUBTITLE, SubtitleCodec, Error))
    return false;
  for (const AVCodec* C :
       {Plan.Video ? Plan.VideoCodec : nullptr, Plan.Audio ? Plan.AudioCodec : nullptr}) {
    if (C && avformat_query_codec(Plan.Format, C->id, FF_COMPLIANCE_NORMAL) == 0) {
      Error = std::string("Could not find tag for codec ") + avcodec_get_name(C->id) +
              ", codec not currently supported in container " + Plan.Format->name;
      return false;
    }
  }
  return true;
}

// What the target sets comes first, so every field given later overrides it.
void ApplyTarget(const TTarget& T, TOutputPlan& Plan) {
  for (const auto& [K, V] : T.VideoOpts)
    if (K != "scan_offset" || IsCodecOption(Plan.VideoCodec, K)) Put(Plan.VideoOpts, K, V);
  for (const auto& [K, V] : T.AudioOpts) Put(Plan.AudioOpts, K, V);
  for (const auto& [K, V] : T.FormatOpts) Put(Plan.FormatOpts, K, V);
  if (T.YuvPixFmt) Plan.PixFmt = AV_PIX_FMT_YUV420P;
  Plan.SampleRate = T.SampleRate;
  Plan.Channels = T.Channels;
}

bool IsEncoder(const TOutputPlan& Plan, const char* Name) {
  return Plan.Video && std::string(Plan.VideoCodec->name) == Name;
}

// libx264 always gets settings: its own preset when none is named.
bool ApplyPresets(const TOutputOptions& O, const TInputFacts& In, const AVCodec* SubtitleCodec,
                  TOutputPlan& Plan, std::string& Error) {
  std::string VideoPreset = O.VideoPreset;
  if (VideoPreset.empty() && IsEncoder(Plan, "libx264")) VideoPreset = "libx264-default";
  if (!ApplyPreset(O.AudioPreset, Plan.AudioCodec, Plan.AudioOpts, Error)) return false;
  if (!ApplyPreset(VideoPreset, Plan.VideoCodec, Plan.VideoOpts, Error)) return false;
  TOptionMap SubtitleOpts;
  if (!ApplyPreset(O.SubtitlePreset, SubtitleCodec, SubtitleOpts, Error)) return false;

  // libx265 leaves the decoding times of the pictures inside its B-picture delay unset until
  // enough pictures arrived, so a one-picture encode gets a time from whatever memory held and
  // the MP4 muxer refuses it now and then. A still picture needs no B pictures anyway.
  if (In.SinglePicture && IsEncoder(Plan, "libx265")) Put(Plan.VideoOpts, "bf", "0");
  return true;
}

// The encoder named for a stream the output does not carry (a video encoder for a song), or null.
const AVCodec* UnusedEncoder(const std::string& Name, const AVCodec* Used) {
  if (Used || Name.empty()) return nullptr;
  if (const AVCodec* C = avcodec_find_encoder_by_name(Name.c_str())) return C;
  const AVCodecDescriptor* D = avcodec_descriptor_get_by_name(Name.c_str());
  return D ? avcodec_find_encoder(D->id) : nullptr;
}

// Each to whatever takes an option of that name, as FFmpeg's own -name does. An option of an
// encoder named for a stream the output leaves out has nowhere to go and is dropped.
bool ApplyExtraOptions(const TOutputOptions& O, TOutputPlan& Plan, std::string& Error) {
  TOptionMap Extra;
  if (!ParseExtraOptions(O.ExtraOptions, Extra, Error)) return false;
  const AVCodec* UnusedVideo = UnusedEncoder(O.VideoEncoder, Plan.VideoCodec);
  const AVCodec* UnusedAudio = UnusedEncoder(O.AudioEncoder, Plan.AudioCodec);
  auto ForUnused = [&](const std::string& K) {
    return (UnusedVideo && IsOption(UnusedVideo->priv_class, K)) ||
           (UnusedAudio && IsOption(UnusedAudio->priv_class, K));
  };
  for (const auto& [K, V] : Extra) {
    bool Taken = false;
    if (Plan.VideoCodec && IsCodecOption(Plan.VideoCodec, K)) {
      Put(Plan.VideoOpts, K, V);
      Taken = true;
    }
    if (Plan.AudioCodec && IsCodecOption(Plan.AudioCodec, K)) {
      Put(Plan.AudioOpts, K, V);
      Taken = true;
    }
    if (IsOption(avformat_get_class(), K) || IsOption(Plan.Format->priv_class, K)) {
      Put(Plan.FormatOpts, K, V);
      Taken = true;
    }
    if (!Taken && !IsCodecOption(nullptr, K) && !ForUnused(K)) {
      Error = "Unrecognized option '" + K + "'";
      return false;
    }
  }
  return true;
}

void ApplyMuxAndAudioFields(const TOutputOptions& O, TOutputPlan& Plan) {
  if (O.PacketSize > 0) Put(Plan.FormatOpts, "packetsize", std::to_string(O.PacketSize));
  if (O.MuxRate > 0) Put(Plan.FormatOpts, "muxrate", std::to_string(O.MuxRate));
  if (O.MuxDelay > 0) Plan.MaxDelay = llrint(O.MuxDelay * 1e6);
  if (O.MuxPreload > 0) Put(Plan.FormatOpts, "preload", std::to_string(llrint(O.MuxPreload * 1e6)));
  if (O.AudioVol >= 0) Plan.Volume = O.AudioVol;
  if (O.AudioChannels > 0) Plan.Channels = O.AudioChannels;
  if (O.AudioSampleRate > 0) Plan.SampleRate = O.AudioSampleRate;
  if (O.AudioBitsPerSec > 0) Put(Plan.AudioOpts, "b", std::to_string(O.AudioBitsPerSec));
  if (O.AudioBitrateTolerance > 0)
    Put(Plan.AudioOpts, "bt", std::to_string(O.AudioBitrateTolerance));
  Plan.AudioLanguage = O.AudioLanguage;
  Plan.AudioSync = O.AudioSync;
  if (!O.AudioTag.empty()) Plan.AudioTag = ParseTag(O.AudioTag);
}

bool ParseRate(const std::string& Text, AVRational& Rate) {
  return Text.empty() ||
         (av_parse_video_rate(&Rate, Text.c_str()) >= 0 && Rate.num > 0 && Rate.den > 0);
}

bool ApplyFrameRateAndAspect(const TOutputOptions& O, const std::string& TargetRate,
                             TOutputPlan& Plan, std::string& Error) {
  const std::string RateText = !O.VideoFrameRate.empty() ? O.VideoFrameRate : TargetRate;
  if (!ParseRate(RateText, Plan.FrameRate) || !ParseRate(O.VideoMaxFrameRate, Plan.MaxFrameRate)) {
    Error = "Incorrect frame rate";
    return false;
  }
  if (O.VideoAspect.empty()) return true;
  AVRational Q{0, 1};
  if (av_parse_ratio(&Q, O.VideoAspect.c_str(), 255, 0, nullptr) < 0 || Q.num < 0 || Q.den <= 0) {
    Error = "Incorrect aspect ratio specification.";
    return false;
  }
  Plan.HasAspect = Q.num > 0;
  Plan.Aspect = Q;
  return true;
}

bool ParseZoom(const std::string& Text, TZoom& Zoom) {
  if (Text.empty() || Text == "stretch" || Text == "ignore_me")
    Zoom = TZoom::Stretch;
  else if (Text == "letterbox")
    Zoom = TZoom::Letterbox;
  else if (Text == "crop")
    Zoom = TZoom::Crop;
  else
    return false;
  return true;
}

// Where the output cannot show a stretched picture undistorted, it gets bars instead: a
// container without a sample aspect shows square pixels, an MPEG-1 or MPEG-2 stream only the
// display aspects its players know.
bool ApplyZoom(const TOutputOptions& O, const TTarget* T, TOutputPlan& Plan, std::string& Error) {
  if (!ParseZoom(O.VideoZoom, Plan.Zoom)) {
    Error = "Incorrect zoom mode '" + O.VideoZoom + "'";
    return false;
  }
  if (!Plan.Video) return true;
  const std::string Format = Plan.Format->name;
  const AVCodecID Codec = Plan.VideoCodec->id;
  Plan.SquarePixels =
      Format == "flv" || Format == "swf" || Format == "rm" || Codec == AV_CODEC_ID_H263;
  if ((T && T->Format == "vcd") || Format == "vcd" || Codec == AV_CODEC_ID_MPEG1VIDEO)
    Plan.AllowedAspects = {{4, 3}};
  else if (Codec == AV_CODEC_ID_MPEG2VIDEO)
    Plan.AllowedAspects = {{4, 3}, {16, 9}};
  if ((Plan.SquarePixels || !Plan.AllowedAspects.empty()) && Plan.Zoom == TZoom::Stretch)
    Plan.Zoom = TZoom::Letterbox;
  return true;
}

// The margins are cut from the source picture, so they are checked against its size.
bool ApplyCrop(const TOutputOptions& O, const TInputFacts& In, TOutputPlan& Plan,
               std::string& Error) {
  Plan.CropTop = std::max(O.CropTop, 0);
  Plan.CropBottom = std::max(O.CropBottom, 0);
  Plan.CropLeft = std::max(O.CropLeft, 0);
  Plan.CropRight = std::max(O.CropRight, 0);
  const char* Outside = nullptr;
  if (Plan.Video && In.Height > 0 && Plan.CropTop + Plan.CropBottom >= In.Height)
    Outside = "Vertical";
  else if (Plan.Video && In.Width > 0 && Plan.CropLeft + Plan.CropRight >= In.Width)
    Outside = "Horizontal";
  if (!Outside) return true;
  Error = std::string(Outside) +
          " crop dimensions are outside the range of the original image.\n"
          "Remember to crop first and scale second.";
  return false;
}

void ApplyVideoRates(const TOutputOptions& O, TOutputPlan& Plan) {
  if (O.GopSize > 0) Put(Plan.VideoOpts, "g", std::to_string(O.GopSize));
  if (O.VideoBitsPerSec > 0) Put(Plan.VideoOpts, "b", std::to_string(O.VideoBitsPerSec));
  if (O.VideoMaxRate > 0) Put(Plan.VideoOpts, "maxrate", std::to_string(O.VideoMaxRate));
  if (O.VideoMinRate > 0) Put(Plan.VideoOpts, "minrate", std::to_string(O.VideoMinRate));
  if (O.VideoBitrateTolerance > 0)
    Put(Plan.VideoOpts, "bt", std::to_string(O.VideoBitrateTolerance));
  if (O.VideoBufferSize > 0) Put(Plan.VideoOpts, "bufsize", std::to_string(O.VideoBufferSize));
  Plan.VideoSync = O.VideoSync;
  if (!O.VideoTag.empty()) Plan.VideoTag = ParseTag(O.VideoTag);
  Plan.VideoLanguage = O.VideoLanguage;
}

bool ApplyTimesAndInfo(const TOutputOptions& O, TOutputPlan& Plan, std::string& Error) {
  Plan.CopyTimestamps = O.CopyTimestamps;
  Plan.StartOffset = O.StartOffset;
  Plan.RecordingTime = O.RecordingTime;
  if (Plan.RecordingTime != UnsetTime && Plan.RecordingTime <= 0) {
    Error = "Invalid recording time";
    return false;
  }
  Plan.StreamInfo = O.StreamInfo;
  // 0 stands for the moment the output is set up, not the later one its task starts writing.
  if (Plan.StreamInfo.TimeStamp == 0)
    Plan.StreamInfo.TimeStamp = static_cast<double>(time(nullptr)) / 86400.0 + 25569.0;
  return true;
}

// Every field not applied yet, in record order.
bool ApplyRecordFields(const TOutputOptions& O, const TInputFacts& In, const TTarget* T,
                       TOutputPlan& Plan, std::string& Error) {
  ApplyMuxAndAudioFields(O, Plan);
  if (!ApplyFrameRateAndAspect(O, T ? T->Rate : "", Plan, Error)) return false;
  if (!ApplyCrop(O, In, Plan, Error)) return false;
  ApplyVideoRates(O, Plan);
  return ApplyTimesAndInfo(O, Plan, Error);
}

// Either a size by name ("vga", "hd720") or digits, the letter x, digits.
bool ApplyFrameSize(const TOutputOptions& O, const std::string& TargetSize, TOutputPlan& Plan,
                    std::string& Error) {
  const std::string Text = !O.VideoFrameSize.empty() ? O.VideoFrameSize : TargetSize;
  if (Text.empty()) return true;
  bool Valid = true;
  if (isdigit(static_cast<unsigned char>(Text[0]))) {
    const size_t X = Text.find('x');
    Valid = X != std::string::npos && X > 0 && X + 1 < Text.size() &&
            Text.find_first_not_of("0123456789x") == std::string::npos &&
            Text.find('x', X + 1) == std::string::npos;
  }
  if (!Valid || av_parse_video_size(&Plan.Width, &Plan.Height, Text.c_str()) < 0 ||
      Plan.Width <= 0 || Plan.Height <= 0) {
    Error = "Incorrect frame size";
    return false;
  }
  return true;
}

// A chain that does not parse is refused now rather than when the task runs.
bool CheckVideoFilters(const std::string& Filters, TOutputPlan& Plan, std::string& Error) {
  Plan.VideoFilters = Filters;
  if (!Plan.Video || Filters.empty()) return true;
  AVFilterGraph* Graph = avfilter_graph_alloc();
  AVFilterInOut *Ins = nullptr, *Outs = nullptr;
  const int Ret =
      Graph ? avfilter_graph_parse2(Graph, Filters.c_str(), &Ins, &Outs) : AVERROR(ENOMEM);
  avfilter_inout_free(&Ins);
  avfilter_inout_free(&Outs);
  avfilter_graph_free(&Graph);
  if (Ret >= 0) return true;
  char Buf[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(Ret, Buf, sizeof(Buf));
  Error = "Error in the video filters \"" + Filters + "\": " + Buf;
  return false;
}

// Outputs are progressive, save the interlaced discs (SVCD, DVD), which keep the fields of an
// interlaced source: coded as fields, and scaled field by field.
bool ApplySourcePicture(const TInputFacts& In, const TTarget* T, TOutputPlan& Plan) {
  if (!Plan.Video) return true;
  Plan.Orientation = In.Orientation;
  Plan.FieldOrder = In.FieldOrder;
  if (!IsInterlaced(In.FieldOrder) || In.SinglePicture) return true;
  Plan.KeepInterlacing = T && (T->Format == "svcd" || T->Format == "dvd") &&
                         Plan.VideoCodec->id == AV_CODEC_ID_MPEG2VIDEO;
  Plan.Deinterlace = !Plan.KeepInterlacing;
  if (Plan.KeepInterlacing) Plan.VideoOpts["flags"] += "+ildct+ilme";
  return true;
}

bool ApplyHooks(const TOutputOptions& O, TOutputPlan& Plan, std::string& Error) {
  Plan.VideoInputHook = O.EnableVideoInputHook;
  Plan.VideoOutputHook = O.EnableVideoOutputHook;
  Plan.AudioHook = O.EnableAudioHook;
  if ((Plan.VideoInputHook || Plan.VideoOutputHook) && O.HookPixelBits != 24) {
    Error = "Unsupported hook pixel bits: " + std::to_string(O.HookPixelBits) +
            " (only 24 is supported)";
    return false;
  }
  return true;
}

// A value the encoder takes out of Supported (an empty list: it takes any). A value given must
// be one of them; a value left to the source (FromSource) becomes the Nearest one.
bool FitToList(const std::vector<int>& Supported, int& Value, int FromSource,
               const std::function<int(const std::vector<int>&, int)>& Nearest,
               const std::string& What, std::string& Error) {
  const int Want = Value > 0 ? Value : FromSource;
  if (Supported.empty() || Want <= 0) return true;
  const bool Exact = std::find(Supported.begin(), Supported.end(), Want) != Supported.end();
  if (!Exact && Value > 0) {
    Error = "Specified " + What + " " + std::to_string(Value) + " is not supported";
    return false;
  }
  Value = Exact ? Want : Nearest(Supported, Want);
  return true;
}

int NearestRate(const std::vector<int>& Rates, int Want) {
  int Best = 0;
  for (int R : Rates)
    if (!Best || std::abs(R - Want) < std::abs(Best - Want)) Best = R;
  return Best;
}

// The largest count below the one wanted, else the encoder's first.
int NearestChannels(const std::vector<int>& Counts, int Want) {
  int Best = 0;
  for (int C : Counts)
    if (C <= Want && C > Best) Best = C;
  return Best ? Best : Counts.front();
}

bool FitAudioToEncoder(const TInputFacts& In, TOutputPlan& Plan, std::string& Error) {
  std::vector<int> Rates, Counts;
  for (const int* R = Plan.AudioCodec->supported_samplerates; R && *R; ++R) Rates.push_back(*R);
  for (const AVChannelLayout* L = Plan.AudioCodec->ch_layouts; L && L->nb_channels; ++L)
    Counts.push_back(L->nb_channels);
  return FitToList(Rates, Plan.SampleRate, In.SampleRate, NearestRate, "sample rate", Error) &&
         FitToList(Counts, Plan.Channels, In.Channels, NearestChannels, "channel count", Error);
}

long OptionNumber(const TOptionMap& Opts, const char* Name, long Otherwise) {
  auto It = Opts.find(Name);
  return It == Opts.end() ? Otherwise : std::atol(It->second.c_str());
}

// FFmpeg's MPEG-4 encoder tags every stream level 1 of its profile, which allows 176x144 at
// 64 kbit/s, and libxvid level 3 (352x288); the tag a player checks is the first level the
// output fits in. B pictures and quarter pixels make it Advanced Simple.
void ChooseMpeg4Level(const TInputFacts& In, TOutputPlan& Plan) {
  if (!Plan.Video || Plan.VideoCodec->id != AV_CODEC_ID_MPEG4 || Plan.VideoOpts.count("level"))
    return;
  const int W = Plan.Width > 0 ? Plan.Width : In.Width - Plan.CropLeft - Plan.CropRight;
  const int H = Plan.Height > 0 ? Plan.Height : In.Height - Plan.CropTop - Plan.CropBottom;
  const AVRational Rate =
      CappedFrameRate(Plan.FrameRate.num > 0 ? Plan.FrameRate : In.FrameRate, Plan.MaxFrameRate);
  const long Kbit = OptionNumber(Plan.VideoOpts, "b", 200000) / 1000;
  const TMpeg4Levels Levels = Mpeg4LevelsFor(W, H, Rate, Kbit);
  if (std::string(Plan.VideoCodec->name) != "mpeg4") {
    Plan.Mpeg4Retag = Levels;  // an encoder that chooses its own: its header is put right
    return;
  }
  const auto Flags = Plan.VideoOpts.find("flags");
  const bool Advanced =
      OptionNumber(Plan.VideoOpts, "bf", 0) > 0 ||
      (Flags != Plan.VideoOpts.end() && Flags->second.find("qpel") != std::string::npos);
  Put(Plan.VideoOpts, "level", std::to_string(Advanced ? Levels.AdvancedSimple : Levels.Simple));
}

// The MP4 family (MP4, MOV, M4A, M4R, 3GP) puts its index before the media once the file is
// finished, so a phone or a web page can play the file while it still arrives. An index the
// options already place elsewhere (fragments, or faststart switched off) is left as asked.
bool ApplyFastStart(TOutputPlan& Plan) {
  if (!IsOption(Plan.Format->priv_class, "movflags")) return true;
  std::string& Flags = Plan.FormatOpts["movflags"];
  if (Flags.find("frag") == std::string::npos && Flags.find("faststart") == std::string::npos)
    Flags += "+faststart";
  return true;
}

// What the encoders take, and an output with at least one stream.
bool FitToEncoders(const TInputFacts& In, TOutputPlan& Plan, std::string& Error) {
  ChooseMpeg4Level(In, Plan);
  // An H.264 or HEVC picture in anything but 4:2:0 does not play on phones.
  if (Plan.Video && Plan.PixFmt == AV_PIX_FMT_NONE &&
      (Plan.VideoCodec->id == AV_CODEC_ID_H264 || Plan.VideoCodec->id == AV_CODEC_ID_HEVC))
    Plan.PixFmt = AV_PIX_FMT_YUV420P;
  if (Plan.Audio && !FitAudioToEncoder(In, Plan, Error)) return false;
  if (!Plan.Video && !Plan.Audio) {
    Error = "Output file #0 does not contain any stream";
    return false;
  }
  return true;
}

// Subtitles never fail a task: what the output cannot carry is said in the log and left out.
bool ApplySubtitles(const TOutputOptions& O, const AVCodec* SubtitleCodec, TOutputPlan& Plan) {
  if (O.DisableSubtitle) return true;
  Plan.SubtitleCodec = SubtitleCodec;
  Plan.SubtitleTracks = O.SubtitleTracks;
  Plan.BurnSubtitle = O.BurnSubtitle && Plan.Video;
  Plan.BurnTrack = O.BurnTrack;
  if (O.BurnSubtitle && !Plan.Video)
    EngineLog(TLogLevel::llWarning, "Subtitles cannot be burnt in without a video stream.");
  return true;
}
}  // namespace

bool BuildOutputPlan(const TOutputOptions& O, const std::string& FileName, const TInputFacts& In,
                     TOutputPlan& Plan, std::string& Error) {
  Plan = TOutputPlan{};
  Plan.FileName = O.OutFileName.empty() ? FileName : O.OutFileName;
  if (Plan.FileName.empty()) {
    Error = "No output file name given.";
    return false;
  }
  // The disc target with its norms; the muxer and the encoders must be known before presets and
  // options can be given to them.
  TTarget Target;
  const TTarget* T = MakeTarget(O, In, Target) ? &Target : nullptr;
  const AVCodec* SubtitleCodec = nullptr;
  if (!PickFormat(O, T, Plan, Error) || !PickEncoders(O, In, T, Plan, SubtitleCodec, Error))
    return false;
  if (T) ApplyTarget(*T, Plan);
  return ApplyPresets(O, In, SubtitleCodec, Plan, Error) && ApplyExtraOptions(O, Plan, Error) &&
         ApplyRecordFields(O, In, T, Plan, Error) &&
         ApplyFrameSize(O, T ? T->Size : "", Plan, Error) &&
         CheckVideoFilters(O.VideoFilters, Plan, Error) && ApplyZoom(O, T, Plan, Error) &&
         ApplySourcePicture(In, T, Plan) && ApplyHooks(O, Plan, Error) &&
         FitToEncoders(In, Plan, Error) && ApplyFastStart(Plan) &&
         ApplySubtitles(O, SubtitleCodec, Plan);
}

namespace {
double Ratio(AVRational Q) { return Q.den ? av_q2d(Q) : 0; }

// The display aspect the frame shows: the one asked for, else square pixels; where only some
// are allowed, the allowed one nearest to the asked (or the picture's own) aspect.
AVRational FrameAspect(double PictureAspect, int FrameW, int FrameH, const TOutputPlan& Plan) {
  const AVRational Square{FrameW, FrameH};
  if (Plan.SquarePixels) return Square;
  AVRational Want = Plan.HasAspect ? Plan.Aspect : AVRational{0, 1};
  if (Plan.AllowedAspects.empty()) return Want.num > 0 ? Want : Square;
  const double Target = Want.num > 0 ? Ratio(Want) : PictureAspect;
  AVRational Best = Plan.AllowedAspects.front();
  for (const AVRational& A : Plan.AllowedAspects)
    if (std::fabs(std::log(Ratio(A) / Target)) < std::fabs(std::log(Ratio(Best) / Target)))
      Best = A;
  return Best;
}

int Even(double V) { return std::max(2, static_cast<int>(std::lround(V / 2)) * 2); }
}  // namespace

TPictureFit FitPicture(int W, int H, AVRational Sar, int FrameW, int FrameH,
                       const TOutputPlan& Plan) {
  TPictureFit Fit;
  Fit.Mode = Plan.Zoom;
  Fit.ScaleW = FrameW;
  Fit.ScaleH = FrameH;
  if (Plan.Zoom == TZoom::Stretch) {
    if (Plan.HasAspect)
      av_reduce(&Fit.OutSar.num, &Fit.OutSar.den, int64_t(Plan.Aspect.num) * FrameH,
                int64_t(Plan.Aspect.den) * FrameW, INT_MAX);
    return Fit;
  }
  const double Picture = double(W) * (Sar.num > 0 && Sar.den > 0 ? Ratio(Sar) : 1.0) / H;
  const AVRational Display = FrameAspect(Picture, FrameW, FrameH, Plan);
  av_reduce(&Fit.OutSar.num, &Fit.OutSar.den, int64_t(Display.num) * FrameH,
            int64_t(Display.den) * FrameW, INT_MAX);
  const double Pixel = Ratio(Fit.OutSar);
  // Wider than the frame shows: full width (bars) or full height (cut); else the other way.
  const bool Wider = Picture > Ratio(Display);
  if (Wider == (Plan.Zoom == TZoom::Letterbox))
    Fit.ScaleH = Even(FrameW * Pixel / Picture);
  else
    Fit.ScaleW = Even(FrameH * Picture / Pixel);
  if (Plan.Zoom == TZoom::Letterbox) {
    Fit.ScaleW = std::min(Fit.ScaleW, FrameW);
    Fit.ScaleH = std::min(Fit.ScaleH, FrameH);
  } else {
    Fit.ScaleW = std::max(Fit.ScaleW, FrameW);
    Fit.ScaleH = std::max(Fit.ScaleH, FrameH);
  }
  // Even offsets keep chroma samples and the fields of an interlaced picture in place.
  Fit.X = (std::abs(FrameW - Fit.ScaleW) / 2) & ~1;
  Fit.Y = (std::abs(FrameH - Fit.ScaleH) / 2) & ~1;
  return Fit;
}

AVRational CappedFrameRate(AVRational Rate, AVRational Max) {
  if (Rate.num <= 0 || Rate.den <= 0 || Max.num <= 0 || Max.den <= 0) return Rate;
  // Dropping whole pictures keeps the motion even; any other ratio repeats some of them.
  int64_t Divisor = 1;
  while (av_cmp_q(av_mul_q(Max, AVRational{static_cast<int>(Divisor), 1}), Rate) < 0) ++Divisor;
  if (Divisor == 1) return Rate;
  AVRational Capped;
  av_reduce(&Capped.num, &Capped.den, Rate.num, static_cast<int64_t>(Rate.den) * Divisor, INT_MAX);
  return Capped;
}

bool IsInterlaced(AVFieldOrder Order) {
  return Order == AV_FIELD_TT || Order == AV_FIELD_BB || Order == AV_FIELD_TB ||
         Order == AV_FIELD_BT;
}

void ReadPictureFacts(const AVStream* Stream, TInputFacts& Facts) {
  Facts.Orientation = StreamOrientation(Stream);
  UprightSize(Facts.Orientation, Facts.Width, Facts.Height);
  Facts.FieldOrder = Stream->codecpar->field_order;
}

std::vector<std::string> SourcePictureFilters(const TOutputPlan& Plan, const AVFrame* First) {
  std::vector<std::string> Filters;
  // Fields are whole lines of the stored picture, so they are joined before it is turned. The
  // decoder's flag tells which field comes first; without one the stream's order does (a
  // bottom field shown first in BB and TB).
  if (Plan.Deinterlace) {
    const bool BottomFirst = Plan.FieldOrder == AV_FIELD_BB || Plan.FieldOrder == AV_FIELD_TB;
    const char* Parity = First && First->interlaced_frame ? "auto" : BottomFirst ? "bff" : "tff";
    Filters.push_back(Fmt("bwdif=mode=send_frame:parity=%s:deint=all", Parity));
  }
  if (const std::string Turn = UprightFilters(Plan.Orientation); !Turn.empty())
    Filters.push_back(Turn);
  return Filters;
}
