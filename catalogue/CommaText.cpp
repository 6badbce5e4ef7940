#include "catalogue/CommaText.h"

namespace {

// Blanks and control characters; bytes of UTF-8 sequences are above the blank and count as text.
bool IsBlank(unsigned char C) { return C >= 1 && C <= ' '; }

}  // namespace

std::vector<std::string> ParseCommaText(const std::string& Text) {
  std::vector<std::string> Parts;
  // A NUL ends the text, as it would end the C string the rule was made for.
  const std::string S = Text.substr(0, Text.find('\0'));
  const std::size_t N = S.size();
  auto At = [&](std::size_t I) -> unsigned char {
    return I < N ? static_cast<unsigned char>(S[I]) : 0;
  };
  std::size_t P = 0;
  while (IsBlank(At(P))) ++P;
  while (P < N) {
    std::string Part;
    if (At(P) == '"') {
      ++P;
      while (P < N) {
        if (At(P) == '"') {
          if (At(P + 1) == '"') {
            Part += '"';
            P += 2;
            continue;
          }
          ++P;
          break;
        }
        Part += S[P++];
      }
    } else {
      const std::size_t Start = P;
      while (At(P) > ' ' && At(P) != ',') ++P;
      Part = S.substr(Start, P - Start);
    }
    Parts.push_back(std::move(Part));
    while (IsBlank(At(P))) ++P;
    if (At(P) == ',') {
      if (P + 1 == N) Parts.emplace_back();
      do {
        ++P;
      } while (IsBlank(At(P)));
    }
  }
  return Parts;
}
