/*
 * Opens a media file, or the bytes behind an AVIOContext, through FFmpeg, describes its streams as
 * text or as values, and decodes its pictures one at a time. LoadFile puts the context into the
 * shared TImpl only after the open, the stream scan and the check for media have succeeded; the
 * queries then read that context. DecodeFrame feeds packets from the same context to a decoder
 * opened on first use, and CopyFrameToBitmap converts the frame it left to RGB. These three return
 * false on failure and leave the reason for LastErrorText.
 */
#include "engine/FFDecoder.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "engine/FFColour.h"
#include "engine/FFInputPolicy.h"
#include "engine/FFOrientation.h"
#include "engine/FFOutputPlan.h"
#include "engine/FFRaii.h"
#include "engine/FFStreams.h"
#include "engine/MediaLibraries.h"
#include "engine/StringFormat.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace {
std::string SizeText(int64_t Bytes) {
  if (Bytes < 1024) return Fmt("%d Byte", static_cast<int>(Bytes));
  if (Bytes < 1024 * 1024) return Fmt("%.2f KB", Bytes / 1024.0);
  if (Bytes < 1024LL * 1024 * 1024) return Fmt("%.2f MB", Bytes / (1024.0 * 1024));
  return Fmt("%.2f GB", Bytes / (1024.0 * 1024 * 1024));
}

// Works in whole centiseconds, cut off rather than rounded: 3723456789 microseconds leave 45
// centiseconds and 3723 seconds, which give 62 minutes and 3 seconds, so "01:02:03.45". Hours are
// not wrapped into days.
std::string DurationText(int64_t Us) {
  const int64_t Cs = (Us % AV_TIME_BASE) / (AV_TIME_BASE / 100);
  int64_t Secs = Us / AV_TIME_BASE;
  const int64_t Mins = Secs / 60;
  Secs %= 60;
  return Fmt("%02" PRId64 ":%02" PRId64 ":%02" PRId64 ".%02" PRId64, Mins / 60, Mins % 60, Secs,
             Cs);
}

// Returns -1 when the file cannot be examined; FileInfoText shows that as zero bytes, while
// GetFileStreamInfo passes it on.
int64_t FileSizeOf(const std::string& Path) {
  struct stat St;
  if (stat(Path.c_str(), &St) != 0) return -1;
  return St.st_size;
}

// The picture as it is shown: its upright size, how the stored one is turned, and whether it is
// interlaced.
std::string UprightPictureText(const AVStream* St) {
  const TOrientation O = StreamOrientation(St);
  int W = St->codecpar->width, H = St->codecpar->height;
  UprightSize(O, W, H);
  std::string Text = Fmt("%dx%d", W, H);
  if (!O.Upright())
    Text += Fmt(", stored %dx%d %s", St->codecpar->width, St->codecpar->height,
                OrientationText(O).c_str());
  if (IsInterlaced(St->codecpar->field_order)) Text += ", interlaced";
  return Text;
}

// FFmpeg's stream description, with codec, pixel format and frame size first for video: readers
// take the frame size as the third field after "Video: ", and FFmpeg's own text puts profile and
// tag texts before it.
std::string StreamDescription(const AVStream* St) {
  // avcodec_string describes a codec context, not stream parameters, so a temporary one is filled
  // from them; no decoder is opened for it.
  TAVCodecContextPtr Ctx(avcodec_alloc_context3(nullptr));
  if (!Ctx || avcodec_parameters_to_context(Ctx.get(), St->codecpar) < 0) return "Unknown";
  char Buf[512];
  avcodec_string(Buf, sizeof(Buf), Ctx.get(), 0);
  std::string Text = Buf;
  if (St->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) return Text;
  const char* Codec = avcodec_get_name(St->codecpar->codec_id);
  const char* PixFmt = av_get_pix_fmt_name(static_cast<AVPixelFormat>(St->codecpar->format));
  std::string Rest = Text;
  // FFmpeg's text starts with the same words as the line built below, so they are cut off here.
  // From "Video: h264 (High), yuv420p" the rest is "(High), yuv420p", which is appended after the
  // fixed fields.
  const std::string Lead = std::string("Video: ") + Codec;
  if (Rest.compare(0, Lead.size(), Lead) == 0) Rest = Rest.substr(Lead.size());
  while (!Rest.empty() && (Rest[0] == ',' || Rest[0] == ' ')) Rest.erase(0, 1);
  std::string Out =
      Fmt("Video: %s, %s, %s", Codec, PixFmt ? PixFmt : "none", UprightPictureText(St).c_str());
  if (!Rest.empty()) Out += ", " + Rest;
  // The average rate is preferred; r_frame_rate steps in where the container gave too little to
  // average.
  const AVRational Fr = St->avg_frame_rate.num > 0 ? St->avg_frame_rate : St->r_frame_rate;
  if (Fr.num > 0 && Fr.den > 0) Out += Fmt(", %.2f fps", av_q2d(Fr));
  return Out;
}

