#include "conversion/SoundTracks.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string S) {
  std::transform(S.begin(), S.end(), S.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return S;
}

// Files tag languages as ISO 639-2 (bibliographic or terminological) or 639-1 codes, sometimes
// with a region ("zh-CN"). Each row is one language: its two-letter code first.
const std::vector<std::vector<const char*>>& LanguageCodes() {
  static const std::vector<std::vector<const char*>> Rows = {
      {"zh", "chi", "zho", "cmn"},
      {"en", "eng"},
      {"ja", "jpn"},
      {"ko", "kor"},
      {"fr", "fre", "fra"},
      {"de", "ger", "deu"},
      {"es", "spa"},
      {"ru", "rus"},
      {"it", "ita"},
      {"pt", "por"},
      {"nl", "dut", "nld"},
      {"ar", "ara"},
  };
  return Rows;
}

// The language part of a tag, lower case, as its two-letter code when the table knows it.
std::string Normal(const std::string& Tag) {
  std::string L = Lower(Tag.substr(0, Tag.find_first_of("-_")));
  for (const auto& Row : LanguageCodes())
    for (const char* Code : Row)
      if (L == Code) return Row.front();
  return L;
}

}  // namespace

bool UndeterminedLanguage(const std::string& Tag) {
  const std::string L = Normal(Tag);
  return L.empty() || L == "und";
}

bool SameLanguage(const std::string& Tag, const std::string& Language) {
  return !UndeterminedLanguage(Tag) && !UndeterminedLanguage(Language) &&
         Normal(Tag) == Normal(Language);
}

int DefaultSoundTrack(const std::vector<TSoundTrack>& Tracks,
                      const std::string& InterfaceLanguage) {
  if (Tracks.empty()) return -1;
  int Chosen = 0;
  for (size_t I = 0; I < Tracks.size(); ++I)
    if (Tracks[I].Default) {
      Chosen = static_cast<int>(I);
      break;
    }
  if (UndeterminedLanguage(Tracks[Chosen].Language)) {
    const int Own = SoundTrackInLanguage(Tracks, InterfaceLanguage);
    if (Own >= 0) return Own;
  }
  return Chosen;
}

int SoundTrackInLanguage(const std::vector<TSoundTrack>& Tracks, const std::string& Language) {
  for (size_t I = 0; I < Tracks.size(); ++I)
    if (SameLanguage(Tracks[I].Language, Language)) return static_cast<int>(I);
  return -1;
}
