#include <fstream>
#include <string>

#include "engine/FFSubtitles.h"
#include "fuzz/FuzzTargets.h"

int FuzzSubtitleFile(const std::uint8_t* Data, std::size_t Size) {
  const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
  std::string Utf8, Why;
  if (SubtitleTextToUtf8(Bytes, Utf8, Why)) {
    FuzzCheck(Utf8.find('\0') == std::string::npos, "the text holds a NUL");
    // UTF-8 comes back as it is (but for a mark that now leads it).
    std::string Again;
    FuzzCheck(SubtitleTextToUtf8(Utf8, Again, Why), "the UTF-8 text is refused");
    FuzzCheck(Again == Utf8 || Utf8.compare(0, 3, "\xEF\xBB\xBF") == 0, "UTF-8 changed");
  } else {
    FuzzCheck(!Why.empty(), "refused without a reason");
  }
  // The whole path a subtitle file beside a source takes: never a crash, a reason when refused.
  TTempFile File;
  if (!File.Create(Bytes, ".srt")) return 0;
  TTempFile Copy;
  Why.clear();
  if (!PrepareSubtitleFile(File.Name(), Copy, Why)) FuzzCheck(!Why.empty(), "no reason given");
  return 0;
}