// Bytes from Reader opened under the rules OpenInputSafely keeps for files: the demuxer is
// detected from the bytes and refused when it reads other files (unless FileName has its own
// extension), and whatever it opens further must be a local file.
int OpenReaderSafely(AVFormatContext** Context, AVIOContext* Reader, const std::string& FileName,
                     const AVInputFormat* Forced) {
  // Refused before a context exists, so Context is left as the caller set it. A reader that cannot
  // tell its size returns a negative value and passes.
  if (avio_size(Reader) == 0) return AVERROR_INPUT_EMPTY;
  // The custom I/O flag set below keeps Reader the caller's: closing the context does not close
  // it, so it must outlive the loaded file.
  if (!(*Context = avformat_alloc_context())) return AVERROR(ENOMEM);
  (*Context)->pb = Reader;
  (*Context)->flags |= AVFMT_FLAG_CUSTOM_IO;
  const AVInputFormat* Format = Forced;
  int Ret = 0;
  if (!Format)
    Ret = av_probe_input_buffer2(Reader, &Format, FileName.c_str(), *Context, 0,
                                 (*Context)->format_probesize);
  // A forced format goes through the same refusal as a detected one, before any demuxer code reads
  // the input.
  if (Ret >= 0) Ret = InputFormatRefusal(Format, FileName);
  // The context must be freed here because avformat_open_input has not seen it yet. When that call
  // fails later, it frees the context and nulls the pointer itself.
  if (Ret < 0) {
    avformat_free_context(*Context);
    *Context = nullptr;
    return Ret;
  }
  TAVDict Options;
  // The rules have to be in place before the open, since a demuxer may open further files while it
  // reads its header.
  ApplyInputRules(*Context, Format, Options.Address());
  Ret = avformat_open_input(Context, FileName.c_str(), Format, Options.Address());
  // As for files: a refused further open, or a concat list's unsafe name, comes back as EPERM.
  return Ret == AVERROR(EPERM) ? AVERROR_INPUT_NOT_LOCAL : Ret;
}

void AppendMetadata(std::string& Out, const AVDictionary* Meta, const char* Indent) {
  // Handing the last entry back in moves the lookup on to the next one; null ends the loop.
  const AVDictionaryEntry* E = nullptr;
  while ((E = av_dict_get(Meta, "", E, AV_DICT_IGNORE_SUFFIX)))
    Out += Fmt("%s%s: %s\r\n", Indent, E->key, E->value);
}
}  // namespace

struct TFFDecoder::TImpl {
  std::string FileName;
  std::string LastError;
  TAVInputContextPtr Input;
  TAVCodecContextPtr Video;  // decoder of VideoIndex, opened on first use
  int VideoIndex = -1;
  TAVFramePtr Frame = MakeFrame();
  TAVPacketPtr Packet = MakePacket();
  // Set once DecodeFrame has delivered a picture; cleared when the file closes or another stream's
  // decoder is opened. CopyFrameToBitmap and CurrentFrame depend on it.
  bool HaveFrame = false;
  // Set once reading has failed and the decoder was told that no more packets come, so that
  // DecodeFrame ends as soon as the decoder has nothing left.
  bool Draining = false;
  TSwsContextPtr Sws;
  TUprightTurner Upright;  // the pictures are handed out as they are shown

