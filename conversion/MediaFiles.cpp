/*
 * Keeps one table of media extensions and derives the rest from it: the open dialog's filter, the
 * MIME types for the desktop, the kind of a file name and the patterns for a folder search. An
 * extension added to the table therefore reaches all of them.
 */
#include "conversion/MediaFiles.h"

#include <algorithm>
#include <cctype>

#include "catalogue/UnitTools.h"

namespace {

using K = TMediaKind;

// Splits at semicolons and drops empty pieces, so an empty text gives no types. For
// "video/mp4;video/x-m4v" the first piece ends at 9 and the next starts at 10; no further
// semicolon is found, so min turns npos into the text's length and the loop ends after the second
// piece.
std::vector<std::string> SplitTypes(const std::string& Text) {
  std::vector<std::string> Types;
  size_t From = 0;
  while (From < Text.size()) {
    const size_t End = std::min(Text.find(';', From), Text.size());
    if (End > From) Types.push_back(Text.substr(From, End - From));
    From = End + 1;
  }
  return Types;
}

// Each pattern ends in a semicolon, the last one too: "*.BMP;*.GIF;" and so on. Wanted is a plain
// function pointer, so only lambdas without captures fit.
std::string Patterns(bool (*Wanted)(TMediaKind)) {
  std::string Text;
  for (const TMediaExtension& E : MediaExtensions())
    if (Wanted(E.Kind)) Text += std::string("*.") + E.Extension + ";";
  return Text;
}

}  // namespace

const std::vector<TMediaExtension>& MediaExtensions() {
  // Extensions are written in upper case without the dot, since MediaKindOf compares them with an
  // upper-cased ending. An empty MIME text means the entry adds nothing to DesktopMimeTypes.
  // Several types are separated by semicolons.
  static const std::vector<TMediaExtension> Table = {
      {"3GP", K::Video, "video/3gpp"},
      {"ASF", K::Video, "application/vnd.ms-asf"},
      {"AVI", K::Video, "video/x-msvideo"},
      {"AVM", K::Video, ""},
      {"AVS", K::Video, ""},
      {"DAT", K::Video, ""},
      {"FLV", K::Video, "video/x-flv"},
      {"MKV", K::Video, "video/x-matroska"},
      {"MOV", K::Video, "video/quicktime"},
      {"MP4", K::Video, "video/mp4"},
      {"M4V", K::Video, "video/mp4;video/x-m4v"},
      {"MPEG", K::Video, "video/mpeg"},
      {"MPG", K::Video, "video/mpeg"},
      {"NSV", K::Video, "video/x-nsv"},
      {"OGM", K::Video, "video/x-ogm+ogg"},
      {"OGV", K::Video, "video/ogg"},
      {"RM", K::Video, "application/vnd.rn-realmedia"},
      {"RMVB", K::Video, "application/vnd.rn-realmedia"},
      {"TP", K::Video, "video/mp2t"},
      {"TS", K::Video, "video/mp2t"},
      {"VOB", K::Video, "video/mpeg"},
      {"WEBM", K::Video, "video/webm"},
      {"WMV", K::Video, "video/x-ms-wmv"},
      {"MTS", K::Video, "video/mp2t"},
      {"M2TS", K::Video, "video/mp2t"},
      {"AAC", K::Audio, "audio/aac"},
      {"AC3", K::Audio, "audio/ac3"},
      {"APE", K::Audio, "audio/x-ape"},
      {"DTS", K::Audio, "audio/vnd.dts"},
      {"FLAC", K::Audio, "audio/flac"},
      {"M4A", K::Audio, "audio/mp4"},
      {"MKA", K::Audio, "audio/x-matroska"},
      {"MP2", K::Audio, "audio/mp2"},
      {"MP3", K::Audio, "audio/mpeg"},
      {"MPA", K::Audio, "audio/mpeg"},
      {"MPC", K::Audio, "audio/x-musepack"},
      {"OFR", K::Audio, ""},
      {"OGG", K::Audio, "audio/ogg;audio/x-vorbis+ogg;audio/x-flac+ogg;audio/x-speex+ogg"},
      {"OPUS", K::Audio, "audio/x-opus+ogg"},
      {"RA", K::Audio, "audio/vnd.rn-realaudio"},
      {"TTA", K::Audio, "audio/x-tta"},
      {"WAV", K::Audio, "audio/x-wav"},
      {"WMA", K::Audio, "audio/x-ms-wma"},
      {"BMP", K::Picture, "image/bmp"},
      {"GIF", K::Picture, "image/gif"},
      {"JPEG", K::Picture, "image/jpeg"},
      {"JPG", K::Picture, "image/jpeg"},
      {"PNG", K::Picture, "image/png"},
  };
  return Table;
}

const std::string& OpenDialogFilter() {
  // Names and patterns alternate between the bars, so a new group needs both parts or the pairs
  // after it shift. Built once, at the first call.
  static const std::string Filter =
      "Video/Audio/Picture Files|" + Patterns([](K) { return true; }) + "|Video Files|" +
      Patterns([](K Kind) { return Kind == K::Video; }) + "|Audio Files|" +
      Patterns([](K Kind) { return Kind == K::Audio; }) + "|Picture Files|" +
      Patterns([](K Kind) { return Kind == K::Picture; }) + "|All Files|*.*";
  return Filter;
}

std::vector<std::string> DesktopMimeTypes() {
  std::vector<std::string> Types;
  for (const TMediaExtension& E : MediaExtensions()) {
    if (E.Kind == K::Picture) continue;
    // A type shared by several extensions is listed once, at its first place: MP4 and M4V both
    // name video/mp4.
    for (const std::string& Type : SplitTypes(E.MimeTypes))
      if (std::find(Types.begin(), Types.end(), Type) == Types.end()) Types.push_back(Type);
  }
  return Types;
}

std::optional<TMediaKind> MediaKindOf(const std::string& FileName) {
  // Searching for the slash as well keeps a dot in a folder name from counting: "a.b/clip" stops
  // at the slash and has no kind, while "a.b/clip.mp4" gives MP4.
  const size_t Dot = FileName.find_last_of("./");
  if (Dot == std::string::npos || FileName[Dot] != '.') return std::nullopt;
  std::string Ext = FileName.substr(Dot + 1);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes of non-ASCII names can be.
  for (char& C : Ext) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  for (const TMediaExtension& E : MediaExtensions())
    if (Ext == E.Extension) return E.Kind;
  return std::nullopt;
}

std::vector<std::string> MediaFilesBelow(const std::string& Folder) {
  // Uses the dialog's filter, so the search needs no list of extensions of its own.
  return TPFTools().FindMediaFiles(Folder, OpenDialogFilter());
}
