#include "conversion/StreamCopy.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "catalogue/SettingTexts.h"
#include "engine/FFMpeg4Level.h"

namespace {

using M = TCopyMismatch;

// A copied stream may be a little above the item's bit rate: encoders overshoot their target too.
constexpr double BitRateMargin = 1.2;

// Pictures a second of a rate text ("30", "30000/1001", "29.97"); 0 when it is none.
double RateOfText(const std::string& Text) {
  if (Text.empty()) return 0;
  char* End = nullptr;
  const double Num = std::strtod(Text.c_str(), &End);
  if (End == Text.c_str()) return 0;
  if (*End == '/') {
    const double Den = std::strtod(End + 1, nullptr);
    return Den > 0 ? Num / Den : 0;
  }
  return *End == '\0' ? Num : 0;
}

// The value of a "name=value" line of the options' ExtraOptions; empty when absent.
std::string ExtraOption(const std::string& Extra, const std::string& Name) {
  std::istringstream In(Extra);
  std::string Line;
  while (std::getline(In, Line))
    if (Line.compare(0, Name.size() + 1, Name + "=") == 0) return Line.substr(Name.size() + 1);
  return std::string();
}

// H.264 profiles in the order each takes the tools of the one before (Baseline as constrained).
int H264Rank(int Profile) {
  switch (Profile) {
    case 66:   // Baseline
    case 578:  // Constrained Baseline
      return 0;
    case 77:  // Main
      return 1;
    case 100:  // High
      return 2;
    default:
      return -1;  // Extended, 10-bit, 4:2:2, 4:4:4: not what libx264 makes here
  }
}

// What libx264 would be set to: the tools the iPhone limits switch off name the profile.
TCopyMismatch FitH264(const TVideoStreamFacts& V, const TOutputOptions& O) {
  const std::string& X = O.ExtraOptions;
  int MaxRank = 2;
  if (ExtraOption(X, "8x8dct") == "0") MaxRank = 1;
  if (ExtraOption(X, "coder") == "0" || ExtraOption(X, "bf") == "0") MaxRank = 0;
  const int Rank = H264Rank(V.Profile);
  if (Rank < 0 || Rank > MaxRank) return M::Profile;
  const std::string Level = ExtraOption(X, "level");
  if (!Level.empty() && (V.Level <= 0 || V.Level > std::atoi(Level.c_str()))) return M::Level;
  return M::Fits;
}

// libx265 makes Main at 8 bits; the phones play it up to level 4.1 (coded as 123).
TCopyMismatch FitHevc(const TVideoStreamFacts& V, const TCopyConditions& C) {
  if (V.Profile != 1 && V.Profile != 3) return M::Profile;  // Main, Main Still Picture
  if (C.PhoneTarget && (V.Level <= 0 || V.Level > 123)) return M::Level;
  return M::Fits;
}

// The level the converter would give an MPEG-4 Part 2 output of that size, rate and bit rate.
TCopyMismatch FitMpeg4(const TVideoStreamFacts& V, const TOutputOptions& O) {
  const bool Xvid = O.VideoEncoder == "libxvid";
  const int Simple = 0, AdvancedSimple = 15;
  if (V.Profile != Simple && !(Xvid && V.Profile == AdvancedSimple)) return M::Profile;
  const double Rate = V.FrameRate > 0 ? V.FrameRate : 25;
  const TMpeg4Levels Levels = Mpeg4LevelsFor(
      V.Width, V.Height, AVRational{static_cast<int>(std::lround(Rate * 1000)), 1000},
      O.VideoBitsPerSec / 1000);
  // Simple Profile codes its level 0 as 8.
  const int Level = V.Profile == Simple && V.Level == 8 ? 0 : V.Level;
  const int Max = V.Profile == Simple ? Levels.Simple : Levels.AdvancedSimple;
  if (Level < 0 || Level > Max) return M::Level;
  return M::Fits;
}

TCopyMismatch FitProfileAndLevel(const TVideoStreamFacts& V, const TOutputOptions& O,
                                 const TCopyConditions& C) {
  if (V.Codec == "h264") return FitH264(V, O);
  if (V.Codec == "hevc") return FitHevc(V, C);
  if (V.Codec == "mpeg4") return FitMpeg4(V, O);
  return M::Fits;
}

bool AspectChanges(const TVideoStreamFacts& V, const std::string& Aspect) {
  if (Aspect.empty()) return false;
  const size_t Colon = Aspect.find(':');
  const double Wanted = Colon == std::string::npos
                            ? RateOfText(Aspect)
                            : RateOfText(Aspect.substr(0, Colon) + "/" + Aspect.substr(Colon + 1));
  if (Wanted <= 0 || V.Height <= 0) return true;
  return std::fabs(Wanted - static_cast<double>(V.Width) / V.Height) > 0.01 * Wanted;
}

TCopyMismatch FitPicture(const TVideoStreamFacts& V, const TOutputOptions& O) {
  const std::optional<TFrameSize> Size = ParseFrameSize(O.VideoFrameSize);
  if (!Size || Size->Width != V.Width || Size->Height != V.Height) return M::FrameSize;
  if (AspectChanges(V, O.VideoAspect)) return M::Aspect;
  // A rate named must be the source's own; a cap only needs the source under it.
  const double Named = RateOfText(O.VideoFrameRate);
  const double Cap = RateOfText(O.VideoMaxFrameRate);
  if (V.FrameRate <= 0 || (Named > 0 && std::fabs(V.FrameRate - Named) > 0.001 * Named) ||
      (Cap > 0 && V.FrameRate > Cap * 1.001))
    return M::FrameRate;
  if (!V.Yuv420p8) return M::PixelFormat;
  if (!V.Progressive) return M::Interlaced;
  if (!V.Sdr) return M::Hdr;
  if (V.Turned) return M::Turned;
  return M::Fits;
}

bool OverRate(int64_t Source, int32_t Item) {
  return Source <= 0 || Item <= 0 || static_cast<double>(Source) > BitRateMargin * Item;
}

TCopyMismatch FitVideo(const TStreamFacts& S, const TOutputOptions& O, const TCopyConditions& C) {
  if (!S.HasVideo || O.DisableVideo || O.VideoEncoder.empty()) return M::NoStream;
  if (C.AlwaysEncode) return M::AlwaysEncode;
  if (C.VideoForbidden || O.Target != 0) return M::Forbidden;
  const bool Cropped = O.CropTop > 0 || O.CropBottom > 0 || O.CropLeft > 0 || O.CropRight > 0;
  if (C.Trimmed || C.Watermark || Cropped || !O.VideoFilters.empty()) return M::Effects;
  const TVideoStreamFacts& V = S.Video;
  if (V.Codec != EncoderCodecName(O.VideoEncoder)) return M::Codec;
  if (const M P = FitProfileAndLevel(V, O, C); P != M::Fits) return P;
  if (const M P = FitPicture(V, O); P != M::Fits) return P;
  if (OverRate(V.BitRate, O.VideoBitsPerSec)) return M::BitRate;
  if (!ContainerTakesCopy(O.OutFileName.empty() ? O.FileExt : O.OutFileName, V.Codec,
                          V.HasGlobalHeader))
    return M::Container;
  return M::Fits;
}

TCopyMismatch FitAudio(const TStreamFacts& S, const TOutputOptions& O, const TCopyConditions& C) {
  if (!S.HasAudio || O.DisableAudio || O.AudioEncoder.empty()) return M::NoStream;
  if (C.AlwaysEncode) return M::AlwaysEncode;
  if (C.AudioForbidden || O.Target != 0) return M::Forbidden;
  if (C.Trimmed || O.AudioVol != 256 || O.AudioSync > 0) return M::Effects;
  const TAudioStreamFacts& A = S.Audio;
  if (A.Codec != EncoderCodecName(O.AudioEncoder)) return M::Codec;
  // FFmpeg's AAC encoder makes Low Complexity only.
  if (A.Codec == "aac" && A.Profile != 1) return M::Profile;
  if (A.SampleRate != O.AudioSampleRate) return M::SampleRate;
  if (A.Channels != O.AudioChannels) return M::Channels;
  if (OverRate(A.BitRate, O.AudioBitsPerSec)) return M::BitRate;
  if (!ContainerTakesCopy(O.OutFileName.empty() ? O.FileExt : O.OutFileName, A.Codec,
                          A.HasGlobalHeader))
    return M::Container;
  return M::Fits;
}

}  // namespace

