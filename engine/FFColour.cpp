#include "engine/FFColour.h"

#include "engine/StringFormat.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {
bool IsRgb(int Format) {
  const AVPixFmtDescriptor* D = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(Format));
  return D && (D->flags & AV_PIX_FMT_FLAG_RGB);
}

// The YUV formats whose very name says full range (the old JPEG formats).
bool IsJpegFormat(int Format) {
  switch (static_cast<AVPixelFormat>(Format)) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
      return true;
    default:
      return false;
  }
}

// BT.601 comes in two tags with one matrix.
bool SameMatrix(AVColorSpace A, AVColorSpace B) {
  auto Norm = [](AVColorSpace M) { return M == AVCOL_SPC_SMPTE170M ? AVCOL_SPC_BT470BG : M; };
  return Norm(A) == Norm(B);
}

// The matrices both zimg and the scale filter convert between.
bool KnownMatrix(AVColorSpace M) {
  switch (M) {
    case AVCOL_SPC_BT709:
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_SMPTE240M:
    case AVCOL_SPC_FCC:
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
      return true;
    default:
      return false;
  }
}

// The scale filter's name of a matrix zimg knows; empty for one it does not know.
const char* ScaleMatrixName(AVColorSpace M) {
  switch (M) {
    case AVCOL_SPC_BT709:
      return "bt709";
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
      return "bt601";
    case AVCOL_SPC_FCC:
      return "fcc";
    case AVCOL_SPC_SMPTE240M:
      return "smpte240m";
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
      return "bt2020";
    default:
      return "";
  }
}

// Both filters' word for a range.
const char* RangeName(AVColorRange R) { return R == AVCOL_RANGE_JPEG ? "full" : "limited"; }
}  // namespace

bool IsHdrTransfer(int T) { return T == AVCOL_TRC_SMPTE2084 || T == AVCOL_TRC_ARIB_STD_B67; }

std::string ToneMapFilters(const AVFrame* Fr) {
  if (!Fr || !IsHdrTransfer(Fr->color_trc)) return "";
  // What the tags leave unsaid is what HDR video is made in: BT.2020, limited range.
  const int Primaries =
      Fr->color_primaries != AVCOL_PRI_UNSPECIFIED ? Fr->color_primaries : AVCOL_PRI_BT2020;
  const int Matrix = Fr->colorspace != AVCOL_SPC_UNSPECIFIED && Fr->colorspace != AVCOL_SPC_RGB
                         ? Fr->colorspace
                         : AVCOL_SPC_BT2020_NCL;
  const char* Range = Fr->color_range == AVCOL_RANGE_JPEG ? "full" : "limited";
  // Hable's curve at a nominal peak of 100 nits, without desaturation: the usual FFmpeg chain.
  std::string Chain = Fmt(
      "zscale=tin=%d:pin=%d:min=%d:rin=%s:t=linear:npl=100,format=gbrpf32le,"
      "zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
      "zscale=t=bt709:m=bt709:r=limited,format=yuv420p",
      static_cast<int>(Fr->color_trc), Primaries, Matrix, Range);
  // zimg takes and makes only whole chroma samples (and 4:2:0 leaves it), so an odd-sized
  // picture is padded by a line or column for the chain and cut back to its own size after.
  const AVPixFmtDescriptor* D = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(Fr->format));
  const int StepW = std::max(2, D ? 1 << D->log2_chroma_w : 1);
  const int StepH = std::max(2, D ? 1 << D->log2_chroma_h : 1);
  const int PadW = (Fr->width + StepW - 1) / StepW * StepW;
  const int PadH = (Fr->height + StepH - 1) / StepH * StepH;
  if (Fr->width > 0 && Fr->height > 0 && (PadW != Fr->width || PadH != Fr->height))
    Chain = Fmt("pad=%d:%d:0:0,", PadW, PadH) + Chain +
            Fmt(",crop=%d:%d:0:0:exact=1", Fr->width, Fr->height);
  return Chain;
}

