#pragma once
// Which files count as media: one table of the extensions the program accepts, with their kind
// and the MIME types the desktop knows them by. The open dialog's filter, the folder search of
// the window and of mevrano-cli, and the desktop entry's MimeType are all made from it.

#include <optional>
#include <string>
#include <vector>

enum class TMediaKind { Video, Audio, Picture };

struct TMediaExtension {
  const char* Extension;  // upper case, without the dot
  TMediaKind Kind;
  // The shared-mime-info types of the extension, ';'-separated; empty when the desktop has none.
  const char* MimeTypes;
};

// Every accepted extension, videos first, then sounds, then pictures.
const std::vector<TMediaExtension>& MediaExtensions();
// The kind of a file by its extension (any case); nothing for one the table does not hold.
std::optional<TMediaKind> MediaKindOf(const std::string& FileName);

// The open dialog's filter text, "Description|*.A;*.B;|...|All Files|*.*": all media, then
// video, audio and picture files on their own, then every file.
const std::string& OpenDialogFilter();
// The MIME types the desktop entry claims: those of the videos and sounds, each once. Pictures
// are accepted when added, but the converter must not become the desktop's picture viewer.
std::vector<std::string> DesktopMimeTypes();
// The media files below Folder (sub-folders included), as the folder command collects them.
std::vector<std::string> MediaFilesBelow(const std::string& Folder);
