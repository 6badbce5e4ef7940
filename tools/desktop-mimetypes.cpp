// Prints the MIME types the desktop entry claims, as its MimeType value ("a/b;c/d;"). Run by the
// build, so that the entry follows the program's own list of media kinds.

#include <cstdio>

#include "conversion/MediaFiles.h"

int main() {
  for (const std::string& Type : DesktopMimeTypes()) std::printf("%s;", Type.c_str());
  std::printf("\n");
  return 0;
}