TColourTags AssumedColours(int Width, int Height) {
  TColourTags T;
  T.Range = AVCOL_RANGE_MPEG;
  if (Height > 576 || Width > 1024) {
    T.Matrix = AVCOL_SPC_BT709;
    T.Primaries = AVCOL_PRI_BT709;
    T.Transfer = AVCOL_TRC_BT709;
  } else {
    T.Matrix = Height > 486 ? AVCOL_SPC_BT470BG : AVCOL_SPC_SMPTE170M;
    T.Primaries = Height > 486 ? AVCOL_PRI_BT470BG : AVCOL_PRI_SMPTE170M;
    T.Transfer = AVCOL_TRC_SMPTE170M;
  }
  return T;
}

TColourTags PictureColours(const AVFrame* Fr) {
  if (!Fr) return {};
  TColourTags T = AssumedColours(Fr->width, Fr->height);
  if (IsHdrTransfer(Fr->color_trc)) {
    T = AssumedColours(1920, 1080);  // the tone-map chain makes BT.709
    T.ChromaLocation = AVCHROMA_LOC_LEFT;
    return T;
  }
  if (IsRgb(Fr->format)) {
    T.Matrix = AVCOL_SPC_RGB;
    T.Range = AVCOL_RANGE_JPEG;
  } else if (Fr->colorspace != AVCOL_SPC_UNSPECIFIED && Fr->colorspace != AVCOL_SPC_RESERVED &&
             Fr->colorspace != AVCOL_SPC_RGB) {
    T.Matrix = Fr->colorspace;
  }
  if (Fr->color_primaries != AVCOL_PRI_UNSPECIFIED && Fr->color_primaries != AVCOL_PRI_RESERVED &&
      Fr->color_primaries != AVCOL_PRI_RESERVED0)
    T.Primaries = Fr->color_primaries;
  if (Fr->color_trc != AVCOL_TRC_UNSPECIFIED && Fr->color_trc != AVCOL_TRC_RESERVED &&
      Fr->color_trc != AVCOL_TRC_RESERVED0)
    T.Transfer = Fr->color_trc;
  if (!IsRgb(Fr->format))
    T.Range = IsJpegFormat(Fr->format) || Fr->color_range == AVCOL_RANGE_JPEG ? AVCOL_RANGE_JPEG
                                                                              : AVCOL_RANGE_MPEG;
  T.ChromaLocation = Fr->chroma_location;
  return T;
}

bool OutputCarriesColours(const AVCodec* Codec, const AVOutputFormat* Format) {
  // Streams with a colour description of their own (H.264 and HEVC VUI, the MPEG-2 sequence
  // display extension, VP9's header) ...
  if (Codec) switch (Codec->id) {
      case AV_CODEC_ID_H264:
      case AV_CODEC_ID_HEVC:
      case AV_CODEC_ID_MPEG2VIDEO:
      case AV_CODEC_ID_VP9:
      case AV_CODEC_ID_AV1:
        return true;
      default:
        break;
    }
  // ... and containers that carry one for any stream (MP4 and QuickTime 'colr', Matroska's
  // Colour). 3GP, AVI, ASF, FLV, RealMedia and MPEG-1 cannot say it.
  if (!Format || !Format->name) return false;
  const std::string Name = Format->name;
  return Name == "mp4" || Name == "mov" || Name == "matroska" || Name == "webm";
}

TColourTags OutputColours(const TColourTags& Source, int OutWidth, int OutHeight,
                          AVPixelFormat Format, const AVCodec* Codec, bool Carries) {
  TColourTags T = Source;
  const TColourTags Assumed = AssumedColours(OutWidth, OutHeight);
  // Primaries and transfer stay as they are: only the matrix is the output's to choose.
  if (!Carries || !KnownMatrix(T.Matrix)) T.Matrix = Assumed.Matrix;
  if (IsRgb(Format)) T.Matrix = AVCOL_SPC_RGB;
  T.Range = IsRgb(Format) || IsJpegFormat(Format) ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
  // Where the decoders of each family take the chroma samples of 4:2:0 to sit.
  const bool Centred =
      Codec && (Codec->id == AV_CODEC_ID_MPEG1VIDEO || Codec->id == AV_CODEC_ID_H263 ||
                Codec->id == AV_CODEC_ID_H263P || Codec->id == AV_CODEC_ID_FLV1 ||
                Codec->id == AV_CODEC_ID_MJPEG || Codec->id == AV_CODEC_ID_THEORA);
  T.ChromaLocation = Centred ? AVCHROMA_LOC_CENTER : AVCHROMA_LOC_LEFT;
  return T;
}

