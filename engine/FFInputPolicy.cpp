#include "engine/FFInputPolicy.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/FFRaii.h"

extern "C" {
#include <libavutil/avstring.h>
}

namespace {

// Demuxers that open further files or addresses named inside the input, and the extensions by
// which a user opens such a list on purpose ("" : never). Decided from FFmpeg 5.1's demuxers:
//   hls, dash      playlists of segments, local or on the network
//   concat         a list of files to play one after another
//   imf            a composition that names its asset files (no extension of its own: XML)
//   sdp, rtp, rtsp, sap
//                  network sessions: an SDP file names addresses to listen to or connect to
//   lavfi          a filter graph as input; its movie/amovie sources open any file
// Left alone: mov/mp4 (external data references are only followed with "enable_drefs", which
// ApplyInputRules keeps off) and image2 (a numbered sequence opens only names made from the
// input's own name, in its folder, through the file protocol).
struct TReferringFormat {
  const char* Name;
  const char* OwnExtensions;
};
constexpr TReferringFormat ReferringFormats[] = {
    {"hls", "m3u8,m3u"}, {"dash", "mpd"}, {"concat", "ffconcat"},
    {"imf", ""},         {"sdp", ""},     {"rtp", ""},
    {"rtsp", ""},        {"sap", ""},     {"lavfi", ""},
};

constexpr const char* SchemeChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.";

// The protocol FFmpeg would take Url for, as its URL parser reads it ("" : none, a plain path).
std::string ProtocolOf(const char* Url) {
  const size_t Len = strspn(Url, SchemeChars);
  if (strncmp(Url, "subfile,", 8) == 0) return "subfile";
  if (Url[Len] != ':') return "";
  return std::string(Url, Len);
}

bool IsLocalFileUrl(const char* Url) {
  const std::string P = ProtocolOf(Url);
  return P.empty() || P == "file";
}

// The input's name as a URL of the file protocol: a name that reads as another protocol
// ("http:clip.mp4" in the working folder) is the local file of that name.
std::string FileUrl(const std::string& FileName) {
  return ProtocolOf(FileName.c_str()).empty() ? FileName : "file:" + FileName;
}

std::string LowerExtension(const std::string& FileName) {
  const size_t Dot = FileName.find_last_of('.');
  const size_t Slash = FileName.find_last_of('/');
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return "";
  std::string Ext = FileName.substr(Dot + 1);
  std::transform(Ext.begin(), Ext.end(), Ext.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return Ext;
}

// FFmpeg's demuxer names may list aliases ("mov,mp4,m4a,..."): one of them matches.
bool NameListHas(const char* Names, const char* Wanted) { return av_match_name(Wanted, Names) > 0; }

// What the refusing opener saw on this thread during the current open: an address that was not
// a local file. Nested opens happen on the thread that opens the input. The thread's own state
// is trivially destructible (no string): glibc ends the whole program when it cannot note a
// thread-local destructor for want of memory.
thread_local bool GRefusedUrl = false;

// A playlist that names itself (or two that name each other) makes FFmpeg's HLS reader read it
// again and again while it opens the input, growing without end. While an input is being opened
// on this thread, every further file it opens is counted and its own file is refused.
struct TOpenWatch {
  bool Active = false;
  const std::string* OwnFile = nullptr;  // the input's real path, held by the opening call
  bool OwnOpened = false;  // the input's own first open is not one of the files it names
  int Opens = 0;
  int Refusal = 0;  // the first AVERROR_PLAYLIST_* met
};
thread_local TOpenWatch GOpenWatch;

// Far above what a real master playlist opens (its variants and renditions, a first segment of
// each) before the input is open.
constexpr int MaxOpensWhileOpening = 64;

std::string RealPath(const char* Url) {
  if (strncmp(Url, "file:", 5) == 0) Url += 5;
  char Buffer[PATH_MAX];
  return realpath(Url, Buffer) ? std::string(Buffer) : std::string(Url);
}

int WatchNestedOpen(const char* Url) {
  TOpenWatch& W = GOpenWatch;
  if (!W.Active) return 0;
  const std::string Path = RealPath(Url);
  if (!W.OwnOpened && Path == *W.OwnFile) {
    W.OwnOpened = true;
    return 0;
  }
  int Refusal = 0;
  if (++W.Opens > MaxOpensWhileOpening)
    Refusal = AVERROR_PLAYLIST_DEEP;
  else if (Path == *W.OwnFile)
    Refusal = AVERROR_PLAYLIST_LOOP;
  if (Refusal != 0 && W.Refusal == 0) W.Refusal = Refusal;
  return Refusal;
}

using TIoOpen = int (*)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**);

TIoOpen DefaultIoOpen() {
  static const TIoOpen Default = [] {
    AVFormatContext* C = avformat_alloc_context();
    const TIoOpen D = C ? C->io_open : nullptr;
    avformat_free_context(C);
    return D;
  }();
  return Default;
}

// Every file an input's demuxer opens goes through here: anything but a local file is refused,
// with a line in the log that names it (the protocol whitelist would refuse it too, but quietly
// as "invalid data" for most demuxers).
int RefuseForeignOpen(AVFormatContext* S, AVIOContext** Pb, const char* Url, int Flags,
                      AVDictionary** Options) {
  if (!IsLocalFileUrl(Url)) {
    GRefusedUrl = true;
    av_log(S, AV_LOG_ERROR, "Refused to open '%s': an input may only read local files\n", Url);
    return AVERROR(EPERM);
  }
  if (const int Refusal = WatchNestedOpen(Url)) {
    av_log(S, AV_LOG_ERROR, "Refused to open '%s': %s\n", Url, InputErrorText(Refusal).c_str());
    return Refusal;
  }
  const TIoOpen Default = DefaultIoOpen();
  return Default ? Default(S, Pb, Url, Flags, Options) : AVERROR(ENOSYS);
}

const TReferringFormat* ReferringFormat(const AVInputFormat* Format) {
  if (!Format) return nullptr;
  for (const TReferringFormat& R : ReferringFormats)
    if (NameListHas(Format->name, R.Name)) return &R;
  return nullptr;
}

int CheckRegularFile(const std::string& FileName) {
  struct stat St;
  if (stat(FileName.c_str(), &St) != 0) return AVERROR(errno);
  if (!S_ISREG(St.st_mode))
    return S_ISDIR(St.st_mode) ? AVERROR(EISDIR) : AVERROR_INPUT_NOT_REGULAR;
  return St.st_size == 0 ? AVERROR_INPUT_EMPTY : 0;
}

// The demuxer FFmpeg would pick for Url, found without letting it read anything further.
int DetectFormat(AVFormatContext* Context, const std::string& Url, const AVInputFormat** Format) {
  TAVDict Opts;
  Opts.Set("protocol_whitelist", "file");
  AVIOContext* Pb = nullptr;
  int Ret =
      avio_open2(&Pb, Url.c_str(), AVIO_FLAG_READ, &Context->interrupt_callback, Opts.Address());
  if (Ret < 0) return Ret;
  Ret = av_probe_input_buffer2(Pb, Format, Url.c_str(), Context, 0, Context->format_probesize);
  avio_closep(&Pb);
  return Ret < 0 ? Ret : 0;
}

int Refuse(AVFormatContext** Context, int Code) {
  avformat_free_context(*Context);
  *Context = nullptr;
  return Code;
}

}  // namespace

