#include "engine/FFHookPicture.h"

#include <algorithm>

extern "C" {
#include <libavutil/pixdesc.h>
}

bool THookPicture::Load(const AVFrame* Frame) {
  const auto Fmt = static_cast<AVPixelFormat>(Frame->format);
  FToRgb.reset(sws_getCachedContext(FToRgb.release(), Frame->width, Frame->height, Fmt,
                                    Frame->width, Frame->height, AV_PIX_FMT_RGB24, SWS_BICUBIC,
                                    nullptr, nullptr, nullptr));
  if (!FToRgb) return false;
  if (Bitmap.Width != Frame->width || Bitmap.Height != Frame->height)
    Bitmap.SetSize(Frame->width, Frame->height);
  uint8_t* Dst[4] = {Bitmap.Pixels.data(), nullptr, nullptr, nullptr};
  int DstStride[4] = {Bitmap.Stride, 0, 0, 0};
  sws_scale(FToRgb.get(), Frame->data, Frame->linesize, 0, Frame->height, Dst, DstStride);
  return true;
}

bool THookPicture::Store(AVFrame* Frame, const THookRect* Rect) {
  const auto Fmt = static_cast<AVPixelFormat>(Frame->format);
  const AVPixFmtDescriptor* Desc = av_pix_fmt_desc_get(Fmt);
  if (!Desc || Bitmap.Width != Frame->width || Bitmap.Height != Frame->height) return false;
  int X0 = 0, Y0 = 0, X1 = Frame->width, Y1 = Frame->height;
  // A rectangle is only honoured where planes can be addressed per pixel; other layouts take
  // the whole picture.
  const bool Addressable = !(Desc->flags & (AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL |
                                            AV_PIX_FMT_FLAG_HWACCEL));
  if (Rect && Addressable) {
    X0 = std::clamp(Rect->Left, 0, Frame->width);
    Y0 = std::clamp(Rect->Top, 0, Frame->height);
    X1 = std::clamp(Rect->Right, 0, Frame->width);
    Y1 = std::clamp(Rect->Bottom, 0, Frame->height);
    // Whole chroma samples only: a half-covered sample would be recomputed from one side.
    const int AlignX = 1 << Desc->log2_chroma_w, AlignY = 1 << Desc->log2_chroma_h;
    X0 &= ~(AlignX - 1);
    Y0 &= ~(AlignY - 1);
    X1 = std::min(Frame->width, (X1 + AlignX - 1) & ~(AlignX - 1));
    Y1 = std::min(Frame->height, (Y1 + AlignY - 1) & ~(AlignY - 1));
    if (X1 <= X0 || Y1 <= Y0) return true;
  }
  const int W = X1 - X0, H = Y1 - Y0;
  FFromRgb.reset(sws_getCachedContext(FFromRgb.release(), W, H, AV_PIX_FMT_RGB24, W, H, Fmt,
                                      SWS_BICUBIC, nullptr, nullptr, nullptr));
  if (!FFromRgb) return false;
  uint8_t* Dst[4] = {nullptr, nullptr, nullptr, nullptr};
  int DstStride[4] = {0, 0, 0, 0};
  const bool Planar = Desc->flags & AV_PIX_FMT_FLAG_PLANAR;
  for (int P = 0; P < 4 && Frame->data[P]; ++P) {
    int Step = 0;
    for (int C = 0; C < Desc->nb_components; ++C)
      if (Desc->comp[C].plane == P) Step = std::max(Step, Desc->comp[C].step);
    const bool Chroma = Planar && (P == 1 || P == 2) && !(Desc->flags & AV_PIX_FMT_FLAG_RGB);
    const int Sx = Chroma ? Desc->log2_chroma_w : 0, Sy = Chroma ? Desc->log2_chroma_h : 0;
    // Packed formats: bytes per pixel of the one plane.
    const int BytesPerPixel = Planar ? Step : av_get_bits_per_pixel(Desc) / 8;
    Dst[P] = Frame->data[P] + static_cast<ptrdiff_t>(Y0 >> Sy) * Frame->linesize[P] +
             static_cast<ptrdiff_t>(X0 >> Sx) * BytesPerPixel;
    DstStride[P] = Frame->linesize[P];
  }
  const uint8_t* Src[4] = {Bitmap.Row(Y0) + X0 * 3, nullptr, nullptr, nullptr};
  int SrcStride[4] = {Bitmap.Stride, 0, 0, 0};
  sws_scale(FFromRgb.get(), Src, SrcStride, 0, H, Dst, DstStride);
  return true;
}
