#include "catalogue/UnitTools.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// One generator for the whole run, seeded once, so that names differ between runs.
std::mt19937& Generator() {
  static std::mt19937 Engine{std::random_device{}()};
  return Engine;
}

// Names are drawn on the UI thread and, for snapshot and output names, possibly elsewhere.
std::mutex GeneratorLock;

void AppendRandomLetters(std::string& Name, int Count) {
  static const std::string Letters = TPFTools::Alphabet;
  std::lock_guard<std::mutex> Hold(GeneratorLock);
  std::uniform_int_distribution<std::size_t> Pick(0, Letters.size() - 1);
  for (int I = 0; I < Count; ++I) Name += Letters[Pick(Generator())];
}

TFolderPicker& InstalledPicker() {
  static TFolderPicker Picker;
  return Picker;
}

char UpperAsciiChar(char C) {
  return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
}

std::string UpperAscii(std::string S) {
  for (char& C : S) C = UpperAsciiChar(C);
  return S;
}

std::string TrimBlanks(const std::string& S) {
  std::size_t B = 0, E = S.size();
  while (B < E && static_cast<unsigned char>(S[B]) <= ' ') ++B;
  while (E > B && static_cast<unsigned char>(S[E - 1]) <= ' ') --E;
  return S.substr(B, E - B);
}

// File managers' order: letters without regard to case, runs of digits by their value (so
// "clip2" comes before "clip10"); names equal that way keep their byte order.
bool NameBefore(const std::string& A, const std::string& B) {
  auto Digit = [](char C) { return C >= '0' && C <= '9'; };
  std::size_t I = 0, J = 0;
  while (I < A.size() && J < B.size()) {
    if (Digit(A[I]) && Digit(B[J])) {
      std::size_t EndA = I, EndB = J;
      while (EndA < A.size() && Digit(A[EndA])) ++EndA;
      while (EndB < B.size() && Digit(B[EndB])) ++EndB;
      // Leading zeros aside, the longer run is the larger number.
      std::size_t StartA = I, StartB = J;
      while (StartA + 1 < EndA && A[StartA] == '0') ++StartA;
      while (StartB + 1 < EndB && B[StartB] == '0') ++StartB;
      const std::string_view RunA(A.data() + StartA, EndA - StartA);
      const std::string_view RunB(B.data() + StartB, EndB - StartB);
      if (RunA.size() != RunB.size()) return RunA.size() < RunB.size();
      if (RunA != RunB) return RunA < RunB;
      I = EndA;
      J = EndB;
      continue;
    }
    const char X = UpperAsciiChar(A[I]), Y = UpperAsciiChar(B[J]);
    if (X != Y) return static_cast<unsigned char>(X) < static_cast<unsigned char>(Y);
    ++I;
    ++J;
  }
  if (A.size() - I != B.size() - J) return A.size() - I < B.size() - J;
  return A < B;
}

// Walks one folder in name order (the file system's own order means nothing to a person on
// most Linux file systems); a sub-folder's files go in where the sub-folder comes. Folders
// reached twice (through links) are not searched again, so a link loop cannot make the search
// endless; unreadable folders are passed over.
void CollectMediaFiles(const std::string& Folder, const std::string& UpperFilter,
                       std::set<fs::path>& Visited, std::vector<std::string>& Found) {
  std::error_code Ec;
  fs::path Canonical = fs::canonical(Folder, Ec);
  if (Ec || !Visited.insert(Canonical).second) return;
  fs::directory_iterator It(Folder, fs::directory_options::skip_permission_denied, Ec);
  if (Ec) return;
  std::vector<std::pair<std::string, bool>> Entries;  // name, is a folder
  for (; It != fs::directory_iterator(); It.increment(Ec)) {
    if (Ec) return;
    const std::string Name = It->path().filename().string();
    if (Name == "." || Name == "..") continue;
    std::error_code TypeEc;
    Entries.emplace_back(Name, It->is_directory(TypeEc));
  }
  std::sort(Entries.begin(), Entries.end(),
            [](const auto& A, const auto& B) { return NameBefore(A.first, B.first); });
  for (const auto& [Name, IsFolder] : Entries) {
    if (IsFolder) {
      CollectMediaFiles(Folder + Name + "/", UpperFilter, Visited, Found);
      continue;
    }
    const std::size_t Dot = Name.rfind('.');
    if (Dot == std::string::npos) continue;
    if (UpperFilter.find(UpperAscii(Name.substr(Dot))) != std::string::npos)
      Found.push_back(Folder + Name);
  }
}

}  // namespace

