/*
 * Converts a frame to packed RGB in Bitmap for the hooks and back again with libswscale. Load must
 * come first: it sizes Bitmap, and Store returns false when the frame it gets has another size.
 * Store converts the chosen area into FScratch, then copies that area's bytes into the frame plane
 * by plane. The two scaler contexts and the scratch frame are kept between calls and replaced only
 * when size or format changes.
 */
#include "engine/FFHookPicture.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

bool THookPicture::Load(const AVFrame* Frame) {
  const auto Fmt = static_cast<AVPixelFormat>(Frame->format);
  // sws_getCachedContext either returns the old context or frees it and makes a new one, so
  // release() must give up ownership first; otherwise reset() would free it a second time.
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
  const bool Addressable =
      !(Desc->flags & (AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL));
  if (Rect && Addressable) {
    X0 = std::clamp(Rect->Left, 0, Frame->width);
    Y0 = std::clamp(Rect->Top, 0, Frame->height);
    X1 = std::clamp(Rect->Right, 0, Frame->width);
    Y1 = std::clamp(Rect->Bottom, 0, Frame->height);
    // Whole chroma samples only: a half-covered sample would be recomputed from one side.
    const int AlignX = 1 << Desc->log2_chroma_w, AlignY = 1 << Desc->log2_chroma_h;
    // With 4:2:0, Left 5 and Right 9 become 4 and 10. At the edge the limit wins: in a frame 101
    // wide, Right 101 rounds to 102 and is cut back to 101.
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
  if (!FScratch || FScratch->width != W || FScratch->height != H || FScratch->format != Fmt) {
    FScratch = MakeFrame();
    if (!FScratch) return false;
    FScratch->width = W;
    FScratch->height = H;
    FScratch->format = Fmt;
    // Allocation reads the width, height and format set just above. On failure the scratch is
    // dropped, or the next call would take a frame without buffers for a match.
    if (av_frame_get_buffer(FScratch.get(), 0) < 0) {
      FScratch.reset();
      return false;
    }
  }
  // Starts at the rectangle's first pixel, three bytes per pixel, while the stride stays that of
  // the whole bitmap.
  const uint8_t* Src[4] = {Bitmap.Row(Y0) + X0 * 3, nullptr, nullptr, nullptr};
  int SrcStride[4] = {Bitmap.Stride, 0, 0, 0};
  sws_scale(FFromRgb.get(), Src, SrcStride, 0, H, FScratch->data, FScratch->linesize);
  // Then exactly the rectangle's bytes go into the picture, plane by plane.
  const bool Planar = Desc->flags & AV_PIX_FMT_FLAG_PLANAR;
  for (int P = 0; P < 4 && Frame->data[P] && FScratch->data[P]; ++P) {
    // Planar RGB has no subsampled planes, and plane 3 (alpha) has full height.
    const bool Chroma = Planar && (P == 1 || P == 2) && !(Desc->flags & AV_PIX_FMT_FLAG_RGB);
    const int Sy = Chroma ? Desc->log2_chroma_h : 0;
    const int RowBytes = av_image_get_linesize(Fmt, W, P);
    const int FullRow = av_image_get_linesize(Fmt, Frame->width, P);
    if (RowBytes <= 0 || FullRow <= 0) continue;
    // Where the rectangle starts within the row: the bytes left of it, at the same ratio.
    const int Offset = av_image_get_linesize(Fmt, X0, P);
    // Rounded up, so 5 rows at the bottom of a 4:2:0 picture still give 3 chroma rows.
    const int Rows = (H + (1 << Sy) - 1) >> Sy;
    for (int R = 0; R < Rows; ++R)
      memcpy(Frame->data[P] + static_cast<ptrdiff_t>((Y0 >> Sy) + R) * Frame->linesize[P] +
                 (X0 ? Offset : 0),
             FScratch->data[P] + static_cast<ptrdiff_t>(R) * FScratch->linesize[P], RowBytes);
  }
  return true;
}