std::string ColourConversionFilter(const TColourTags& From, AVPixelFormat FromFormat, int Width,
                                   int Height, const TColourTags& To, AVPixelFormat ToFormat) {
  if (To.Matrix == AVCOL_SPC_RGB || IsRgb(ToFormat) || !KnownMatrix(To.Matrix)) return "";
  // The pictures leave in the output's format, so that no later scaler converts them again
  // with a matrix of its own.
  const char* Format = av_get_pix_fmt_name(ToFormat);
  const char* Out = ScaleMatrixName(To.Matrix);
  if (!Format || !*Out) return "";
  if (IsRgb(FromFormat) || From.Matrix == AVCOL_SPC_RGB)
    return Fmt("scale=out_color_matrix=%s:out_range=%s,format=%s", Out, RangeName(To.Range),
               Format);
  const bool MatrixStays = !KnownMatrix(From.Matrix) || SameMatrix(From.Matrix, To.Matrix);
  // A JPEG format says its range itself; a range only in the tags must be told.
  const bool RangeStays = From.Range == To.Range || IsJpegFormat(FromFormat);
  if (MatrixStays && RangeStays) return "";
  const AVColorSpace In = KnownMatrix(From.Matrix) ? From.Matrix : To.Matrix;
  // zimg works in floating point, so colours that a tone map left outside the RGB cube are not
  // clipped on the way as a conversion through 8-bit RGB would; it needs whole chroma samples.
  const AVPixFmtDescriptor* D = av_pix_fmt_desc_get(FromFormat);
  const bool Whole =
      D && Width % (1 << D->log2_chroma_w) == 0 && Height % (1 << D->log2_chroma_h) == 0;
  if (!Whole)
    return Fmt("scale=in_color_matrix=%s:out_color_matrix=%s:in_range=%s:out_range=%s,format=%s",
               ScaleMatrixName(In), Out, RangeName(From.Range), RangeName(To.Range), Format);
  return Fmt("zscale=min=%d:m=%d:rin=%s:r=%s,format=%s", static_cast<int>(In),
             static_cast<int>(To.Matrix), RangeName(From.Range), RangeName(To.Range), Format);
}

void TagEncoder(AVCodecContext* E, const TColourTags& T) {
  if (!E) return;
  E->colorspace = T.Matrix;
  E->color_primaries = T.Primaries;
  E->color_trc = T.Transfer;
  E->color_range = T.Range;
  E->chroma_sample_location = T.ChromaLocation;
}

void MatchScalerToPicture(SwsContext* Scaler, const AVFrame* Fr) {
  if (!Scaler || !Fr || IsRgb(Fr->format)) return;
  int *InvTable = nullptr, *Table = nullptr;
  int SrcRange = 0, DstRange = 0, Brightness = 0, Contrast = 0, Saturation = 0;
  if (sws_getColorspaceDetails(Scaler, &InvTable, &SrcRange, &Table, &DstRange, &Brightness,
                               &Contrast, &Saturation) < 0)
    return;
  const TColourTags T = PictureColours(Fr);
  int Sws = SWS_CS_ITU601;
  switch (T.Matrix) {
    case AVCOL_SPC_BT709:
      Sws = SWS_CS_ITU709;
      break;
    case AVCOL_SPC_FCC:
      Sws = SWS_CS_FCC;
      break;
    case AVCOL_SPC_SMPTE240M:
      Sws = SWS_CS_SMPTE240M;
      break;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
      Sws = SWS_CS_BT2020;
      break;
    default:
      break;
  }
  sws_setColorspaceDetails(Scaler, sws_getCoefficients(Sws), T.Range == AVCOL_RANGE_JPEG, Table,
                           DstRange, Brightness, Contrast, Saturation);
}