std::string TPFTools::TimeText(std::int64_t Microseconds) const {
  // C++ division truncates toward zero and the remainder takes the dividend's sign.
  const std::int64_t Seconds = Microseconds / 1000000;
  const long long Hours = Seconds / 60 / 60;
  const long long Minutes = (Seconds / 60) % 60;
  const long long Secs = Seconds % 60;
  const long long Millis = (Microseconds % 1000000) * 1000 / 1000000;
  char Buf[96];
  std::snprintf(Buf, sizeof Buf, "%.2lld:%.2lld:%.2lld.%.3lld", Hours, Minutes, Secs, Millis);
  return Buf;
}

std::string TPFTools::ExtractValue(const std::string& Text, const std::string& Marker,
                                   const std::string& Terminator) const {
  // Positions are counted from 1 as the rule states them; 0 means "not found".
  auto Pos = [](const std::string& Needle, const std::string& Hay) -> std::size_t {
    if (Needle.empty()) return 0;
    const std::size_t At = Hay.find(Needle);
    return At == std::string::npos ? 0 : At + 1;
  };
  const std::size_t P = Pos(Marker, Text);
  const std::size_t S = P + Marker.size();
  // A start before the first character counts as the first character.
  const std::size_t Start = S == 0 ? 0 : S - 1;
  if (Start >= Text.size()) return {};
  const std::size_t Q = Pos(Terminator, Text.substr(Start));
  if (Q == 0) return {};
  return Text.substr(Start, Q - 1);
}

void TPFTools::RandomName16(std::string& Name) const { AppendRandomLetters(Name, 16); }

void TPFTools::RandomName4(std::string& Name) const { AppendRandomLetters(Name, 4); }

std::string TPFTools::SizeText(std::int64_t Bytes) const {
  constexpr double KB = 1024.0;
  constexpr double MB = KB * 1024.0;
  constexpr double GB = MB * 1024.0;
  constexpr double TB = GB * 1024.0;
  const double N = static_cast<double>(Bytes);
  double Value = 0;
  const char* Unit = nullptr;
  if (Bytes > (std::int64_t{1} << 40)) {
    Value = N / TB;
    Unit = "TB";
  } else if (Bytes >= (std::int64_t{1} << 30)) {
    Value = N / GB;
    Unit = "GB";
  } else if (Bytes >= (std::int64_t{1} << 20)) {
    Value = N / MB;
    Unit = "MB";
  } else if (Bytes >= 1024) {
    Value = N / KB;
    Unit = "KB";
  } else {
    return {};
  }
  char Buf[64];
  std::snprintf(Buf, sizeof Buf, "%.2f%s", Value, Unit);
  return Buf;
}

bool TPFTools::BrowseFolder(void* Owner, const std::string& Title, const std::string& Root,
                            std::string& Folder) const {
  Folder.clear();
  const TFolderPicker& Picker = InstalledPicker();
  if (!Picker) return false;
  std::string Chosen;
  if (!Picker(Owner, Title, Root, Chosen) || Chosen.empty()) return false;
  Folder = Chosen;
  return true;
}

std::vector<std::string> TPFTools::FindMediaFiles(const std::string& Folder,
                                                  const std::string& Filter) const {
  std::vector<std::string> Found;
  std::string Base = TrimBlanks(Folder);
  // An empty folder text would become "/" and search the whole file system.
  if (Base.empty()) return Found;
  if (Base.back() != '/') Base += '/';
  std::error_code Ec;
  if (!fs::is_directory(Base, Ec)) return Found;
  std::set<fs::path> Visited;
  CollectMediaFiles(Base, UpperAscii(Filter), Visited, Found);
  return Found;
}

void TPFTools::SetFolderPicker(TFolderPicker Picker) { InstalledPicker() = std::move(Picker); }