  // Keeps the open decoder while the stream stays the same, so successive DecodeFrame calls go on
  // through the file with its reference pictures intact. Another stream gets a fresh decoder, and
  // the picture and draining flags of the old one no longer apply.
  bool OpenVideoDecoder(int Index) {
    if (Video && VideoIndex == Index) return true;
    Video.reset();
    HaveFrame = false;
    Draining = false;
    const AVStream* St = Input->streams[Index];
    // One picture at a time: frame threads would hold pictures back.
    const int Ret = OpenStreamDecoder(St, 1, Video);
    if (Ret == AVERROR_DECODER_NOT_FOUND) {
      LastError = Fmt("No decoder for codec %s.", avcodec_get_name(St->codecpar->codec_id));
      return false;
    }
    if (Ret < 0) {
      LastError = "Could not open the video decoder: " + AVErrorText(Ret);
      return false;
    }
    VideoIndex = Index;
    Upright.SetOrientation(StreamOrientation(St));
    return true;
  }
};

TFFDecoder::TFFDecoder() : F(std::make_unique<TImpl>()) {}
TFFDecoder::~TFFDecoder() = default;

// Closes the previous file first, so a failed load leaves nothing loaded. FileName is stored
// before the checks, so ProbeFileName also names a file that could not be opened.
bool TFFDecoder::LoadFile(const std::string& FileName, const std::string& ForcedFormat,
                          AVIOContext* Reader) {
  CloseFile();
  F->FileName = FileName;
  if (!LibrariesLoaded()) {
    F->LastError = "libav not loaded.";
    return false;
  }
  const AVInputFormat* Forced = nullptr;
  if (!ForcedFormat.empty()) {
    Forced = av_find_input_format(ForcedFormat.c_str());
    if (!Forced) {
      F->LastError = Fmt("Unknown input format: '%s'", ForcedFormat.c_str());
      return false;
    }
  }
  AVFormatContext* Raw = nullptr;
  int Ret = Reader ? OpenReaderSafely(&Raw, Reader, FileName, Forced)
                   : OpenInputSafely(&Raw, FileName, Forced, nullptr);
  if (Ret < 0) {
    F->LastError = Fmt("%s: %s", FileName.c_str(), InputErrorText(Ret).c_str());
    return false;
  }
  // A local pointer holds the context until all checks have passed, so an early return releases it
  // and FileLoaded stays false.
  TAVInputContextPtr Input(Raw);
  Ret = avformat_find_stream_info(Input.get(), nullptr);
  if (Ret < 0) {
    F->LastError = Fmt("%s: could not find stream information: %s", FileName.c_str(),
                       AVErrorText(Ret).c_str());
    return false;
  }
  // Cover art counts as video here, so a file holding nothing but an attached picture still loads.
  // Streams with no known codec do not count.
  bool HasMedia = false;
  for (unsigned I = 0; I < Input->nb_streams; ++I) {
    const AVCodecParameters* P = Input->streams[I]->codecpar;
    if ((P->codec_type == AVMEDIA_TYPE_VIDEO || P->codec_type == AVMEDIA_TYPE_AUDIO) &&
        P->codec_id != AV_CODEC_ID_NONE)
      HasMedia = true;
  }
  if (!HasMedia) {
    F->LastError = Fmt("%s: no audio or video stream found.", FileName.c_str());
    return false;
  }
  F->Input = std::move(Input);
  F->LastError.clear();
  return true;
}

// FileName, LastError and the cached scaler survive the close; only what belongs to the open file
// goes.
void TFFDecoder::CloseFile() {
  F->Video.reset();
  F->VideoIndex = -1;
  F->Input.reset();
  F->HaveFrame = false;
  F->Draining = false;
  // Drops the picture's buffers but keeps the frame itself for the next file.
  av_frame_unref(F->Frame.get());
}

