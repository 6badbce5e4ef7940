/*
 * Puts subtitles into an output as tracks of their own, or draws one track into the pictures with
 * FFmpeg filters. TSubtitleTracks::Open sets up the wished tracks; one from a subtitle file is
 * decoded there to its end, one from the input gets its packets through Feed. Finished cues wait
 * in Pending, sorted by output time, until MuxDue writes them to the streams made by AddStreams,
 * which therefore comes between Open and MuxDue. A burnt-in track becomes filter text instead, and
 * TSubtitleBurner runs that filter on single frames. A track that cannot be opened is logged and
 * left out.
 */
#include "engine/FFSubtitles.h"

#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/FFLogger.h"
#include "engine/FFOutputPlan.h"
#include "engine/FFStreams.h"
#include "engine/StringFormat.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/mathematics.h>
#include <libavutil/pixdesc.h>
}

namespace {
// The lead byte tells how many bytes of the form 10xxxxxx must follow: 0xE4 >> 4 is 14, so two.
// 0xC0 and 0xC1 could only start overlong forms of ASCII and are refused, and so is a sequence cut
// off by the end of the text.
bool ValidUtf8(const std::string& S) {
  size_t I = 0;
  while (I < S.size()) {
    const auto C = static_cast<unsigned char>(S[I]);
    int More = C < 0x80 ? 0 : (C >> 5) == 6 ? 1 : (C >> 4) == 14 ? 2 : (C >> 3) == 30 ? 3 : -1;
    if (More < 0 || C == 0xC0 || C == 0xC1) return false;
    for (int K = 1; K <= More; ++K)
      if (I + K >= S.size() || (static_cast<unsigned char>(S[I + K]) >> 6) != 2) return false;
    I += More + 1;
  }
  return true;
}

bool Recode(const std::string& In, const char* From, std::string& Out) {
  iconv_t Cd = iconv_open("UTF-8", From);
  if (Cd == reinterpret_cast<iconv_t>(-1)) return false;
  Out.clear();
  char* Src = const_cast<char*>(In.data());
  size_t Left = In.size();
  char Buf[4096];
  bool Ok = true;
  while (Left > 0) {
    char* Dst = Buf;
    size_t Room = sizeof(Buf);
    const size_t R = iconv(Cd, &Src, &Left, &Dst, &Room);
    Out.append(Buf, Dst - Buf);
    // E2BIG only says that Buf is full, and the next round goes on from there. Other errors mean
    // bytes that do not fit the encoding From.
    if (R == static_cast<size_t>(-1) && errno != E2BIG) {
      Ok = false;
      break;
    }
  }
  iconv_close(Cd);
  return Ok;
}

bool IsTextCodec(AVCodecID Id) {
  const AVCodecDescriptor* D = avcodec_descriptor_get(Id);
  return D && (D->props & AV_CODEC_PROP_TEXT_SUB);
}

// The Index-th subtitle stream of Ic (from 0), or -1.
int NthSubtitleStream(const AVFormatContext* Ic, int Index) {
  int N = 0;
  for (unsigned I = 0; I < Ic->nb_streams; ++I)
    if (Ic->streams[I]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE && N++ == Index)
      return static_cast<int>(I);
  return -1;
}

// Whether a subtitle file has a cue with a start and a positive length.
bool HasTimedCues(const std::string& File) {
  AVFormatContext* Raw = nullptr;
  if (avformat_open_input(&Raw, File.c_str(), nullptr, nullptr) < 0) return false;
  TAVInputContextPtr Ic(Raw);
  TAVPacketPtr P = MakePacket();
  bool Any = false;
  while (!Any && av_read_frame(Raw, P.get()) >= 0) {
    Any = Raw->streams[P->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE &&
          P->pts != AV_NOPTS_VALUE && P->duration > 0;
    av_packet_unref(P.get());
  }
  return Any;
}

std::string TrackName(const TSubtitleTrack& T) {
  return T.FileName.empty() ? Fmt("subtitle stream %d of the input", T.Index + 1)
                            : "subtitle file '" + T.FileName + "'";
}

constexpr size_t MaxSubtitleFileBytes = 64u << 20;
}  // namespace

// A byte order mark decides first. Without one, valid UTF-8 is taken as it is, and only other
// bytes are read as GB18030; the other way round, UTF-8 text could pass as GB18030 and come out
// garbled.
bool SubtitleTextToUtf8(const std::string& Bytes, std::string& Utf8, std::string& Why) {
  auto Starts = [&](const char* Bom, size_t N) { return Bytes.compare(0, N, Bom, N) == 0; };
  bool Ok = true;
  if (Starts("\xEF\xBB\xBF", 3)) {
    Utf8 = Bytes.substr(3);
    Ok = ValidUtf8(Utf8);
  } else if (Starts("\xFF\xFE", 2)) {
    Ok = Recode(Bytes.substr(2), "UTF-16LE", Utf8);
  } else if (Starts("\xFE\xFF", 2)) {
    Ok = Recode(Bytes.substr(2), "UTF-16BE", Utf8);
  } else if (ValidUtf8(Bytes)) {
    Utf8 = Bytes;
  } else {
    Ok = Recode(Bytes, "GB18030", Utf8);
  }
  // UTF-16 without a mark can pass as UTF-8, since its Latin letters are plain bytes with zeros
  // between them; the zero gives it away.
  if (!Ok || Utf8.find('\0') != std::string::npos) {
    Why = "it is not text in a known encoding";
    return false;
  }
  return true;
}

TTempFile::~TTempFile() {
  if (!FName.empty()) unlink(FName.c_str());
}

// Makes a uniquely named file holding Text and closes it, so that FFmpeg can open it by name. An
// empty Text gives an empty file, which the cue video uses to reserve a name.
bool TTempFile::Create(const std::string& Text, const std::string& Ext) {
  const char* Dir = getenv("TMPDIR");
  std::string Pattern = std::string(Dir && *Dir ? Dir : "/tmp") + "/mevrano-sub-XXXXXX" + Ext;
  const int Fd = mkstemps(Pattern.data(), static_cast<int>(Ext.size()));
  if (Fd < 0) return false;
  // Set before writing, so that the destructor also removes a file that was only partly written.
  FName = Pattern;
  size_t Done = 0;
  while (Done < Text.size()) {
    const ssize_t N = write(Fd, Text.data() + Done, Text.size() - Done);
    if (N <= 0) break;
    Done += static_cast<size_t>(N);
  }
  return close(Fd) == 0 && Done == Text.size();
}

// Writes a UTF-8 copy and checks that FFmpeg finds a text subtitle stream in it. The input opened
// here serves only that check; the caller opens Copy again and keeps it alive while its name is in
// use.
bool PrepareSubtitleFile(const std::string& FileName, TTempFile& Copy, std::string& Why) {
  std::ifstream In(FileName, std::ios::binary);
  if (!In) {
    Why = "it cannot be read";
    return false;
  }
  // One byte more than allowed is asked for, so a file that is too large shows without reading the
  // rest of it.
  std::string Bytes(MaxSubtitleFileBytes + 1, '\0');
  In.read(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  Bytes.resize(static_cast<size_t>(In.gcount()));
  if (Bytes.size() > MaxSubtitleFileBytes) {
    Why = "it is too large for a subtitle file";
    return false;
  }
  std::string Text;
  if (!SubtitleTextToUtf8(Bytes, Text, Why)) return false;
  // The copy keeps the extension only when it is a plain one: the name goes into filter graphs.
  std::string Ext;
  // Looking for a slash as well keeps a dot in a folder name from counting: for /a.b/subs the
  // search stops at the slash and the copy gets .txt. The limit of 5 is the dot and four
  // characters.
  const size_t Dot = FileName.find_last_of("./");
  if (Dot != std::string::npos && FileName[Dot] == '.' && FileName.size() - Dot <= 5) {
    Ext = FileName.substr(Dot);
    for (size_t I = 1; I < Ext.size(); ++I)
      if (!isalnum(static_cast<unsigned char>(Ext[I]))) Ext.clear();
  }
  if (!Copy.Create(Text, Ext.size() > 1 ? Ext : ".txt")) {
    Why = "no temporary copy could be written";
    return false;
  }
  AVFormatContext* Raw = nullptr;
  if (avformat_open_input(&Raw, Copy.Name().c_str(), nullptr, nullptr) < 0) {
    Why = "it is no subtitle file FFmpeg reads";
    return false;
  }
  TAVInputContextPtr Ic(Raw);
  avformat_find_stream_info(Raw, nullptr);
  const int S = NthSubtitleStream(Raw, 0);
  if (S < 0 || !IsTextCodec(Raw->streams[S]->codecpar->codec_id)) {
    Why = "it holds no text subtitles";
    return false;
  }
  return true;
}

// A quote inside quotes has to close them, stand escaped and open them again: it's becomes
// 'it'\''s'.
std::string QuoteFilterArg(const std::string& Text) {
  std::string Out = "'";
  for (char C : Text) Out += C == '\'' ? std::string("'\\''") : std::string(1, C);
  return Out + "'";
}

// Picks the encoder for a text track from what the container can hold and, for Matroska, from the
// source's codec. Null means that the container gets no text track, or that this FFmpeg has no
// such encoder.
const AVCodec* SubtitleCodecFor(const AVOutputFormat* Format, AVCodecID Source) {
  if (!Format) return nullptr;
  const std::string Name = Format->name;
  if (Name == "webm") return avcodec_find_encoder(AV_CODEC_ID_WEBVTT);
  if (Name.find("matroska") != std::string::npos) {
    // ASS stays ASS so that its styles survive; SubRip would lose most of them.
    if (Source == AV_CODEC_ID_ASS || Source == AV_CODEC_ID_SSA)
      return avcodec_find_encoder(AV_CODEC_ID_ASS);
    if (Source == AV_CODEC_ID_WEBVTT) return avcodec_find_encoder(AV_CODEC_ID_WEBVTT);
    return avcodec_find_encoder(AV_CODEC_ID_SUBRIP);
  }
  // 3GP players show no timed text; there it is burnt in or nothing.
  if (Name == "3gp" || Name == "3g2") return nullptr;
  // Only a definite 1 counts. A negative answer, from a muxer without a codec list, is no promise
  // that it writes timed text.
  if (avformat_query_codec(Format, AV_CODEC_ID_MOV_TEXT, FF_COMPLIANCE_NORMAL) == 1)
    return avcodec_find_encoder(AV_CODEC_ID_MOV_TEXT);
  return nullptr;
}

std::vector<TSubtitleStreamInfo> ListSubtitleStreams(const AVFormatContext* Input) {
  std::vector<TSubtitleStreamInfo> List;
  if (!Input) return List;
  for (unsigned I = 0; I < Input->nb_streams; ++I) {
    const AVStream* S = Input->streams[I];
    if (S->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) continue;
    TSubtitleStreamInfo Info;
    Info.Codec = avcodec_get_name(S->codecpar->codec_id);
    Info.Text = IsTextCodec(S->codecpar->codec_id);
    if (const AVDictionaryEntry* E = av_dict_get(S->metadata, "language", nullptr, 0))
      if (std::string(E->value) != "und") Info.Language = E->value;
    if (const AVDictionaryEntry* E = av_dict_get(S->metadata, "title", nullptr, 0))
      Info.Title = E->value;
    List.push_back(Info);
  }
  return List;
}

bool ContainerTakesTextSubtitles(const AVOutputFormat* Format) {
  return SubtitleCodecFor(Format, AV_CODEC_ID_SUBRIP) != nullptr;
}

bool ContainerTakesPictureSubtitles(const AVOutputFormat* Format) {
  return Format && std::string(Format->name).find("matroska") != std::string::npos;
}

namespace {
struct TParametersFree {
  void operator()(AVCodecParameters* P) const { avcodec_parameters_free(&P); }
};
using TAVCodecParametersPtr = std::unique_ptr<AVCodecParameters, TParametersFree>;

// One track on its way to the output. It uses either Dec and Enc, for text, or Copied, for
// pictures; File and Copy are set only when the cues come from a separate file.
struct TTrack {
  TSubtitleTrack Wish;
  int InIndex = -1;  // stream of the task's input; -1: a file of its own
  TAVInputContextPtr File;
  TTempFile Copy;
  TAVCodecContextPtr Dec, Enc;
  std::string Language;
  // Microseconds taken off a cue's source time to get its output time.
  int64_t Offset = 0;
  // Broken counts cues without a usable start or length; a cue merely outside the output's range
  // is in neither count.
  int Cues = 0, Broken = 0;
  AVStream* Out = nullptr;
  // A picture track goes over as its packets are: no decoder, no encoder.
  TAVCodecParametersPtr Copied;
  AVRational InTb{1, AV_TIME_BASE};
};

// A picture cue drawn on its whole canvas, straight RGBA.
struct TPictureCue {
  int64_t Start = 0, End = 0;  // microseconds of the input's own time
  std::vector<uint8_t> Rgba;
};

// Starts from a fully transparent canvas and sets the pixels of the bitmap rectangles to their
// palette colours. Later rectangles overwrite earlier ones without blending; points off the canvas
// and indexes outside the palette are skipped, as they would reach past the buffers.
void DrawRects(const AVSubtitle& Sub, int W, int H, std::vector<uint8_t>& Rgba) {
  Rgba.assign(size_t(W) * H * 4, 0);
  for (unsigned R = 0; R < Sub.num_rects; ++R) {
    const AVSubtitleRect* Rc = Sub.rects[R];
    if (Rc->type != SUBTITLE_BITMAP || !Rc->data[0] || !Rc->data[1]) continue;
    const uint32_t* Palette = reinterpret_cast<const uint32_t*>(Rc->data[1]);
    for (int Y = 0; Y < Rc->h; ++Y)
      for (int X = 0; X < Rc->w; ++X) {
        const int Cx = Rc->x + X, Cy = Rc->y + Y;
        if (Cx < 0 || Cy < 0 || Cx >= W || Cy >= H) continue;
        const uint8_t I = Rc->data[0][Y * Rc->linesize[0] + X];
        if (I >= Rc->nb_colors) continue;
        const uint32_t C = Palette[I];  // 0xAARRGGBB
        uint8_t* D = &Rgba[(size_t(Cy) * W + Cx) * 4];
        // The colour 0x80FF0000 becomes the bytes FF 00 00 80, red at half opacity.
        D[0] = uint8_t(C >> 16);
        D[1] = uint8_t(C >> 8);
        D[2] = uint8_t(C);
        D[3] = uint8_t(C >> 24);
      }
  }
}

// The cues as a short PNG video of their canvas: each cue a picture at its start, a clear one
// at its end. FFmpeg's overlay then draws it over the pictures by their times.
bool WriteCueVideo(const std::vector<TPictureCue>& Cues, int W, int H, const std::string& File) {
  // Cues must not be empty and must be sorted by start, and each Rgba must hold W * H * 4 bytes.
  AVFormatContext* Raw = nullptr;
  if (avformat_alloc_output_context2(&Raw, nullptr, "nut", File.c_str()) < 0) return false;
  std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> Oc(Raw, [](AVFormatContext* C) {
    avio_closep(&C->pb);
    avformat_free_context(C);
  });
  const AVCodec* C = avcodec_find_encoder(AV_CODEC_ID_PNG);
  if (!C) return false;
  TAVCodecContextPtr Enc(avcodec_alloc_context3(C));
  if (!Enc) return false;
  Enc->width = W;
  Enc->height = H;
  Enc->pix_fmt = AV_PIX_FMT_RGBA;
  Enc->time_base = AV_TIME_BASE_Q;
  AVStream* St = avformat_new_stream(Raw, nullptr);
  if (!St || avcodec_open2(Enc.get(), C, nullptr) < 0 ||
      avcodec_parameters_from_context(St->codecpar, Enc.get()) < 0)
    return false;
  St->time_base = AV_TIME_BASE_Q;
  if (avio_open(&Raw->pb, File.c_str(), AVIO_FLAG_WRITE) < 0 ||
      avformat_write_header(Raw, nullptr) < 0)
    return false;
  TAVFramePtr Fr = MakeFrame();
  Fr->width = W;
  Fr->height = H;
  Fr->format = AV_PIX_FMT_RGBA;
  if (av_frame_get_buffer(Fr.get(), 0) < 0) return false;
  TAVPacketPtr P = MakePacket();
  int64_t Last = INT64_MIN;
  const std::vector<uint8_t> Clear(size_t(W) * H * 4, 0);
  auto Put = [&](int64_t Pts, const std::vector<uint8_t>* Image) {
    // Two pictures must not share a time: a cue at 2000000 right after a picture at 2000000 is
    // moved to 2000001.
    if (Pts <= Last) Pts = Last + 1;
    Last = Pts;
    // The encoder may still hold the buffer of the last picture, and writing into it would change
    // that one.
    if (av_frame_make_writable(Fr.get()) < 0) return false;
    const std::vector<uint8_t>& Src = Image ? *Image : Clear;
    for (int Y = 0; Y < H; ++Y)
      memcpy(Fr->data[0] + Y * Fr->linesize[0], Src.data() + size_t(Y) * W * 4, size_t(W) * 4);
    Fr->pts = Pts;
    if (avcodec_send_frame(Enc.get(), Fr.get()) < 0) return false;
    while (avcodec_receive_packet(Enc.get(), P.get()) >= 0) {
      P->stream_index = 0;
      // Writing the header may have changed the stream's time base, so the packet is converted to
      // the one now set.
      av_packet_rescale_ts(P.get(), Enc->time_base, St->time_base);
      if (av_interleaved_write_frame(Raw, P.get()) < 0) return false;
    }
    return true;
  };
  // Pictures before the first cue pass as they are.
  if (!Put(std::min<int64_t>(0, Cues.front().Start - 1), nullptr)) return false;
  // A clear picture follows a cue only when there is a gap before the next one. If one ends at
  // 5000000 and the next starts there, the new picture simply replaces the old.
  for (size_t I = 0; I < Cues.size(); ++I) {
    if (!Put(Cues[I].Start, &Cues[I].Rgba)) return false;
    if (I + 1 == Cues.size() || Cues[I + 1].Start > Cues[I].End)
      if (!Put(Cues[I].End, nullptr)) return false;
  }
  avcodec_send_frame(Enc.get(), nullptr);
  while (avcodec_receive_packet(Enc.get(), P.get()) >= 0) {
    P->stream_index = 0;
    av_packet_rescale_ts(P.get(), Enc->time_base, St->time_base);
    if (av_interleaved_write_frame(Raw, P.get()) < 0) return false;
  }
  return av_write_trailer(Raw) >= 0;
}
}  // namespace

// Text and picture tracks meet in Pending; the burnt-in track goes its own way through the Burn
// members. BurnCopy owns the temporary file, so filters that name it need this object alive.
struct TSubtitleTracks::TImpl {
  std::vector<std::unique_ptr<TTrack>> Tracks;
  int64_t Lo = 0, Hi = INT64_MAX;
  int TaskIndex = -1;
  // Guards Pending, so that cues can be added while another thread writes.
  std::mutex Lock;
  std::multimap<int64_t, std::pair<TTrack*, TAVPacketPtr>> Pending;  // by output microseconds
  // The burnt-in track.
  bool Burn = false;
  std::string BurnFile;
  int BurnIndex = 0;
  int64_t BurnOffset = 0;
  TTempFile BurnCopy;
  bool BurnPictures = false;  // BurnFile is then the cue video of a picture track
  int CanvasW = 0, CanvasH = 0;

  void Log(const std::string& Text) {
    EngineLog(TLogLevel::llWarning, TaskIndex >= 0 ? Fmt("Task %d: %s", TaskIndex, Text.c_str())
                                                   : "Player: " + Text);
  }

  // A cue decoded from Pkt, timed for the output and encoded; false when it was left out.
  void Cue(TTrack& T, AVPacket* Pkt) {
    AVSubtitle Sub{};
    int Got = 0;
    if (avcodec_decode_subtitle2(T.Dec.get(), &Sub, &Got, Pkt) < 0 || !Got) return;
    const AVRational Tb = T.File ? T.File->streams[0]->time_base : T.Dec->pkt_timebase;
    int64_t Base = Sub.pts;
    if (Base == AV_NOPTS_VALUE && Pkt->pts != AV_NOPTS_VALUE)
      Base = av_rescale_q(Pkt->pts, Tb, AV_TIME_BASE_Q);
    // Display times are milliseconds relative to Base. Base 10000000, display times 0 and 2500 and
    // Offset 4000000 give a cue from 6000000 to 8500000.
    int64_t Start = Base + int64_t(Sub.start_display_time) * 1000 - T.Offset;
    int64_t End = Start;
    // A cue longer than a day is a negative length read as unsigned.
    constexpr uint32_t DayMs = 86400000;
    // The decoder's own end is preferred, then the packet's duration. When neither gives a length,
    // End stays at Start and the cue is left out below.
    if (Pkt->duration < 0)
      End = Start;
    else if (Sub.end_display_time > Sub.start_display_time && Sub.end_display_time < DayMs)
      End = Base + int64_t(Sub.end_display_time) * 1000 - T.Offset;
    else if (Pkt->duration > 0)
      End = Start + av_rescale_q(Pkt->duration, Tb, AV_TIME_BASE_Q);
    if (Base == AV_NOPTS_VALUE || End <= Start || Sub.num_rects == 0) {
      // An empty cue with good times is dropped without counting as broken.
      T.Broken += Base == AV_NOPTS_VALUE || End <= Start;
      avsubtitle_free(&Sub);
      return;
    }
    Start = std::max(Start, Lo);
    End = std::min(End, Hi);
    if (End <= Start) {
      avsubtitle_free(&Sub);
      return;
    }
    // The start moves into pts and the display times begin at 0, so the encoder sees only the
    // length, in milliseconds: 2500000 us become 2500.
    Sub.pts = Start;
    Sub.start_display_time = 0;
    Sub.end_display_time = static_cast<uint32_t>((End - Start) / 1000);
    std::vector<uint8_t> Buf(1 << 20);
    const int N =
        avcodec_encode_subtitle(T.Enc.get(), Buf.data(), static_cast<int>(Buf.size()), &Sub);
    avsubtitle_free(&Sub);
    if (N <= 0) return;
    TAVPacketPtr P = MakePacket();
    if (av_new_packet(P.get(), N) < 0) return;
    memcpy(P->data, Buf.data(), N);
    P->pts = P->dts = Start;
    P->duration = End - Start;
    ++T.Cues;
    std::lock_guard<std::mutex> L(Lock);
    Pending.emplace(Start, std::make_pair(&T, std::move(P)));
  }

  // A picture cue moved to the output's time and cut to [Lo, Hi) as it is: its bitmap stays
  // untouched, only its packet's start and length change.
  void CopyCue(TTrack& T, TAVPacketPtr P) {
    const int64_t Ts = P->pts != AV_NOPTS_VALUE ? P->pts : P->dts;
    if (Ts == AV_NOPTS_VALUE) {
      ++T.Broken;
      return;
    }
    int64_t Start = av_rescale_q(Ts, T.InTb, AV_TIME_BASE_Q) - T.Offset;
    // Picture cues may carry no duration, their end being a later clear packet. Such a cue is kept
    // when its start lies in range, and goes over with duration 0.
    const bool Timed = P->duration > 0;
    int64_t End = Timed ? Start + av_rescale_q(P->duration, T.InTb, AV_TIME_BASE_Q) : Start;
    if (Timed ? (End <= Lo || Start >= Hi) : (Start < Lo || Start >= Hi)) return;
    // With Lo 0, a timed cue from -1000000 to 2000000 becomes 0 to 2000000.
    Start = std::max(Start, Lo);
    End = std::min(End, Hi);
    P->pts = P->dts = Start;
    P->duration = Timed ? End - Start : 0;
    P->pos = -1;
    ++T.Cues;
    std::lock_guard<std::mutex> L(Lock);
    Pending.emplace(Start, std::make_pair(&T, std::move(P)));
  }

  // The decoder opens first because the encoder needs its subtitle header, which carries the ASS
  // styles that the cues refer to. Wanted overrides the choice made for the container.
  bool OpenCodecs(TTrack& T, const AVStream* In, const AVCodec* Wanted,
                  const AVOutputFormat* Format) {
    if (OpenStreamDecoder(In, 1, T.Dec) < 0) return false;
    const AVCodec* C = Wanted ? Wanted : SubtitleCodecFor(Format, In->codecpar->codec_id);
    if (!C) return false;
    T.Enc.reset(avcodec_alloc_context3(C));
    if (!T.Enc) return false;
    T.Enc->time_base = AV_TIME_BASE_Q;
    if (T.Dec->subtitle_header && T.Dec->subtitle_header_size > 0) {
      // The encoder context owns this copy and frees it, so it has to come from FFmpeg's
      // allocator.
      T.Enc->subtitle_header = static_cast<uint8_t*>(av_mallocz(T.Dec->subtitle_header_size + 1));
      if (!T.Enc->subtitle_header) return false;
      memcpy(T.Enc->subtitle_header, T.Dec->subtitle_header, T.Dec->subtitle_header_size);
      T.Enc->subtitle_header_size = T.Dec->subtitle_header_size;
    }
    return avcodec_open2(T.Enc.get(), C, nullptr) >= 0;
  }

  void OpenTrack(AVFormatContext* Input, const TSubtitleTrack& W, const TOutputPlan& Plan,
                 const AVOutputFormat* Format, int64_t Offset, int64_t StreamStart) {
    // Each failure logs its reason and returns before the track joins Tracks, so one bad track
    // does not stop the others or the output.
    auto T = std::make_unique<TTrack>();
    T->Wish = W;
    const AVStream* In = nullptr;
    std::string Why;
    if (W.FileName.empty()) {
      T->InIndex = NthSubtitleStream(Input, W.Index);
      if (T->InIndex < 0) return Log(TrackName(W) + " does not exist; it is left out.");
      In = Input->streams[T->InIndex];
      T->Offset = Offset;
    } else {
      if (!PrepareSubtitleFile(W.FileName, T->Copy, Why))
        return Log(TrackName(W) + " is left out: " + Why + ".");
      AVFormatContext* Raw = nullptr;
      if (avformat_open_input(&Raw, T->Copy.Name().c_str(), nullptr, nullptr) < 0)
        return Log(TrackName(W) + " is left out: it cannot be opened.");
      T->File.reset(Raw);
      avformat_find_stream_info(Raw, nullptr);
      const int S = NthSubtitleStream(Raw, 0);
      In = Raw->streams[S];
      // Keep only that stream's packets in reach: the cue times need its time base first.
      if (S != 0) std::swap(Raw->streams[0], Raw->streams[S]);
      // Times in a separate file count from 0, those in the input from StreamStart. With Offset
      // 11400000 and StreamStart 1400000, a file's cue at 12000000 comes out at 2000000.
      T->Offset = Offset - StreamStart;
    }
    if (!IsTextCodec(In->codecpar->codec_id)) {
      if (!T->File && ContainerTakesPictureSubtitles(Format)) {
        T->Copied.reset(avcodec_parameters_alloc());
        if (!T->Copied || avcodec_parameters_copy(T->Copied.get(), In->codecpar) < 0)
          return Log(TrackName(W) + " is left out: out of memory.");
        T->InTb = In->time_base;
        const AVDictionaryEntry* Lang = av_dict_get(In->metadata, "language", nullptr, 0);
        T->Language = !W.Language.empty() ? W.Language : Lang ? Lang->value : "";
        Tracks.push_back(std::move(T));
        return;
      }
      return Log(TrackName(W) +
                 " holds picture subtitles, which only an MKV output keeps; it is left out.");
    }
    if (!OpenCodecs(*T, In, Plan.SubtitleCodec, Format))
      return Log(TrackName(W) + " is left out: no encoder takes it into this container.");
    const AVDictionaryEntry* Lang = av_dict_get(In->metadata, "language", nullptr, 0);
    T->Language = !W.Language.empty() ? W.Language : Lang ? Lang->value : "";
    // A separate file is decoded to its end here, so its cues are in Pending before the first
    // MuxDue. Tracks of the input get theirs through Feed.
    if (T->File) {
      TAVPacketPtr P = MakePacket();
      const int Kept = T->File->streams[0]->index;
      while (av_read_frame(T->File.get(), P.get()) >= 0) {
        if (P->stream_index == Kept) Cue(*T, P.get());
        av_packet_unref(P.get());
      }
      // With Cues at 0 nothing in Pending points to this track, so it can be destroyed on return.
      if (T->Broken > 0 && T->Cues == 0)
        return Log(TrackName(W) + " is left out: none of its cues has sound times.");
      if (T->Cues == 0) return Log(TrackName(W) + " is left out: it has no cues.");
    }
    // Pending may already point at this TTrack; moving the unique_ptr leaves its address as it
    // was.
    Tracks.push_back(std::move(T));
  }

  // The burnt-in track, checked by drawing it once, so that a broken one never stops the
  // pictures.
  void OpenBurn(AVFormatContext* Input, const TSubtitleTrack& W, int64_t Offset,
                int64_t StreamStart) {
    // BurnFile, BurnIndex and BurnPictures must be set before CheckBurn, whose trial filter is
    // built from them.
    std::string Why;
    if (W.FileName.empty()) {
      const int S = NthSubtitleStream(Input, W.Index);
      if (S < 0) return Log(TrackName(W) + " does not exist; nothing is burnt in.");
      if (!IsTextCodec(Input->streams[S]->codecpar->codec_id)) {
        if (!ReadPictureCues(Input, W.Index, Why))
          return Log(TrackName(W) + " is not burnt in: " + Why + ".");
        BurnOffset = Offset;
        BurnPictures = true;
        return CheckBurn(W);
      }
      BurnFile = Input->url;
      BurnIndex = W.Index;
      BurnOffset = Offset;
    } else {
      if (!PrepareSubtitleFile(W.FileName, BurnCopy, Why))
        return Log(TrackName(W) + " is not burnt in: " + Why + ".");
      if (!HasTimedCues(BurnCopy.Name()))
        return Log(TrackName(W) + " is not burnt in: none of its cues has sound times.");
      BurnFile = BurnCopy.Name();
      BurnIndex = 0;
      BurnOffset = Offset - StreamStart;
    }
    CheckBurn(W);
  }

  // The picture track's cues decoded from a second reading of the input, written as the cue
  // video; false with Why.
  bool ReadPictureCues(AVFormatContext* Input, int Index, std::string& Why) {
    // The whole track has to be read now, and a second context leaves Input's reading position
    // where it is.
    AVFormatContext* Raw = nullptr;
    if (avformat_open_input(&Raw, Input->url, nullptr, nullptr) < 0) {
      Why = "the source cannot be read again";
      return false;
    }
    TAVInputContextPtr Ic(Raw);
    avformat_find_stream_info(Raw, nullptr);
    const int S = NthSubtitleStream(Raw, Index);
    TAVCodecContextPtr Dec;
    if (S < 0 || OpenStreamDecoder(Raw->streams[S], 1, Dec) < 0) {
      Why = "no decoder reads it";
      return false;
    }
    for (unsigned I = 0; I < Raw->nb_streams; ++I)
      if (int(I) != S) Raw->streams[I]->discard = AVDISCARD_ALL;
    const AVRational Tb = Raw->streams[S]->time_base;
    // The canvas the cues are placed on: the track's own size, else the pictures'.
    CanvasW = Dec->width;
    CanvasH = Dec->height;
    for (unsigned I = 0; I < Raw->nb_streams && (CanvasW <= 0 || CanvasH <= 0); ++I)
      if (Raw->streams[I]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        CanvasW = Raw->streams[I]->codecpar->width;
        CanvasH = Raw->streams[I]->codecpar->height;
      }
    std::vector<TPictureCue> Cues;
    TAVPacketPtr P = MakePacket();
    int Broken = 0;
    // Decodes one packet and appends a cue that has pictures and a length. It also closes a
    // previous cue whose end was open: one starting at 1000000 with no end, followed by a cue or a
    // clear at 4000000, ends at 4000000.
    auto Take = [&](AVPacket* Pkt) {
      AVSubtitle Sub{};
      int Got = 0;
      if (avcodec_decode_subtitle2(Dec.get(), &Sub, &Got, Pkt) < 0 || !Got) return;
      if (CanvasW <= 0 || CanvasH <= 0) {
        CanvasW = Dec->width;
        CanvasH = Dec->height;
      }
      int64_t Base = Sub.pts;
      if (Base == AV_NOPTS_VALUE && Pkt->pts != AV_NOPTS_VALUE)
        Base = av_rescale_q(Pkt->pts, Tb, AV_TIME_BASE_Q);
      // A cue without an end of its own lasts until the next one.
      if (!Cues.empty() && Cues.back().End == INT64_MAX && Base != AV_NOPTS_VALUE)
        Cues.back().End = Base + int64_t(Sub.start_display_time) * 1000;
      if (Base == AV_NOPTS_VALUE || CanvasW <= 0 || CanvasH <= 0) {
        Broken += Base == AV_NOPTS_VALUE;
        avsubtitle_free(&Sub);
        return;
      }
      TPictureCue C;
      C.Start = Base + int64_t(Sub.start_display_time) * 1000;
      constexpr uint32_t DayMs = 86400000;
      if (Sub.end_display_time > Sub.start_display_time && Sub.end_display_time < DayMs)
        C.End = Base + int64_t(Sub.end_display_time) * 1000;
      else if (Pkt->duration > 0)
        C.End = C.Start + av_rescale_q(Pkt->duration, Tb, AV_TIME_BASE_Q);
      else
        C.End = INT64_MAX;
      // An empty cue (PGS's "clear") only ends the one before.
      if (Sub.num_rects > 0 && C.End > C.Start &&
          (Cues.empty() || C.Start >= Cues.back().Start)) {
        // Cues that start before the last one were refused above, as the loop below and
        // WriteCueVideo need them sorted.
        DrawRects(Sub, CanvasW, CanvasH, C.Rgba);
        Cues.push_back(std::move(C));
      }
      avsubtitle_free(&Sub);
    };
    while (av_read_frame(Raw, P.get()) >= 0) {
      if (P->stream_index == S) Take(P.get());
      av_packet_unref(P.get());
    }
    // Only one picture shows at a time, so a cue ends where the next begins: 1000000 to 4000000
    // before one at 3000000 is cut to 3000000. Two cues that both start at 1000000 leave the first
    // 1 us, ending at 1000001.
    for (size_t I = 0; I + 1 < Cues.size(); ++I)
      Cues[I].End = std::min(Cues[I].End, std::max(Cues[I + 1].Start, Cues[I].Start + 1));
    // Nothing follows the last cue to end it, so it gets five seconds.
    if (!Cues.empty() && Cues.back().End == INT64_MAX) Cues.back().End = Cues.back().Start + 5000000;
    if (Cues.empty()) {
      Why = Broken ? "none of its cues has sound times" : "it has no cues";
      return false;
    }
    // Create only reserves the name; WriteCueVideo then opens that file and fills it.
    if (!BurnCopy.Create("", ".nut") || !WriteCueVideo(Cues, CanvasW, CanvasH, BurnCopy.Name())) {
      Why = "its pictures could not be written out";
      return false;
    }
    BurnFile = BurnCopy.Name();
    return true;
  }

  // Tries the filter on a tiny generated picture source. Parsing and configuring make the filter
  // open its file, so a bad one shows here; no frame is pulled through. Burn stays false unless
  // both succeed.
  void CheckBurn(const TSubtitleTrack& W) {
    TFilterGraph G;
    AVFilterInOut *In = nullptr, *Out = nullptr;
    const std::string Desc =
        "nullsrc=s=32x32:d=0.04," + SubtitlesFilter(32, 32) + ",nullsink";
    int Ret =
        G.Renew() ? avfilter_graph_parse2(G.Graph.get(), Desc.c_str(), &In, &Out) : AVERROR(ENOMEM);
    avfilter_inout_free(&In);
    avfilter_inout_free(&Out);
    if (Ret >= 0) Ret = avfilter_graph_config(G.Graph.get(), nullptr);
    if (Ret < 0) return Log(TrackName(W) + " is not burnt in: " + AVErrorText(Ret) + ".");
    Burn = true;
  }

  // For a picture track the cue video is scaled from its canvas to the W x H pictures and laid
  // over them.
  std::string SubtitlesFilter(int W, int H) const {
    // The text is a piece of filter graph with one open input and one open output, for the caller
    // to extend. After the last cue picture, eof_action=pass lets the pictures through unchanged.
    if (BurnPictures)
      return "null[mvbase];movie=" + QuoteFilterArg("filename=" + QuoteFilterArg(BurnFile)) +
             (W > 0 && H > 0 ? Fmt(",scale=%d:%d", W, H) : std::string()) +
             ",format=rgba[mvcues];[mvbase][mvcues]overlay=eof_action=pass:format=auto";
    // Quoted twice because it is unpacked twice, by the graph parser and by the filter's option
    // parser. For /tmp/a.srt and stream 0 the inner text is filename='/tmp/a.srt':si=0.
    return "subtitles=" +
           QuoteFilterArg("filename=" + QuoteFilterArg(BurnFile) + Fmt(":si=%d", BurnIndex));
  }
};

TSubtitleTracks::TSubtitleTracks() : F(std::make_unique<TImpl>()) {}
TSubtitleTracks::~TSubtitleTracks() = default;

void TSubtitleTracks::Open(AVFormatContext* Input, const TOutputPlan& Plan,
                           const AVOutputFormat* Format, int64_t Offset, int64_t StreamStart,
                           int64_t Lo, int64_t Hi, int TaskIndex) {
  // The range and the task index come first, since OpenTrack already cuts the cues of separate
  // files with them. A null Format works when Plan lists no SubtitleTracks, as in the burner.
  F->Lo = Lo;
  F->Hi = Hi;
  F->TaskIndex = TaskIndex;
  if (!Plan.SubtitleTracks.empty() && !Plan.SubtitleCodec && !ContainerTakesTextSubtitles(Format))
    F->Log(std::string("the ") + Format->name +
           " container takes no text subtitles; they are left out (burn one in instead).");
  else
    for (const auto& W : Plan.SubtitleTracks)
      F->OpenTrack(Input, W, Plan, Format, Offset, StreamStart);
  if (Plan.BurnSubtitle) F->OpenBurn(Input, Plan.BurnTrack, Offset, StreamStart);
}

// Tracks from separate files have InIndex -1, so no stream of the input matches them.
bool TSubtitleTracks::Wants(int Index) const {
  for (const auto& T : F->Tracks)
    if (T->InIndex == Index) return true;
  return false;
}

void TSubtitleTracks::Feed(const AVPacket* Pkt) {
  for (auto& T : F->Tracks)
    if (T->InIndex == Pkt->stream_index) {
      // Each track works on its own reference: CopyCue changes the times and keeps the packet
      // after the caller has let go of Pkt.
      TAVPacketPtr P = MakePacket();
      if (av_packet_ref(P.get(), Pkt) < 0) continue;
      if (T->Copied)
        F->CopyCue(*T, std::move(P));
      else
        F->Cue(*T, P.get());
    }
}

bool TSubtitleTracks::AddStreams(AVFormatContext* Output, std::string& Error) {
  for (auto& T : F->Tracks) {
    AVStream* St = avformat_new_stream(Output, nullptr);
    const int Ret = !St        ? -1
                    : T->Copied ? avcodec_parameters_copy(St->codecpar, T->Copied.get())
                                : avcodec_parameters_from_context(St->codecpar, T->Enc.get());
    if (Ret < 0) {
      Error = "Could not set up a subtitle stream.";
      return false;
    }
    // A proposal the muxer may change when it writes the header; MuxDue reads the value then in
    // force.
    St->time_base = AVRational{1, 1000};
    if (!T->Language.empty()) av_dict_set(&St->metadata, "language", T->Language.c_str(), 0);
    // The tag belongs to the source's container; 0 lets the muxer choose its own.
    if (T->Copied) St->codecpar->codec_tag = 0;
    T->Out = St;
  }
  return true;
}

// Writes the waiting cues that start at or before UntilUs, earliest first. Calls with rising times
// keep the cues near the pictures and sound of the same moment; INT64_MAX writes the rest and then
// reports the broken ones.
bool TSubtitleTracks::MuxDue(AVFormatContext* Output, int64_t UntilUs, std::string& Error) {
  for (;;) {
    std::pair<TTrack*, TAVPacketPtr> Next;
    {
      // Held only while a cue is taken out, so writing to the file does not block Feed.
      std::lock_guard<std::mutex> L(F->Lock);
      if (F->Pending.empty() || F->Pending.begin()->first > UntilUs) break;
      Next = std::move(F->Pending.begin()->second);
      F->Pending.erase(F->Pending.begin());
    }
    if (!Next.first->Out) continue;
    AVPacket* P = Next.second.get();
    P->stream_index = Next.first->Out->index;
    av_packet_rescale_ts(P, AV_TIME_BASE_Q, Next.first->Out->time_base);
    const int Ret = av_interleaved_write_frame(Output, P);
    if (Ret < 0) {
      Error = "Error writing the output file: " + AVErrorText(Ret);
      return false;
    }
  }
  if (UntilUs == INT64_MAX)
    for (const auto& T : F->Tracks)
      if (T->Broken > 0)
        F->Log(Fmt("%d cue(s) of %s with broken times were left out.", T->Broken,
                   TrackName(T->Wish).c_str()));
  return true;
}

// Empty when nothing is burnt in, otherwise text that fits inside a filter chain. For a picture
// track with BeforeFps set, tpad first repeats the last picture once.
std::string TSubtitleTracks::BurnFilters(int Width, int Height, bool BeforeFps) const {
  if (!F->Burn) return "";
  return (F->BurnPictures && BeforeFps ? "tpad=stop=1:stop_mode=clone," : "") +
         F->SubtitlesFilter(Width, Height);
}

// What has to be added to an output time to get the time the burnt-in cues are stored in.
int64_t TSubtitleTracks::BurnOffset() const { return F->BurnOffset; }

void TSubtitleTracks::DropBurn(const std::string& Why) {
  if (!F->Burn) return;
  F->Burn = false;
  F->Log("the subtitles are not burnt in: " + Why);
}

bool TSubtitleTracks::Burning() const { return F->Burn; }

// Draws one track into frames through a filter graph kept from frame to frame. Width, Height and
// Format record what the graph was built for, and Broken stops further attempts after a failed
// build.
struct TSubtitleBurner::TImpl {
  TSubtitleTracks Tracks;
  TCropPixels Crop;
  TFilterGraph Graph;
  int Width = 0, Height = 0, Format = -1;
  bool Broken = false;
  TAVFramePtr Drawn = MakeFrame();

  // Connects a buffer source, the burn filters and a buffersink for frames like Fr. A failure may
  // leave a half-made graph behind, which Draw then avoids by setting Broken.
  bool Build(const AVFrame* Fr) {
    Width = Fr->width;
    Height = Fr->height;
    Format = Fr->format;
    if (!Graph.Renew()) return false;
    const AVRational Sar =
        Fr->sample_aspect_ratio.num > 0 ? Fr->sample_aspect_ratio : AVRational{1, 1};
    const std::string Args = Fmt("video_size=%dx%d:pix_fmt=%d:time_base=1/%d:pixel_aspect=%d/%d",
                                 Fr->width, Fr->height, Fr->format, AV_TIME_BASE, Sar.num, Sar.den);
    AVFilterGraph* G = Graph.Graph.get();
    if (avfilter_graph_create_filter(&Graph.Source, avfilter_get_by_name("buffer"), "in",
                                     Args.c_str(), nullptr, G) < 0 ||
        avfilter_graph_create_filter(&Graph.Sink, avfilter_get_by_name("buffersink"), "out",
                                     nullptr, nullptr, G) < 0)
      return false;
    TAVFilterInOutPtr Outputs(avfilter_inout_alloc()), Inputs(avfilter_inout_alloc());
    if (!Outputs || !Inputs) return false;
    Outputs->name = av_strdup("in");
    Outputs->filter_ctx = Graph.Source;
    Inputs->name = av_strdup("out");
    Inputs->filter_ctx = Graph.Sink;
    // The picture keeps its own format, so the player's scaler sees what it saw before.
    const std::string Format = std::string(",format=pix_fmts=") +
                               av_get_pix_fmt_name(static_cast<AVPixelFormat>(Fr->format));
    // With a crop, the cues are drawn on the part the output keeps, which goes back in its
    // place (a crop larger than the picture: on the whole picture).
    const int KeptW = Fr->width - Crop.Left - Crop.Right;
    // A 1920x1080 picture with 140 cut off at the top and bottom keeps 1920x800, which is drawn on
    // and laid back at y 140.
    const int KeptH = Fr->height - Crop.Top - Crop.Bottom;
    const std::string Desc =
        Crop.Any() && KeptW > 0 && KeptH > 0
            ? Fmt("split[mvfull][mvpart];[mvpart]crop=w=%d:h=%d:x=%d:y=%d:exact=1,", KeptW, KeptH,
                  Crop.Left, Crop.Top) +
                  Tracks.BurnFilters(KeptW, KeptH) + Format +
                  Fmt("[mvkept];[mvfull][mvkept]overlay=x=%d:y=%d:eof_action=pass:format=auto",
                      Crop.Left, Crop.Top) +
                  Format
            : Tracks.BurnFilters(Fr->width, Fr->height) + Format;
    // The parser replaces both lists with what it left unconnected, so they leave their owners for
    // the call and come back to be freed.
    AVFilterInOut* In = Inputs.release();
    AVFilterInOut* Out = Outputs.release();
    int Ret = avfilter_graph_parse_ptr(G, Desc.c_str(), &In, &Out, nullptr);
    Inputs.reset(In);
    Outputs.reset(Out);
    if (Ret >= 0) Ret = avfilter_graph_config(G, nullptr);
    return Ret >= 0;
  }
};

TSubtitleBurner::TSubtitleBurner() : F(std::make_unique<TImpl>()) {}
TSubtitleBurner::~TSubtitleBurner() = default;

bool TSubtitleBurner::Open(AVFormatContext* Input, const TSubtitleTrack& Track,
                           const TCropPixels& Crop) {
  F->Crop = Crop;
  TOutputPlan Plan;
  Plan.BurnSubtitle = true;
  Plan.BurnTrack = Track;
  // Used as Offset and StreamStart alike, so a separate file's cues get offset 0 and the input's
  // own get its start time; an unknown start counts as 0.
  const int64_t Start = Input->start_time != AV_NOPTS_VALUE ? Input->start_time : 0;
  // Pictures come timed from the file's start, as an output without a trim is.
  F->Tracks.Open(Input, Plan, nullptr, Start, Start, INT64_MIN, INT64_MAX, -1);
  return F->Tracks.Burning();
}

// Replaces the content of Frame with the drawn picture. When a step fails or the graph has no
// picture ready, Frame stays as it was, without subtitles.
void TSubtitleBurner::Draw(AVFrame* Frame, int64_t Us) {
  if (F->Broken || !F->Tracks.Burning() || Frame->width <= 0) return;
  // The graph fits one size and format, so a change in the middle of a file needs a new one.
  if (!F->Graph || Frame->width != F->Width || Frame->height != F->Height ||
      Frame->format != F->Format) {
    if (!F->Build(Frame)) {
      F->Broken = true;
      EngineLog(TLogLevel::llWarning, "Player: the subtitles cannot be drawn.");
      return;
    }
  }
  const int64_t Pts = Frame->pts;
  TAVFramePtr In(av_frame_clone(Frame));
  if (!In) return;
  // Us counts from the file's start, the cues in their source's own time: 5000000 with an offset
  // of 1400000 asks for 6400000.
  In->pts = Us + F->Tracks.BurnOffset();
  if (av_buffersrc_add_frame(F->Graph.Source, In.get()) < 0) return;
  av_frame_unref(F->Drawn.get());
  if (av_buffersink_get_frame(F->Graph.Sink, F->Drawn.get()) < 0) return;
  // av_frame_move_ref overwrites its target without freeing it, so the old picture is let go
  // first.
  av_frame_unref(Frame);
  av_frame_move_ref(Frame, F->Drawn.get());
  Frame->pts = Pts;
}
