/*
 * Builds the numbered list of subtitle tracks for a source and turns choices made against it into
 * converter options. ProbeSubtitles puts the streams inside the source first and appends the files
 * beside it, so a track's position in that list is its identity: the choice holds zero-based
 * positions, while users and ParseSubtitleNumbers count from 1. ApplySubtitleChoice later reads
 * the same list from the item, and PictureTracksLeftOut must keep the matching filter so that what
 * the one drops the other reports. Changing the order of the list therefore changes what a given
 * number means.
 */
#include "conversion/SubtitleSources.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "engine/FFDecoder.h"
#include "engine/FFOutputPlan.h"
#include "engine/FFSubtitles.h"

namespace fs = std::filesystem;

namespace {
std::string Lower(std::string S) {
  // tolower is undefined for negative values, which the bytes of a UTF-8 name can be where char is
  // signed.
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

bool IsSubtitleExtension(const std::string& Ext) {
  static const char* const Known[] = {".srt", ".ass", ".ssa", ".vtt"};
  const std::string L = Lower(Ext);
  return std::any_of(std::begin(Known), std::end(Known), [&](const char* K) { return L == K; });
}
}  // namespace

std::string LanguageFromNamePart(const std::string& Part) {
  static const std::map<std::string, std::string> Names = {
      {"zh", "chi"},      {"chs", "chi"},     {"cht", "chi"},     {"sc", "chi"},
      {"tc", "chi"},      {"cn", "chi"},      {"gb", "chi"},      {"big5", "chi"},
      {"zh-cn", "chi"},   {"zh-tw", "chi"},   {"zh_cn", "chi"},   {"zh_tw", "chi"},
      {"zh-hans", "chi"}, {"zh-hant", "chi"}, {"chinese", "chi"}, {"zho", "chi"},
      {"en", "eng"},      {"english", "eng"}, {"ja", "jpn"},      {"jp", "jpn"},
      {"ko", "kor"},      {"fr", "fre"},      {"fra", "fre"},     {"de", "ger"},
      {"deu", "ger"},     {"es", "spa"},      {"ru", "rus"},      {"it", "ita"},
      {"pt", "por"},
  };
  const std::string L = Lower(Part);
  // The table has to be asked before the three-letter rule: "chs", "fra" and "deu" are three
  // letters too and would otherwise pass unchanged instead of becoming "chi", "fre" and "ger".
  if (auto It = Names.find(L); It != Names.end()) return It->second;
  if (L.size() == 3 && std::all_of(L.begin(), L.end(), [](char C) { return C >= 'a' && C <= 'z'; }))
    return L;
  return "";
}

std::vector<TSubtitleSource> SubtitleFilesBeside(const std::string& SourcePath) {
  std::vector<TSubtitleSource> List;
  const fs::path Source(SourcePath);
  const std::string Base = Source.stem().string();
  std::error_code Ec;
  // A bare file name has an empty parent path, which cannot be opened as a folder, so "." stands
  // in. A folder that cannot be read gives an empty list, not an exception.
  fs::directory_iterator It(Source.has_parent_path() ? Source.parent_path() : fs::path("."), Ec);
  if (Ec) return List;
  std::vector<fs::path> Found;
  for (const auto& E : It) {
    const fs::path& P = E.path();
    const std::string Name = P.filename().string();
    if (!IsSubtitleExtension(P.extension().string()) || P == Source) continue;
    // The dot belongs to the comparison: for the base "film", "film.zh.srt" matches but
    // "film2.srt" does not.
    if (Name.compare(0, Base.size() + 1, Base + ".") != 0) continue;
    if (!E.is_regular_file(Ec)) continue;
    Found.push_back(P);
  }
  // Directory iteration has no defined order; sorting keeps the track numbers the same from one
  // run to the next.
  std::sort(Found.begin(), Found.end());
  for (const fs::path& P : Found) {
    TSubtitleSource S;
    S.FileName = P.string();
    S.Codec = Lower(P.extension().string().substr(1));
    // "film.zh.forced.srt": the first part between the base name and the extension that names a
    // language.
    std::string Middle = P.stem().string().substr(Base.size());
    // From stands on the dot before the part to test. For "film.zh.forced.srt" Middle is
    // ".zh.forced": the first Dot is 3, the part "zh" gives "chi" and the loop ends. For
    // "film.srt" Middle is empty and the language stays empty.
    size_t From = 0;
    while (S.Language.empty() && From < Middle.size()) {
      const size_t Dot = Middle.find('.', From + 1);
      const std::string Part =
          Middle.substr(From + 1, Dot == std::string::npos ? Dot : Dot - From - 1);
      S.Language = LanguageFromNamePart(Part);
      From = Dot == std::string::npos ? Middle.size() : Dot;
    }
    List.push_back(S);
  }
  return List;
}

std::vector<TSubtitleSource> ProbeSubtitles(TFFDecoder& Decoder) {
  std::vector<TSubtitleSource> List;
  int Index = 0;
  for (const TSubtitleStreamInfo& I : ListSubtitleStreams(Decoder.FormatContext())) {
    TSubtitleSource S;
    // Counts subtitle streams only, from 0; it is not the stream's number in the container.
    S.Index = Index++;
    S.Language = I.Language;
    S.Codec = I.Codec;
    S.Title = I.Title;
    S.Text = I.Text;
    List.push_back(S);
  }
  for (TSubtitleSource& S : SubtitleFilesBeside(Decoder.ProbeFileName()))
    List.push_back(std::move(S));
  return List;
}

void ApplySubtitleChoice(const TMediaInfo& Item, TOutputOptions& Options) {
  const int Count = static_cast<int>(Item.Subtitles.size());
  auto Track = [&](int I) {
    const TSubtitleSource& S = Item.Subtitles[I];
    TSubtitleTrack T;
    T.FileName = S.FileName;
    T.Index = S.Index;
    T.Language = S.Language;
    return T;
  };
  const bool Pictures = ExtensionTakesPictureSubtitles(Item.OutputExt);
  for (int I : Item.SubtitleChoice.Kept)
    if (I >= 0 && I < Count && (Item.Subtitles[I].Text || Pictures))
      Options.SubtitleTracks.push_back(Track(I));
  // Burning is independent of the kept list and needs neither a text track nor a container that
  // takes pictures. A track named in both is drawn and also kept as a stream if it passed the
  // filter above.
  const int B = Item.SubtitleChoice.Burnt;
  if (B >= 0 && B < Count) {
    Options.BurnSubtitle = true;
    Options.BurnTrack = Track(B);
  }
}

std::vector<int> PictureTracksLeftOut(const TMediaInfo& Item) {
  std::vector<int> Lost;
  if (ExtensionTakesPictureSubtitles(Item.OutputExt)) return Lost;
  const int Count = static_cast<int>(Item.Subtitles.size());
  // A track listed twice in the choice is reported once, since the caller logs a line for each
  // entry.
  for (int I : Item.SubtitleChoice.Kept)
    if (I >= 0 && I < Count && !Item.Subtitles[I].Text && I != Item.SubtitleChoice.Burnt &&
        std::find(Lost.begin(), Lost.end(), I) == Lost.end())
      Lost.push_back(I);
  return Lost;
}

bool ExtensionTakesSoftSubtitles(const std::string& Ext) {
  // The format is guessed from a file name, so a made-up one carries the extension.
  return ContainerTakesTextSubtitles(GuessOutputFormat("x." + Ext));
}

bool ExtensionTakesPictureSubtitles(const std::string& Ext) {
  return !Ext.empty() && ContainerTakesPictureSubtitles(GuessOutputFormat("x." + Ext));
}

bool ParseSubtitleNumbers(const std::string& Text, int Count, std::vector<int>& Kept,
                          std::string& Error) {
  Kept.clear();
  const std::string L = Lower(Text);
  if (L == "none") return true;
  if (L == "all") {
    for (int I = 0; I < Count; ++I) Kept.push_back(I);
    return true;
  }
  size_t From = 0;
  // "<=" lets an empty text or a trailing comma produce one last empty part, which is refused: in
  // "1," From becomes 2, the text's size.
  while (From <= Text.size()) {
    const size_t Comma = Text.find(',', From);
    const std::string Part = Text.substr(From, Comma == std::string::npos ? Comma : Comma - From);
    // At most five digits keeps stoi from overflowing; signs and spaces are refused as well.
    const bool Digits =
        !Part.empty() && Part.size() < 6 &&
        std::all_of(Part.begin(), Part.end(), [](char C) { return C >= '0' && C <= '9'; });
    // 0 marks a malformed part, so it fails the same range test as a typed "0".
    const int N = Digits ? std::stoi(Part) : 0;
    if (N < 1 || N > Count) {
      // mevrano-cli's words (its --subtitles), in its language.
      Error = Count == 0 ? QCoreApplication::translate("Cli", "the source has no subtitle tracks")
                               .toStdString()
                         : QCoreApplication::translate(
                               "Cli", "'%1' is no subtitle track number from 1 to %2")
                               .arg(QString::fromStdString(Part), QString::number(Count))
                               .toStdString();
      return false;
    }
    // Repeats are dropped and the typed order stays: "2,1,2" gives 1, 0.
    if (std::find(Kept.begin(), Kept.end(), N - 1) == Kept.end()) Kept.push_back(N - 1);
    if (Comma == std::string::npos) break;
    From = Comma + 1;
  }
  return true;
}