bool TFFDecoder::FileLoaded() const { return F->Input != nullptr; }

std::string TFFDecoder::ProbeFileName() const { return F->FileName; }

std::string TFFDecoder::FileInfoText() const {
  if (!F->Input) return "file not loaded.";
  const AVFormatContext* Ic = F->Input.get();
  std::string Out;
  Out += "File Name: " + F->FileName + "\r\n";
  Out += std::string("Format Name: ") + Ic->iformat->name + "\r\n";
  Out += std::string("Format Long Name: ") +
         (Ic->iformat->long_name ? Ic->iformat->long_name : "") + "\r\n";
  // Some demuxers work without an AVIOContext; for those the size comes from the path.
  const int64_t Size = Ic->pb ? avio_size(Ic->pb) : FileSizeOf(F->FileName);
  Out += "File Size: " + SizeText(Size < 0 ? 0 : Size) + "\r\n";
  Out += "Duration: " +
         (Ic->duration != AV_NOPTS_VALUE ? DurationText(Ic->duration) : std::string("N/A")) +
         "\r\n";
  if (Ic->start_time != AV_NOPTS_VALUE) {
    const int64_t St = Ic->start_time;
    // The sign is printed apart because whole-second division would lose it: -500000 gives
    // "-0.500000". The fraction is padded to six digits, so 1040000 gives "1.040000".
    Out +=
        Fmt("StartTime: %s%d.%.6d\r\n", St < 0 ? "-" : "",
            static_cast<int>(llabs(St) / AV_TIME_BASE), static_cast<int>(llabs(St) % AV_TIME_BASE));
  }
  if (Ic->bit_rate > 0)
    Out += Fmt("Bit Rate: %d kb/s\r\n", static_cast<int>(Ic->bit_rate / 1000));
  else
    Out += "Bit Rate: N/A\r\n";
  if (const AVDictionaryEntry* E = av_dict_get(Ic->metadata, "creation_time", nullptr, 0))
    Out += std::string("Time Stamp: ") + E->value + "\r\n";
  if (av_dict_count(Ic->metadata) > 0) {
    Out += "Metadata:\r\n";
    AppendMetadata(Out, Ic->metadata, "  ");
  }
  for (unsigned I = 0; I < Ic->nb_programs; ++I) {
    const AVProgram* P = Ic->programs[I];
    const AVDictionaryEntry* Name = av_dict_get(P->metadata, "name", nullptr, 0);
    Out += Fmt("Program %d %s\r\n", P->id, Name ? Name->value : "");
  }
  for (unsigned I = 0; I < Ic->nb_streams; ++I) {
    const AVStream* St = Ic->streams[I];
    std::string Line = Fmt("Stream #%u", I);
    // Only formats whose stream ids mean something, such as MPEG-TS with its PIDs, have this flag.
    if (Ic->iformat->flags & AVFMT_SHOW_IDS) Line += Fmt("[0x%x]", St->id);
    if (const AVDictionaryEntry* Lang = av_dict_get(St->metadata, "language", nullptr, 0))
      Line += Fmt("(%s)", Lang->value);
    Line += Fmt(", %d/%d", St->time_base.num, St->time_base.den);
    Line += ": " + StreamDescription(St);
    Out += Line + "\r\n";
  }
  return Out;
}