std::string InputErrorText(int Code) {
  if (Code == AVERROR_INPUT_EMPTY) return "the file is empty";
  if (Code == AVERROR_INPUT_NOT_REGULAR) return "not a regular file (a device, pipe or socket)";
  if (Code == AVERROR_INPUT_REFERS) return "this file refers to other files, which is not allowed";
  if (Code == AVERROR_INPUT_NOT_LOCAL)
    return "this file refers to an address or a file that may not be read, which is not allowed";
  if (Code == AVERROR_PLAYLIST_LOOP) return "the playlist names itself";
  if (Code == AVERROR_PLAYLIST_DEEP) return "the playlist names too many further lists";
  return AVErrorText(Code);
}

int InputFormatRefusal(const AVInputFormat* Format, const std::string& FileName) {
  const TReferringFormat* R = ReferringFormat(Format);
  if (!R) return 0;
  const std::string Ext = LowerExtension(FileName);
  const bool OwnExtension = !Ext.empty() && NameListHas(R->OwnExtensions, Ext.c_str());
  return OwnExtension ? 0 : AVERROR_INPUT_REFERS;
}

void ApplyInputRules(AVFormatContext* Context, const AVInputFormat* Format,
                     AVDictionary** Options) {
  av_dict_set(Options, "protocol_whitelist", "file", 0);
  Context->io_open = RefuseForeignOpen;
  if (!Format) return;
  // A playlist taken on purpose still keeps the demuxer's own guards.
  if (NameListHas(Format->name, "concat")) av_dict_set(Options, "safe", "1", 0);
  if (NameListHas(Format->name, "hls")) av_dict_set(Options, "allowed_extensions", nullptr, 0);
  if (NameListHas(Format->name, "mov")) av_dict_set(Options, "enable_drefs", "0", 0);
  // A named file is that file: "img%d.png" is not the pattern of a picture sequence.
  if (strcmp(Format->name, "image2") == 0) av_dict_set(Options, "pattern_type", "none", 0);
}

int OpenInputSafely(AVFormatContext** Context, const std::string& FileName,
                    const AVInputFormat* Forced, AVDictionary** Options) {
  if (!*Context && !(*Context = avformat_alloc_context())) return AVERROR(ENOMEM);
  int Ret = CheckRegularFile(FileName);
  if (Ret < 0) return Refuse(Context, Ret);
  const std::string Url = FileUrl(FileName);
  const AVInputFormat* Format = Forced;
  if (!Format && (Ret = DetectFormat(*Context, Url, &Format)) < 0) return Refuse(Context, Ret);
  if ((Ret = InputFormatRefusal(Format, FileName)) < 0) {
    // For the operation log, which shows FFmpeg's errors: the file with the same words.
    av_log(nullptr, AV_LOG_ERROR, "%s: %s (%s)\n", FileName.c_str(), InputErrorText(Ret).c_str(),
           Format->name);
    return Refuse(Context, Ret);
  }
  TAVDict Local;
  AVDictionary** Opts = Options ? Options : Local.Address();
  ApplyInputRules(*Context, Format, Opts);
  GRefusedUrl = false;
  const std::string OwnFile = RealPath(FileName.c_str());
  GOpenWatch = TOpenWatch{true, &OwnFile};
  Ret = avformat_open_input(Context, Url.c_str(), Format, Opts);
  const int PlaylistRefusal = GOpenWatch.Refusal;
  GOpenWatch = TOpenWatch{};
  const bool Foreign = GRefusedUrl;
  GRefusedUrl = false;
  if (PlaylistRefusal != 0) {
    if (Ret >= 0) avformat_close_input(Context);
    return Refuse(Context, PlaylistRefusal);
  }
  // A concat list's "unsafe file name" (an absolute path, an address) comes back as EPERM.
  if (Ret < 0 && (Foreign || (Ret == AVERROR(EPERM) && ReferringFormat(Format))))
    return AVERROR_INPUT_NOT_LOCAL;
  return Ret;
}
