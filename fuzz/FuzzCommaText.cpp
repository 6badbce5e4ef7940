#include <string>
#include <vector>

#include "catalogue/CommaText.h"
#include "fuzz/FuzzTargets.h"

namespace {

// Every part quoted (quotes doubled), joined by commas: a text the splitter must give back as
// exactly these parts.
std::string QuotedCommaText(const std::vector<std::string>& Parts) {
  std::string Text;
  for (std::size_t I = 0; I < Parts.size(); ++I) {
    if (I > 0) Text += ',';
    Text += '"';
    for (char C : Parts[I]) {
      if (C == '"') Text += '"';
      Text += C;
    }
    Text += '"';
  }
  return Text;
}

}  // namespace

int FuzzCommaText(const std::uint8_t* Data, std::size_t Size) {
  const std::string Text(reinterpret_cast<const char*>(Data), Size);
  const std::vector<std::string> Parts = ParseCommaText(Text);
  // Each part costs at least one byte of the text, apart from the empty part a last comma adds.
  FuzzCheck(Parts.size() <= Text.size() + 1, "more parts than bytes");
  for (const std::string& Part : Parts)
    FuzzCheck(Part.find('\0') == std::string::npos, "a part holds a NUL");
  FuzzCheck(ParseCommaText(QuotedCommaText(Parts)) == Parts, "quoted parts do not come back");
  return 0;
}