// Without a file the default values come back. Duration, StartTime and BitRate are set to -1 where
// the container does not give them.
TFileStreamInfo TFFDecoder::GetFileStreamInfo() const {
  TFileStreamInfo Info;
  if (!F->Input) return Info;
  const AVFormatContext* Ic = F->Input.get();
  Info.Duration = Ic->duration != AV_NOPTS_VALUE && Ic->duration >= 0 ? Ic->duration : -1;
  Info.StartTime = Ic->start_time != AV_NOPTS_VALUE ? Ic->start_time : -1;
  Info.BitRate = Ic->bit_rate > 0 ? Ic->bit_rate : -1;
  Info.FileSize = Ic->pb ? avio_size(Ic->pb) : FileSizeOf(F->FileName);
  Info.FormatName = Ic->iformat->name;
  // Only appends: the container's tags come first, then those of the first audio stream, and a key
  // present in both appears twice.
  auto AddTags = [&Info](const AVDictionary* Meta) {
    const AVDictionaryEntry* E = nullptr;
    while ((E = av_dict_get(Meta, "", E, AV_DICT_IGNORE_SUFFIX)))
      Info.Tags.emplace_back(E->key, E->value);
  };
  AddTags(Ic->metadata);
  for (unsigned I = 0; I < Ic->nb_streams; ++I) {
    const AVStream* St = Ic->streams[I];
    const AVCodecParameters* P = St->codecpar;
    // Attached pictures are left out, so a song with cover art reports no video streams although
    // DecodeFrame can still decode the cover.
    if (P->codec_type == AVMEDIA_TYPE_VIDEO && !(St->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
      // Later video streams are only counted; the size and frame rate are the first one's.
      if (Info.VideoStreamCount++ == 0) {
        Info.FrameWidth = P->width;
        Info.FrameHeight = P->height;
        // Swaps the sides for a picture stored on its side: 1920x1080 is then reported as
        // 1080x1920.
        UprightSize(StreamOrientation(St), Info.FrameWidth, Info.FrameHeight);
        const AVRational Fr = St->avg_frame_rate.num > 0 ? St->avg_frame_rate : St->r_frame_rate;
        Info.FrameRate = Fr.den > 0 ? av_q2d(Fr) : 0;
      }
    } else if (P->codec_type == AVMEDIA_TYPE_AUDIO) {
      if (Info.AudioStreamCount++ == 0) {
        AddTags(St->metadata);
        Info.SampleRate = P->sample_rate;
        Info.Channels = P->ch_layout.nb_channels;
      }
    }
  }
  return Info;
}

int TFFDecoder::VideoStreamCount() const { return GetFileStreamInfo().VideoStreamCount; }

// Takes what the open context tells, measures a missing bit rate from the file, then fills what
// remains. The measurement gets the file's name, not this context, so the place DecodeFrame has
// reached does not move. Nothing is cached: each call repeats the work.
TStreamFacts TFFDecoder::GetStreamFacts() const {
  if (!F->Input) return {};
  const AVFormatContext* Ic = F->Input.get();
  const int VideoIndex = ChooseStream(Ic, AVMEDIA_TYPE_VIDEO);
  const int AudioIndex = ChooseStream(Ic, AVMEDIA_TYPE_AUDIO);
  TStreamFacts Facts = ReadStreamFacts(Ic, VideoIndex, AudioIndex);
  // Bytes read from memory (the fuzz targets) have no file to read again.
  const bool Missing =
      (Facts.HasVideo && Facts.Video.BitRate < 0) || (Facts.HasAudio && Facts.Audio.BitRate < 0);
  if (Missing && !(Ic->flags & AVFMT_FLAG_CUSTOM_IO))
    MeasureBitRates(F->FileName, VideoIndex, AudioIndex, Facts);
  FillRatesFromFile(Ic, Facts);
  return Facts;
}

std::vector<TSoundTrack> TFFDecoder::GetSoundTracks() const {
  return ReadSoundTracks(F->Input.get());
}

// Delivers the next picture from where the last call stopped; nothing here seeks back. A negative
// StreamIndex lets ChooseStream pick the stream.
bool TFFDecoder::DecodeFrame(int StreamIndex) {
  if (!F->Input) {
    F->LastError = "file not loaded.";
    return false;
  }
  AVFormatContext* Ic = F->Input.get();
  int Index = StreamIndex;
  if (Index < 0) {
    // A sound file's cover art makes its thumbnail.
    Index = ChooseStream(Ic, AVMEDIA_TYPE_VIDEO, {.CoverArt = true});
    if (Index < 0) {
      F->LastError = "no video stream.";
      return false;
    }
  }
  if (Index >= static_cast<int>(Ic->nb_streams) ||
      Ic->streams[Index]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) {
    F->LastError = Fmt("stream %d is not a video stream.", Index);
    return false;
  }
  if (!F->OpenVideoDecoder(Index)) return false;
  AVCodecContext* Dec = F->Video.get();
  // Every turn either takes a picture, feeds one packet or ends, so a broken file cannot loop.
  for (;;) {
    // One packet can yield several pictures, so the decoder is emptied before it is fed again;
    // this also keeps avcodec_send_packet from meeting a full decoder.
    int Ret = avcodec_receive_frame(Dec, F->Frame.get());
    if (Ret == 0) {
      F->Upright.Turn(F->Frame.get());
      F->HaveFrame = true;
      return true;
    }
    // While draining, any result but a picture ends the search, as there is no more input to give.
    if (Ret == AVERROR_EOF || F->Draining) {
      F->LastError = "no more pictures.";
      return false;
    }
    Ret = av_read_frame(Ic, F->Packet.get());
    if (Ret < 0) {
      // A read error is treated like the end of the file. The null packet makes the decoder
      // release pictures it held back for reordering, which the next turns collect.
      F->Draining = true;
      avcodec_send_packet(Dec, nullptr);
      continue;
    }
    if (F->Packet->stream_index == Index) {
      Ret = avcodec_send_packet(Dec, F->Packet.get());
      // A damaged packet is skipped; the decoder goes on with the next one.
      (void)Ret;
    }
    // Each packet read must be released, including those of other streams, which are skipped.
    av_packet_unref(F->Packet.get());
  }
}

bool TFFDecoder::CopyFrameToBitmap(TBitmap24& Bitmap) {
  if (!F->HaveFrame) {
    F->LastError = "no picture decoded.";
    return false;
  }
  const AVFrame* Fr = F->Frame.get();
  if (Fr->width <= 0 || Fr->height <= 0) {
    F->LastError = "the picture has no size.";
    return false;
  }
  // sws_getCachedContext returns the old scaler if size and format still match, else frees it and
  // makes a new one. Ownership is therefore released to it first; otherwise the old scaler could
  // be freed twice.
  F->Sws.reset(sws_getCachedContext(F->Sws.release(), Fr->width, Fr->height,
                                    static_cast<AVPixelFormat>(Fr->format), Fr->width, Fr->height,
                                    AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr));
  if (!F->Sws) {
    F->LastError = "cannot convert the picture's pixel format.";
    return false;
  }
  // Repeated for each picture, since a reused scaler keeps the matrix and range of the one before.
  MatchScalerToPicture(F->Sws.get(), Fr);
  // Must come before Dst takes the data pointer, because growing the vector can move its bytes.
  Bitmap.SetSize(Fr->width, Fr->height);
  // RGB24 is packed, so only the first plane is used. Rows are padded to four bytes: a picture 5
  // pixels wide has 15 bytes of colour in a stride of 16.
  uint8_t* Dst[4] = {Bitmap.Pixels.data(), nullptr, nullptr, nullptr};
  int DstStride[4] = {Bitmap.Stride, 0, 0, 0};
  sws_scale(F->Sws.get(), Fr->data, Fr->linesize, 0, Fr->height, Dst, DstStride);
  return true;
}

std::string TFFDecoder::LastErrorText() const { return F->LastError; }

// The context stays owned by the decoder, and the pointer ends with CloseFile or the next
// LoadFile. Reading packets through it would move DecodeFrame's position too.
AVFormatContext* TFFDecoder::FormatContext() const { return F->Input.get(); }

// Points to the one frame that is reused, so the next DecodeFrame or CloseFile replaces its
// contents; a caller that needs the picture longer must take its own reference.
const AVFrame* TFFDecoder::CurrentFrame() const { return F->HaveFrame ? F->Frame.get() : nullptr; }
