#include "engine/FFOrientation.h"

#include <cmath>

#include "engine/FFColour.h"
#include "engine/StringFormat.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/display.h>
}

namespace {
bool Near(double A, double B) { return std::fabs(A - B) < 1.0; }
}  // namespace

// As FFmpeg's command line reads the matrix for its automatic rotation: the angle clockwise, and
// for each quarter turn which of the two pictures that look the same way the flips select.
TOrientation OrientationOfMatrix(const int32_t* M) {
  if (!M) return {};
  double Theta = -std::round(av_display_rotation_get(M));
  // Wraps the angle into one turn: the matrix call counts counter-clockwise, so its 90 is -90 here
  // and becomes 270. A matrix without an angle gives NaN, which matches no case below and comes
  // out upright.
  Theta -= 360 * std::floor(Theta / 360 + 0.9 / 360);
  if (Near(Theta, 90)) return {90, M[3] > 0};
  if (Near(Theta, 270)) return {270, M[3] < 0};
  if (Near(Theta, 180)) {
    // A single flip can also read as a half turn, so the signs of the two diagonal scales decide:
    // both negative is a real half turn, one alone a flip.
    const bool H = M[0] < 0, V = M[4] < 0;
    if (H && V) return {180, false};
    if (H) return {0, true};
    return V ? TOrientation{180, true} : TOrientation{};
  }
  if (Near(Theta, 0) && M[4] < 0) return {180, true};  // upside down mirrored: a vertical flip
  return {};
}

TOrientation StreamOrientation(const AVStream* Stream) {
  if (!Stream) return {};
  size_t Size = 0;
  const uint8_t* Data = av_stream_get_side_data(Stream, AV_PKT_DATA_DISPLAYMATRIX, &Size);
  if (!Data || Size < 9 * sizeof(int32_t)) return {};
  return OrientationOfMatrix(reinterpret_cast<const int32_t*>(Data));
}

std::string UprightFilters(const TOrientation& O) {
  switch (O.Rotation) {
    case 90:
      // The mirror follows the turn: clockwise and then mirrored leaves the top left corner in
      // place, which FFmpeg calls cclock_flip.
      return O.Mirror ? "transpose=cclock_flip" : "transpose=clock";
    case 180:
      return O.Mirror ? "vflip" : "hflip,vflip";
    case 270:
      return O.Mirror ? "transpose=clock_flip" : "transpose=cclock";
    default:
      return O.Mirror ? "hflip" : "";
  }
}

void UprightSize(const TOrientation& O, int& Width, int& Height) {
  if (O.Transposes()) std::swap(Width, Height);
}

std::string OrientationText(const TOrientation& O) {
  std::string Text = O.Rotation == 90    ? "turned 90° clockwise"
                     : O.Rotation == 180 ? "turned 180°"
                     : O.Rotation == 270 ? "turned 90° counter-clockwise"
                                         : "";
  if (O.Mirror) Text += Text.empty() ? "mirrored" : ", mirrored";
  return Text;
}

void TUprightTurner::SetOrientation(const TOrientation& Orientation) {
  FOrientation = Orientation;
  // Turn compares only size and format, so a graph built for the old orientation would otherwise
  // stay in use.
  FGraph.reset();
}

bool TUprightTurner::Build(const AVFrame* Fr) {
  FGraph.reset(avfilter_graph_alloc());
  if (!FGraph) return false;
  // Turning is cheap; a tone map works in floating point over whole pictures, and a phone's
  // 4K HDR picture on one thread would keep the player from its rate.
  FGraph->nb_threads = IsHdrTransfer(Fr->color_trc) ? 0 : 1;
  const AVRational Sar =
      Fr->sample_aspect_ratio.num > 0 ? Fr->sample_aspect_ratio : AVRational{1, 1};
  const std::string Args = Fmt("video_size=%dx%d:pix_fmt=%d:time_base=1/1:pixel_aspect=%d/%d",
                               Fr->width, Fr->height, Fr->format, Sar.num, Sar.den);
  TAVFilterInOutPtr Outputs(avfilter_inout_alloc()), Inputs(avfilter_inout_alloc());
  if (avfilter_graph_create_filter(&FSource, avfilter_get_by_name("buffer"), "in", Args.c_str(),
                                   nullptr, FGraph.get()) < 0 ||
      avfilter_graph_create_filter(&FSink, avfilter_get_by_name("buffersink"), "out", nullptr,
                                   nullptr, FGraph.get()) < 0 ||
      !Outputs || !Inputs) {
    FGraph.reset();
    return false;
  }
  Outputs->name = av_strdup("in");
  Outputs->filter_ctx = FSource;
  Inputs->name = av_strdup("out");
  Inputs->filter_ctx = FSink;
  AVFilterInOut* In = Inputs.release();
  AVFilterInOut* Out = Outputs.release();
  std::string Chain = ToneMapFilters(Fr);
  if (const std::string Turn = UprightFilters(FOrientation); !Turn.empty())
    Chain += (Chain.empty() ? "" : ",") + Turn;
  int Ret = avfilter_graph_parse_ptr(FGraph.get(), Chain.c_str(), &In, &Out, nullptr);
  Inputs.reset(In);
  Outputs.reset(Out);
  if (Ret >= 0) Ret = avfilter_graph_config(FGraph.get(), nullptr);
  if (Ret < 0) {
    FGraph.reset();
    return false;
  }
  FWidth = Fr->width;
  FHeight = Fr->height;
  FFormat = Fr->format;
  FTransfer = Fr->color_trc;
  return true;
}

bool TUprightTurner::Turn(AVFrame* Frame) {
  if (!Frame || Frame->width <= 0 || Frame->height <= 0) return true;
  if (FOrientation.Upright() && !IsHdrTransfer(Frame->color_trc)) return true;
  if (!FGraph || FWidth != Frame->width || FHeight != Frame->height || FFormat != Frame->format ||
      FTransfer != Frame->color_trc)
    if (!Build(Frame)) return false;
  TAVFramePtr Copy = MakeFrame();
  TAVFramePtr Turned = MakeFrame();
  if (!Copy || !Turned || av_frame_ref(Copy.get(), Frame) < 0) return false;
  if (av_buffersrc_add_frame_flags(FSource, Copy.get(), AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
      av_buffersink_get_frame(FSink, Turned.get()) < 0) {
    FGraph.reset();
    return false;
  }
  // The decoder's times and flags as they were; the pixel shape turns with the picture, and a
  // matrix the decoder attached has been applied now.
  // The colours are the filters' own: a tone-mapped picture is BT.709 now.
  const AVColorSpace Matrix = Turned->colorspace;
  const AVColorPrimaries Primaries = Turned->color_primaries;
  const AVColorTransferCharacteristic Transfer = Turned->color_trc;
  const AVColorRange Range = Turned->color_range;
  av_frame_copy_props(Turned.get(), Frame);
  Turned->colorspace = Matrix;
  Turned->color_primaries = Primaries;
  Turned->color_trc = Transfer;
  Turned->color_range = Range;
  const AVRational Sar = Frame->sample_aspect_ratio;
  if (FOrientation.Transposes() && Sar.num > 0 && Sar.den > 0)
    Turned->sample_aspect_ratio = AVRational{Sar.den, Sar.num};
  av_frame_remove_side_data(Turned.get(), AV_FRAME_DATA_DISPLAYMATRIX);
  av_frame_unref(Frame);
  av_frame_move_ref(Frame, Turned.get());
  return true;
}
