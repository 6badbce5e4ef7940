/*
 * Checks an output name pattern, fills in its fields and fits the numbered result into a byte
 * limit. OutputNamePatternFault is the strict side and explains what is wrong; ExpandOutputName is
 * lenient and copies whatever it cannot resolve as plain text. PatternFileName joins expansion and
 * NumberedName, repeating both while it shortens the source's name. Lengths are counted in bytes,
 * and cuts fall on UTF-8 character starts.
 */
#include "conversion/OutputNamePattern.h"

#include <QCoreApplication>
#include <optional>
#include <vector>

namespace {

// FieldValue must know each name listed here, or a pattern that passes the check would keep its
// braces in the file name. The unknown-field message spells out the same list.
const std::vector<std::string>& FieldNames() {
  static const std::vector<std::string> Names = {"name", "ext", "profile", "n"};
  return Names;
}

std::string NoSlash(std::string Text) {
  for (char& C : Text)
    if (C == '/') C = '_';
  return Text;
}

// Nothing means an unknown field, which differs from a known field whose value is empty;
// ExpandOutputName depends on the difference.
std::optional<std::string> FieldValue(const std::string& Field, const TOutputNameFields& F) {
  if (Field == "name") return NoSlash(F.Name);
  if (Field == "ext") return NoSlash(F.Ext);
  if (Field == "profile") return NoSlash(F.Profile);
  if (Field == "n") return std::to_string(F.Counter);
  return std::nullopt;
}

// mevrano-cli's words (its --output-name), in its language.
std::string CliWords(const char* English, const std::string& Value = std::string()) {
  QString Text = QCoreApplication::translate("Cli", English);
  // QString::arg logs a warning when the text has no place marker, so it is called only where
  // there is one.
  if (Text.contains("%1")) Text = Text.arg(QString::fromStdString(Value));
  return Text.toStdString();
}

}  // namespace

std::string OutputNamePatternFault(const std::string& Pattern) {
  if (Pattern.empty()) return CliWords(QT_TRANSLATE_NOOP("Cli", "the pattern is empty"));
  if (Pattern.find('/') != std::string::npos)
    return CliWords(QT_TRANSLATE_NOOP(
        "Cli", "a pattern names a file in the output folder; it cannot hold \"/\""));
  bool HasField = false;
  std::string Literal;
  for (size_t I = 0; I < Pattern.size(); ++I) {
    // The loop jumps past the closing brace of each field, so a "}" met here has no partner.
    if (Pattern[I] == '}') return CliWords(QT_TRANSLATE_NOOP("Cli", "\"}\" without its \"{\""));
    if (Pattern[I] != '{') {
      Literal += Pattern[I];
      continue;
    }
    const size_t Close = Pattern.find('}', I);
    if (Close == std::string::npos)
      return CliWords(QT_TRANSLATE_NOOP("Cli", "\"{\" without its \"}\""));
    // "{}" gives an empty name and "{a{name}" gives "a{name"; both are refused as unknown.
    const std::string Field = Pattern.substr(I + 1, Close - I - 1);
    bool Known = false;
    for (const std::string& Name : FieldNames()) Known = Known || Field == Name;
    if (!Known)
      return CliWords(
          QT_TRANSLATE_NOOP("Cli", "unknown field {%1} (known: {name}, {ext}, {profile}, {n})"),
          Field);
    HasField = true;
    // Lands on the "}"; the loop's own step then moves past it.
    I = Close;
  }
  // Only a pattern without fields can be judged here, since field values are not known yet.
  // ExpandOutputName handles the rest.
  if (!HasField && (Literal == "." || Literal == ".."))
    return CliWords(QT_TRANSLATE_NOOP("Cli", "\"%1\" is not a file name"), Pattern);
  return std::string();
}

std::string ExpandOutputName(const std::string& Pattern, const TOutputNameFields& Fields) {
  std::string Out;
  for (size_t I = 0; I < Pattern.size(); ++I) {
    const size_t Close = Pattern[I] == '{' ? Pattern.find('}', I) : std::string::npos;
    std::optional<std::string> Value;
    if (Close != std::string::npos)
      Value = FieldValue(Pattern.substr(I + 1, Close - I - 1), Fields);
    // Just this one character is copied and the scan goes on behind it, so a later field still
    // counts: "{a{name}" with the name "clip" becomes "{aclip".
    if (!Value) {
      Out += Pattern[I];
      continue;
    }
    Out += *Value;
    I = Close;
  }
  // Fields that came out empty must not leave a name that means a folder.
  if (Out.empty() || Out == "." || Out == "..") Out = "_" + Out;
  return Out;
}

std::string NumberedName(const std::string& FileName, int N, size_t Limit) {
  const size_t Dot = FileName.find_last_of('.');
  std::string Base = Dot == std::string::npos ? FileName : FileName.substr(0, Dot);
  std::string Tail = N <= 1 ? "" : " (" + std::to_string(N) + ")";
  // The number goes before the last dot only: "archive.tar.gz" with N = 2 becomes "archive.tar
  // (2).gz".
  if (Dot != std::string::npos) Tail += FileName.substr(Dot);
  // Too long for the file system: the name gives way, at a character's start, so that the
  // number and the extension stay.
  if (Base.size() + Tail.size() > Limit && Limit > Tail.size()) {
    // Base[Cut] is the first byte to be dropped. If it continues a UTF-8 character, Cut steps back
    // to that character's start, so no half character remains.
    size_t Cut = Limit - Tail.size();
    while (Cut > 0 && (static_cast<unsigned char>(Base[Cut]) & 0xC0) == 0x80) --Cut;
    Base.resize(Cut);
  }
  return Base + Tail;
}

std::string PatternFileName(const std::string& Pattern, TOutputNameFields Fields, int N,
                            size_t Limit) {
  std::string Name = NumberedName(ExpandOutputName(Pattern, Fields), N);
  // The source's name gives way first, so that what the pattern itself says stays.
  while (Name.size() > Limit && !Fields.Name.empty()) {
    // Each pass drops one character and expands again, because {name} may occur several times in
    // the pattern or not at all. The name shrinks every time, so the loop ends.
    size_t Cut = Fields.Name.size() - 1;
    while (Cut > 0 && (static_cast<unsigned char>(Fields.Name[Cut]) & 0xC0) == 0x80) --Cut;
    Fields.Name.resize(Cut);
    Name = NumberedName(ExpandOutputName(Pattern, Fields), N);
  }
  // The calls above set no limit, so that only {name} gave way; this one cuts what is still too
  // long.
  return NumberedName(ExpandOutputName(Pattern, Fields), N, Limit);
}

std::string SourceStem(const std::string& SourcePath) {
  const size_t Slash = SourcePath.find_last_of('/');
  std::string Name = Slash == std::string::npos ? SourcePath : SourcePath.substr(Slash + 1);
  // Only the last extension goes: "archive.tar.gz" gives "archive.tar".
  const size_t Dot = Name.find_last_of('.');
  // A name that is all extension (".hidden") keeps it.
  if (Dot != std::string::npos && Dot > 0) Name.erase(Dot);
  return Name;
}
