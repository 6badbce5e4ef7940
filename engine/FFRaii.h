#pragma once
// Owners of FFmpeg objects, so that every error path frees what it made.

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

struct TAVFrameDeleter {
  void operator()(AVFrame* P) const { av_frame_free(&P); }
};
struct TAVPacketDeleter {
  void operator()(AVPacket* P) const { av_packet_free(&P); }
};
struct TAVCodecContextDeleter {
  void operator()(AVCodecContext* P) const { avcodec_free_context(&P); }
};
struct TAVFilterGraphDeleter {
  void operator()(AVFilterGraph* P) const { avfilter_graph_free(&P); }
};
struct TAVFilterInOutDeleter {
  void operator()(AVFilterInOut* P) const { avfilter_inout_free(&P); }
};
// An input context (opened with avformat_open_input).
struct TAVInputContextDeleter {
  void operator()(AVFormatContext* P) const { avformat_close_input(&P); }
};
// An output context: closes its file when the muxer opened one (a custom I/O context belongs to
// whoever made it), then frees it.
struct TAVOutputContextDeleter {
  void operator()(AVFormatContext* P) const {
    if (!P) return;
    if (P->oformat && !(P->oformat->flags & AVFMT_NOFILE) && P->pb &&
        !(P->flags & AVFMT_FLAG_CUSTOM_IO))
      avio_closep(&P->pb);
    avformat_free_context(P);
  }
};
struct TSwsContextDeleter {
  void operator()(SwsContext* P) const { sws_freeContext(P); }
};
struct TSwrContextDeleter {
  void operator()(SwrContext* P) const { swr_free(&P); }
};

using TAVFramePtr = std::unique_ptr<AVFrame, TAVFrameDeleter>;
using TAVPacketPtr = std::unique_ptr<AVPacket, TAVPacketDeleter>;
using TAVCodecContextPtr = std::unique_ptr<AVCodecContext, TAVCodecContextDeleter>;
using TAVFilterGraphPtr = std::unique_ptr<AVFilterGraph, TAVFilterGraphDeleter>;
using TAVFilterInOutPtr = std::unique_ptr<AVFilterInOut, TAVFilterInOutDeleter>;
using TAVInputContextPtr = std::unique_ptr<AVFormatContext, TAVInputContextDeleter>;
using TAVOutputContextPtr = std::unique_ptr<AVFormatContext, TAVOutputContextDeleter>;
using TSwsContextPtr = std::unique_ptr<SwsContext, TSwsContextDeleter>;
using TSwrContextPtr = std::unique_ptr<SwrContext, TSwrContextDeleter>;

inline TAVFramePtr MakeFrame() { return TAVFramePtr(av_frame_alloc()); }
inline TAVPacketPtr MakePacket() { return TAVPacketPtr(av_packet_alloc()); }

// An AVChannelLayout (which may own a custom channel map), copied and freed with it.
class TAVChannelLayout {
 public:
  TAVChannelLayout() = default;
  explicit TAVChannelLayout(const AVChannelLayout& From) {
    av_channel_layout_copy(&FLayout, &From);
  }
  TAVChannelLayout(const TAVChannelLayout& From) : TAVChannelLayout(From.FLayout) {}
  TAVChannelLayout& operator=(const TAVChannelLayout& From) {
    if (this != &From) Assign(From.FLayout);
    return *this;
  }
  ~TAVChannelLayout() { av_channel_layout_uninit(&FLayout); }
  // FFmpeg's usual layout of Channels channels.
  static TAVChannelLayout Default(int Channels) {
    TAVChannelLayout L;
    av_channel_layout_default(&L.FLayout, Channels);
    return L;
  }
  void Assign(const AVChannelLayout& From) {
    av_channel_layout_uninit(&FLayout);
    av_channel_layout_copy(&FLayout, &From);
  }
  const AVChannelLayout& Get() const { return FLayout; }
  AVChannelLayout& Get() { return FLayout; }  // for the calls that take it unqualified
  const AVChannelLayout* operator->() const { return &FLayout; }
  bool operator==(const AVChannelLayout& Other) const {
    return av_channel_layout_compare(&FLayout, &Other) == 0;
  }
  // FFmpeg's name of the layout ("stereo", "5.1").
  std::string Text() const {
    char Buf[128] = {0};
    av_channel_layout_describe(&FLayout, Buf, sizeof(Buf));
    return Buf;
  }

 private:
  AVChannelLayout FLayout{};
};

// A filter graph with its one source and one sink, which belong to the graph and go with it.
struct TFilterGraph {
  TAVFilterGraphPtr Graph;
  AVFilterContext* Source = nullptr;
  AVFilterContext* Sink = nullptr;

  explicit operator bool() const { return Graph != nullptr; }
  // A fresh, empty graph (false when out of memory).
  bool Renew() {
    Reset();
    Graph.reset(avfilter_graph_alloc());
    return Graph != nullptr;
  }
  void Reset() {
    Source = Sink = nullptr;
    Graph.reset();
  }
};

// An AVDictionary owned for the length of a scope.
class TAVDict {
 public:
  TAVDict() = default;
  TAVDict(const TAVDict&) = delete;
  TAVDict& operator=(const TAVDict&) = delete;
  ~TAVDict() { av_dict_free(&FDict); }
  AVDictionary** Address() { return &FDict; }
  AVDictionary* Get() const { return FDict; }
  void Set(const std::string& Key, const std::string& Value) {
    av_dict_set(&FDict, Key.c_str(), Value.c_str(), 0);
  }

 private:
  AVDictionary* FDict = nullptr;
};

// FFmpeg's text for an error code.
inline std::string AVErrorText(int Code) {
  char Buf[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(Code, Buf, sizeof(Buf));
  return Buf;
}
