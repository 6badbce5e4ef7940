#pragma once
// How the engine opens a media input that came from the user: the prober, the player and the
// converter all open their inputs through OpenInputSafely and nothing else. A file may have been
// made by anyone, so what it can make FFmpeg do is bounded here:
//
// - Only the "file" protocol (protocol_whitelist "file"): the input and anything it names are
//   local files; no network address, pipe, device or other protocol. A name that would read as
//   a protocol ("a:b.mp4") is opened as the local file of that name.
// - The input must be a regular file: a device or a pipe could be read forever, and an empty
//   file is refused with one text ("the file is empty") for every caller.
// - Demuxers that read further files or addresses named inside the input are refused (see
//   ReferringFormats in FFInputPolicy.cpp for the list and why): HLS and DASH playlists, concat
//   lists, IMF compositions, SDP/RTP/RTSP/SAP sessions, libavfilter graphs. A playlist the user
//   opened by its own extension (.m3u8, .mpd, .ffconcat) is taken, since the user asked for it;
//   what it names is still local files only, and concat keeps its "safe" mode.
// - Any further open that is not a local file is refused with a log line naming it.
//
// Callers that open memory instead of a file (fuzz targets reading through an AVIOContext of
// their own) apply the same rules with the pieces, in OpenInputSafely's order: detect the demuxer
// (av_probe_input_buffer2), stop when InputFormatRefusal refuses it, ApplyInputRules, then
// avformat_open_input with that demuxer and the options.

#include <string>

extern "C" {
#include <libavutil/error.h>
}

struct AVDictionary;
struct AVFormatContext;
struct AVInputFormat;

// Error codes beside FFmpeg's own; InputErrorText gives their texts.
constexpr int AVERROR_INPUT_EMPTY = FFERRTAG('M', 'E', 'm', 'p');        // zero bytes
constexpr int AVERROR_INPUT_NOT_REGULAR = FFERRTAG('M', 'E', 'r', 'g');  // device, pipe, socket
constexpr int AVERROR_INPUT_REFERS = FFERRTAG('M', 'E', 'r', 'f');       // reads other files
constexpr int AVERROR_INPUT_NOT_LOCAL = FFERRTAG('M', 'E', 'l', 'c');    // names no local file
constexpr int AVERROR_PLAYLIST_LOOP = FFERRTAG('M', 'E', 'l', 'p');      // names itself
constexpr int AVERROR_PLAYLIST_DEEP = FFERRTAG('M', 'E', 'd', 'p');      // too many lists

// What avformat_open_input does, under the rules above: *Context may hold a context the caller
// allocated (with its interrupt callback) and is freed on failure; Forced as avformat_open_input's
// fmt (checked like a detected one); Options may be null. Returns 0 or a negative error code.
int OpenInputSafely(AVFormatContext** Context, const std::string& FileName,
                    const AVInputFormat* Forced, AVDictionary** Options);

// The text of an error code OpenInputSafely returned (FFmpeg's for FFmpeg's codes).
std::string InputErrorText(int Code);

// 0 when the demuxer may read FileName, else AVERROR_INPUT_REFERS.
int InputFormatRefusal(const AVInputFormat* Format, const std::string& FileName);

// The protocol whitelist and the refusing opener on Context, and options that keep a playlist
// demuxer to local files. Call before avformat_open_input; Options must not be null.
void ApplyInputRules(AVFormatContext* Context, const AVInputFormat* Format, AVDictionary** Options);
