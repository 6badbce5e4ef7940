#pragma once
// Owners of FFmpeg objects, so that every error path frees what it made.

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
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
// An output context: closes its file when the muxer opened one, then frees it.
struct TAVOutputContextDeleter {
  void operator()(AVFormatContext* P) const {
    if (!P) return;
    if (P->oformat && !(P->oformat->flags & AVFMT_NOFILE) && P->pb) avio_closep(&P->pb);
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