TCopyFit StreamCopyFit(const TStreamFacts& Source, const TOutputOptions& O,
                       const TCopyConditions& C) {
  return {FitVideo(Source, O, C), FitAudio(Source, O, C)};
}

void ApplyStreamCopy(const TStreamFacts& Source, const TCopyConditions& C, TOutputOptions& O) {
  const TCopyFit Fit = StreamCopyFit(Source, O, C);
  O.VideoCopy = Fit.VideoFits();
  O.AudioCopy = Fit.AudioFits();
}

std::string CopyStatusText(const TCopiedStreams& Copied, bool Encodes) {
  if (!Copied.Any()) return std::string();
  if (!Encodes) return QCoreApplication::translate("Conversion", "直接复制").toStdString();
  return Copied.Video ? QCoreApplication::translate("Conversion", "视频直接复制").toStdString()
                      : QCoreApplication::translate("Conversion", "音频直接复制").toStdString();
}

std::string CopyLogLine(const std::string& FileName, const TCopiedStreams& Copied) {
  if (!Copied.Any()) return std::string();
  const QString Line =
      Copied.Video && Copied.Audio
          ? QCoreApplication::translate("Conversion", "%1: 视频和音频直接复制, 不重新编码")
      : Copied.Video ? QCoreApplication::translate("Conversion", "%1: 视频直接复制, 不重新编码")
                     : QCoreApplication::translate("Conversion", "%1: 音频直接复制, 不重新编码");
  return Line.arg(QString::fromStdString(FileName)).toStdString();
}
