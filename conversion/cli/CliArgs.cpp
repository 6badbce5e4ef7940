/*
 * Turns the words of the command line into a TCliArgs, or throws TUsageError with a translated
 * message. One table, CliOptions, ties an option's name and help to the function that checks and
 * stores its value; ParseCliArgs registers the table with Qt's parser and then walks it in table
 * order, not in the order typed. Checks of a single value sit in the Set and Check functions,
 * while rules between options wait for CheckCombination, which runs last. NeedsGuiApplication
 * reads the raw words by itself, without the parser.
 */
#include "conversion/cli/CliArgs.h"

#include <QCommandLineParser>
#include <cmath>
#include <functional>
#include <sstream>
#include <type_traits>

#include "catalogue/SettingTexts.h"
#include "conversion/MediaItemData.h"
#include "conversion/OutputNamePattern.h"
#include "conversion/TaskOptions.h"
#include "conversion/WaterMarkPainter.h"
#include "conversion/cli/CliText.h"

namespace {

// stod stops at the first character it cannot use, so Used must reach the end: "12abc" uses 2 of 5
// characters and is refused. It also accepts "nan" and "inf", which isfinite turns away. Its own
// exceptions, for no number or one out of range, end in the same usage error.
double ReadNumber(const std::string& Text, const std::string& What) {
  try {
    size_t Used = 0;
    double V = std::stod(Text, &Used);
    if (Used == Text.size() && std::isfinite(V)) return V;
  } catch (const std::exception&) {
  }
  throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "%1: \"%2\" is not a number"), {What, Text}));
}

std::vector<std::string> SplitAt(const std::string& Text, char Sep) {
  std::vector<std::string> Parts;
  std::string Part;
  std::istringstream In(Text);
  while (std::getline(In, Part, Sep)) Parts.push_back(Part);
  // getline reports no empty part after a final separator, so it is added here: "a," gives "a" and
  // "". An empty text gives no parts at all. Callers rely on this when they check the number of
  // parts.
  if (!Text.empty() && Text.back() == Sep) Parts.push_back("");
  return Parts;
}

// hh:mm:ss or hh:mm:ss.zzz (one to three digits of the fraction) in microseconds.
int64_t ReadTime(const std::string& Text) {
  std::string Whole = Text, Fraction;
  size_t Dot = Text.find('.');
  if (Dot != std::string::npos) {
    Whole = Text.substr(0, Dot);
    Fraction = Text.substr(Dot + 1);
    // IsDigits is false for an empty text, so a dot with nothing after it ("00:00:01.") is refused
    // too.
    if (!IsDigits(Fraction) || Fraction.size() > 3)
      throw TUsageError(
          CliText(QT_TRANSLATE_NOOP("Cli", "--trim: \"%1\" is not a time hh:mm:ss[.zzz]"), {Text}));
  }
  std::vector<std::string> P = SplitAt(Whole, ':');
  // The length tests stand before the stoi calls, so these never see a text they would throw on.
  // Hours may have up to six digits, which still fits easily in 64-bit microseconds.
  if (P.size() != 3 || !IsDigits(P[0]) || P[0].size() > 6 || !IsDigits(P[1]) || P[1].size() != 2 ||
      !IsDigits(P[2]) || P[2].size() != 2 || std::stoi(P[1]) > 59 || std::stoi(P[2]) > 59)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "--trim: \"%1\" is not a time hh:mm:ss[.zzz]"), {Text}));
  while (Fraction.size() < 3) Fraction += '0';
  // The fraction has been padded to three digits, so it counts as milliseconds: "00:01:02.5" has
  // "500" and gives (1 * 60 + 2) * 1000 + 500 = 62500 ms, returned as 62500000.
  int64_t Ms = ((std::stoll(P[0]) * 60 + std::stoll(P[1])) * 60 + std::stoll(P[2])) * 1000 +
               std::stoll(Fraction);
  return Ms * 1000;
}

void CheckSizeForm(const std::string& Option, const std::string& V) {
  int W = 0, H = 0;
  // The word must pass before the split, which would find no two integers in it.
  if (V == "ignore_me") return;
  if (!SplitFrameSize(V, W, H) || W <= 0 || H <= 0)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "%1: \"%2\" is not WxH or ignore_me"), {Option, V}));
}

void CheckBitrateForm(const std::string& Option, const std::string& V) {
  if (V == DefaultBitrateWord) return;
  if (!ParseBitrateKbit(V))
    throw TUsageError(CliText(
        QT_TRANSLATE_NOOP(
            "Cli", "%1: \"%2\" is not NK (kbit/s, e.g. 768K or 768k; 1.5M for Mbit/s) or default"),
        {Option, V}));
}

void CheckRateForm(const std::string& Option, const std::string& V) {
  if (V == "ignore_me") return;
  // Frame rates and aspects are numbers or ratios (25, 29.97, 30000/1001, 16:9).
  std::string Rest = V;
  // Separators are turned into digits so that one IsDigits call covers the whole text:
  // "30000/1001" is tested as "3000001001".
  for (char& C : Rest)
    if (C == '/' || C == ':' || C == '.') C = '0';
  // The tests of the first and last character refuse a separator at either end, such as "25:" or
  // "/25". IsDigits has already refused an empty text by then, so front() and back() have a
  // character to read.
  if (!IsDigits(Rest) || V.front() < '0' || V.front() > '9' || V.back() < '0' || V.back() > '9')
    throw TUsageError(CliText(
        QT_TRANSLATE_NOOP("Cli", "%1: \"%2\" is not a number, a ratio or ignore_me"), {Option, V}));
}

// A whole number above 0 of at most six digits (rates in Hz, channel counts).
void CheckCount(const std::string& Option, const std::string& V) {
  // Six digits at most keep stoi within an int; the comparison with 0 also catches "000".
  if (!IsDigits(V) || V.size() > 6 || std::stoi(V) == 0)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "%1: \"%2\" is not a whole number above 0"), {Option, V}));
}

// Checks the form of a settings row's value and throws when it does not fit; the text itself is
// left as typed. A form added to TSettingForm needs a case here, or its values pass unchecked.
void CheckForm(TSettingForm Form, const std::string& Option, const std::string& V) {
  switch (Form) {
    case TSettingForm::FrameSize:
      return CheckSizeForm(Option, V);
    case TSettingForm::Ratio:
      return CheckRateForm(Option, V);
    case TSettingForm::Bitrate:
      return CheckBitrateForm(Option, V);
    case TSettingForm::Count:
      return CheckCount(Option, V);
    // Any text but an empty one passes; whether the word is known is not decided here.
    case TSettingForm::Word:
      if (V.empty())
        throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "%1: the value is empty"), {Option}));
      return;
    case TSettingForm::ZoomMode:
      if (V != "stretch" && V != "letterbox" && V != "crop")
        throw TUsageError(CliText(
            QT_TRANSLATE_NOOP("Cli", "%1: \"%2\" is not stretch, letterbox or crop"), {Option, V}));
      return;
  }
}

// Names are compared exactly, so "Bold" is an unknown style.
TFontStyle StyleNamed(const std::string& Name) {
  if (Name == "bold") return TFontStyle::Bold;
  if (Name == "italic") return TFontStyle::Italic;
  if (Name == "underline") return TFontStyle::Underline;
  if (Name == "strikeout") return TFontStyle::StrikeOut;
  throw TUsageError(
      CliText(QT_TRANSLATE_NOOP("Cli", "--watermark-font: unknown style \"%1\""), {Name}));
}

// Takes the watermark by value and returns it with the font filled in, so the text and the place
// already set in it survive.
TWaterMarkArgs ParseFont(const std::string& Text, TWaterMarkArgs W) {
  std::vector<std::string> P = SplitAt(Text, ',');
  if (P.size() < 3)
    throw TUsageError(CliText(
        QT_TRANSLATE_NOOP("Cli", "--watermark-font: want \"FAMILY,POINTS,#RRGGBB[,bold]...\"")));
  if (P[0].empty())
    throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "--watermark-font: the family is empty")));
  // Allows 1 to 9999 points; the limit of four digits also keeps stoi in range.
  if (!IsDigits(P[1]) || P[1].size() > 4 || std::stoi(P[1]) == 0)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "--watermark-font: \"%1\" is not a point size"), {P[1]}));
  const std::string& C = P[2];
  // The digits are checked before the conversion because stoul would quietly stop at the first one
  // that is not hexadecimal.
  if (C.size() != 7 || C[0] != '#' ||
      C.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "--watermark-font: \"%1\" is not a colour #RRGGBB"), {C}));
  // Red and blue change places on the way to the record: "#FF8000" reads as 0xFF8000, red 0xFF
  // moves to the low byte, green 0x80 stays in the middle, blue 0x00 goes to the top, and the
  // result is 0x000080FF.
  unsigned long Rgb = std::stoul(C.substr(1), nullptr, 16);
  W.HasFont = true;
  W.FontName = P[0];
  W.FontSize = std::stoi(P[1]);
  // The record keeps colours as 0x00BBGGRR.
  W.FontColor =
      static_cast<TColorValue>(((Rgb >> 16) & 0xFF) | (Rgb & 0xFF00) | ((Rgb & 0xFF) << 16));
  for (size_t I = 3; I < P.size(); ++I) W.FontStyle.Include(StyleNamed(P[I]));
  return W;
}

void SetJobs(TCliArgs& A, const std::string& V) {
  if (!IsDigits(V) || V.size() > 4 || std::stoi(V) < 1)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "--jobs: \"%1\" is not a count of 1 or more"), {V}));
  A.Jobs = std::stoi(V);
}

void SetOutputName(TCliArgs& A, const std::string& V) {
  // An empty fault means the pattern is usable; otherwise its text becomes part of the message.
  const std::string Fault = OutputNamePatternFault(V);
  if (!Fault.empty())
    throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "--output-name: %1"), {Fault}));
  A.OutputName = V;
}

void SetManifest(TCliArgs& A, const std::string& V) {
  if (V.empty())
    throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "--manifest: the file name is empty")));
  A.Manifest = V;
}

void SetExt(TCliArgs& A, const std::string& V) {
  // The dot is refused rather than stripped: "mp4" passes, ".mp4" does not.
  if (V.empty() || V.find_first_of("./ ") != std::string::npos)
    throw TUsageError(CliText(
        QT_TRANSLATE_NOOP("Cli", "--ext: \"%1\" is not an extension without its dot"), {V}));
  A.Ext = V;
}

void SetVolume(TCliArgs& A, const std::string& V) {
  // The percent sign is optional and is taken off for this check only; VolumeFromText gets the
  // value as typed.
  std::string Digits = !V.empty() && V.back() == '%' ? V.substr(0, V.size() - 1) : V;
  if (!IsDigits(Digits) || Digits.size() > 4)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "--volume: \"%1\" is not a percentage"), {V}));
  A.Volume = VolumeFromText(V);
}

void SetBurnSubtitles(TCliArgs& A, const std::string& V) {
  const bool Digits =
      !V.empty() && V.size() < 6 && V.find_first_not_of("0123456789") == std::string::npos;
  if (!Digits || std::stoi(V) < 1)
    throw TUsageError(CliText(
        QT_TRANSLATE_NOOP("Cli", "--burn-subtitles: \"%1\" is not a track number from 1"), {V}));
  // The number stays counted from 1, unlike the sound track's in SetAudioTrack.
  A.BurnSubtitles = std::stoi(V);
}

void SetAudioTrack(TCliArgs& A, const std::string& V) {
  if (!IsDigits(V) || V.size() > 4 || std::stoi(V) < 1)
    throw TUsageError(CliText(
        QT_TRANSLATE_NOOP("Cli", "--audio-track: \"%1\" is not a track number of 1 or more"), {V}));
  // Users count tracks from 1 but the field counts from 0, so "2" is stored as 1.
  A.AudioTrack = std::stoi(V) - 1;
}

void SetAudioLanguage(TCliArgs& A, const std::string& V) {
  if (V.empty() || V.size() > 16 || V.find_first_of(" ,/") != std::string::npos)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP(
                    "Cli", "--audio-language: \"%1\" is not a language code (\"eng\", \"zh\")"),
                {V}));
  A.AudioLanguage = V;
}

void SetTrim(TCliArgs& A, const std::string& V) {
  std::vector<std::string> P = SplitAt(V, ',');
  // With an end left out, "00:00:05," still makes two parts; ReadTime then refuses the empty one.
  if (P.size() != 2) throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "--trim: want START,END")));
  int64_t Start = ReadTime(P[0]), End = ReadTime(P[1]);
  // Equal times are refused as well, since they would keep nothing.
  if (End <= Start)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "--trim: the end must come after the start")));
  A.Trim = {Start, End};
}

void SetCrop(TCliArgs& A, const std::string& V) {
  std::vector<std::string> P = SplitAt(V, ',');
  if (P.size() != 4)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "--crop: want LEFT,TOP,RIGHT,BOTTOM in percent")));
  std::array<double, 4> C{};
  for (int K = 0; K < 4; ++K) {
    C[K] = ReadNumber(P[K], "--crop");
    // Each margin is checked alone first, so a negative one cannot balance a too large one in the
    // sums below.
    if (C[K] < 0 || C[K] >= 100)
      throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "--crop: margins are 0 to below 100")));
  }
  // Opposite margins together must leave something: 60 on the left with 40 on the right makes 100
  // and is refused, while 60 with 39.5 leaves half a percent of the width.
  if (C[0] + C[2] >= 100 || C[1] + C[3] >= 100)
    throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "--crop: the margins leave no picture")));
  A.Crop = C;
}

void SetWaterMark(TCliArgs& A, const std::string& V) {
  // As in the effects editor: a text of blanks only cannot be applied.
  if (V.find_first_not_of(" \t") == std::string::npos)
    throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "--watermark: the text is empty")));
  if (WaterMarkTextTooLong(V))
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "--watermark: the text is longer than %1 characters"),
                {std::to_string(MaxWaterMarkChars)}));
  // Starts from a fresh record, so the place and the font are not written into it here. They wait
  // in WaterMarkPos and WaterMarkFont until CheckCombination merges them.
  A.WaterMark = TWaterMarkArgs{};
  A.WaterMark->Text = V;
}

void SetWaterMarkPos(TCliArgs& A, const std::string& V) {
  std::vector<std::string> P = SplitAt(V, ',');
  if (P.size() != 2)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "--watermark-pos: want LEFT,TOP in percent")));
  double L = ReadNumber(P[0], "--watermark-pos"), T = ReadNumber(P[1], "--watermark-pos");
  // Unlike a crop margin, a position may be exactly 100.
  if (L < 0 || L > 100 || T < 0 || T > 100)
    throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "--watermark-pos: positions are 0 to 100")));
  A.WaterMarkPos = {L, T};
}

// One command line option. Name has no dashes, Help is the untranslated text that ParseCliArgs
// passes through CliText, and Store gets an empty text when the option is a flag. Store may throw
// TUsageError.
struct TCliOption {
  const char* Name;
  const char* ValueName;  // nullptr: a flag
  const char* Help;
  std::function<void(TCliArgs&, const std::string&)> Store;
};

// The options of the settings table's rows that have one.
template <class TRow>
void AddSettingOptions(std::vector<TCliOption>& List, const std::vector<TRow>& Rows) {
  // The stored functions keep a reference to their row, and the option list lives until the
  // program ends, so Rows must be a table that lasts as long and is never resized.
  for (const TRow& Row : Rows) {
    if (!Row.CliOption) continue;
    List.push_back({Row.CliOption, Row.CliValueName, Row.CliHelp,
                    [&Row](TCliArgs& Args, const std::string& Value) {
                      CheckForm(Row.Form, std::string("--") + Row.CliOption, Value);
                      TCliSetting Setting;
                      // TRow is known at compile time, so only the pointer that matches the table
                      // is assigned; the other keeps its default and tells readers which kind of
                      // setting this is.
                      if constexpr (std::is_same_v<TRow, TVideoSettingRow>)
                        Setting.Video = &Row;
                      else
                        Setting.Audio = &Row;
                      Setting.Value = Value;
                      Args.Settings.push_back(Setting);
                    }});
  }
}

// The options of the tag table's rows.
void AddTagOptions(std::vector<TCliOption>& List) {
  // As with the settings, both the stored function and the parsed arguments point into this table,
  // so its rows must outlive them.
  for (const TTagRow& Row : TagSettings())
    List.push_back({Row.CliOption, Row.CliValueName, Row.CliHelp,
                    [&Row](TCliArgs& Args, const std::string& Value) {
                      // An empty value passes even for a number row, so a tag can be given as
                      // empty.
                      if (Row.Number && !Value.empty() && !IsDigits(Value))
                        throw TUsageError(CliText(
                            QT_TRANSLATE_NOOP("Cli", "--%1: want a whole number, not \"%2\""),
                            {Row.CliOption, Value}));
                      Args.Tags.emplace_back(&Row, Value);
                    }});
}

std::vector<TCliOption> MakeCliOptions();

// In the order --help lists them and their values are checked.
const std::vector<TCliOption>& CliOptions() {
  // Built on first use and kept, so the references and pointers handed out from it stay valid.
  static const std::vector<TCliOption> List = MakeCliOptions();
  return List;
}

std::vector<TCliOption> MakeCliOptions() {
  using A = TCliArgs&;
  using V = const std::string&;
  // The order of this list matters twice: help shows it, and when several values are wrong, the
  // first in the list is the one reported. Entries that store their value unchecked leave the
  // judging to CheckCombination or to the code that uses the arguments.
  std::vector<TCliOption> List = {
      {"list-profiles", nullptr,
       QT_TRANSLATE_NOOP("Cli", "Lists the CATALOGUE/N names of the profiles."),
       [](A Args, V) { Args.ListProfiles = true; }},
      {"list-files", nullptr,
       QT_TRANSLATE_NOOP(
           "Cli",
           "Lists the files the folders and files given would convert, one a line, and exits."),
       [](A Args, V) { Args.ListFiles = true; }},
      {"profile", "CATALOGUE/N", QT_TRANSLATE_NOOP("Cli", "The profile to convert with."),
       [](A Args, V Value) { Args.Profile = Value; }},
      {"output", "DIR",
       QT_TRANSLATE_NOOP("Cli", "The folder the converted files go to (default: the catalogue's)."),
       [](A Args, V Value) { Args.Output = Value; }},
      {"ext", "EXT", QT_TRANSLATE_NOOP("Cli", "Setting: the output's extension."), SetExt},
      {"video-codec", "NAME",
       QT_TRANSLATE_NOOP("Cli", "Setting: the profile's video codec choice."),
       [](A Args, V Value) { Args.VideoCodec = Value; }},
      {"audio-codec", "NAME",
       QT_TRANSLATE_NOOP("Cli", "Setting: the profile's audio codec choice."),
       [](A Args, V Value) { Args.AudioCodec = Value; }},
  };
  // A table row that names a CliOption becomes an option here without further code; rows without
  // one are left out.
  AddSettingOptions(List, VideoSettings());
  AddSettingOptions(List, AudioSettings());
  AddTagOptions(List);
  List.insert(
      List.end(),
      {
          {"volume", "PERCENT", QT_TRANSLATE_NOOP("Cli", "Setting: the volume."), SetVolume},
          {"audio-track", "N",
           QT_TRANSLATE_NOOP(
               "Cli",
               "Setting: the source's sound track N, counted from 1 as the details window lists "
               "them."),
           SetAudioTrack},
          {"audio-language", "LANG",
           QT_TRANSLATE_NOOP("Cli",
                             "Setting: the source's first sound track in language LANG "
                             "(\"eng\", \"zh\", \"chi\")."),
           SetAudioLanguage},
          {"trim", "START,END",
           QT_TRANSLATE_NOOP("Cli",
                             "Effect: keep START to END, times as hh:mm:ss or hh:mm:ss.zzz."),
           SetTrim},
          {"crop", "LEFT,TOP,RIGHT,BOTTOM",
           QT_TRANSLATE_NOOP("Cli", "Effect: cut margins, in percent of the picture."), SetCrop},
          {"watermark", "TEXT", QT_TRANSLATE_NOOP("Cli", "Effect: draw TEXT on the picture."),
           SetWaterMark},
          {"watermark-pos", "LEFT,TOP",
           QT_TRANSLATE_NOOP("Cli", "The watermark's place, in percent."), SetWaterMarkPos},
          {"watermark-font", "FONT",
           QT_TRANSLATE_NOOP("Cli",
                             "The watermark's font: "
                             "\"FAMILY,POINTS,#RRGGBB[,bold][,italic][,underline][,strikeout]\"."),
           [](A Args, V Value) { Args.WaterMarkFont = Value; }},
          {"subtitles", "all|none|N[,M...]",
           QT_TRANSLATE_NOOP(
               "Cli",
               "Setting: the subtitle tracks kept as streams, numbered from 1 as the general page "
               "lists them (the source's tracks, then the subtitle files beside it)."),
           [](A Args, V Value) { Args.Subtitles = Value; }},
          {"burn-subtitles", "N",
           QT_TRANSLATE_NOOP("Cli", "Setting: draw subtitle track N into the pictures."),
           SetBurnSubtitles},
          {"always-encode", nullptr,
           QT_TRANSLATE_NOOP(
               "Cli",
               "Setting: encode every stream, also one that already fits the profile and would be "
               "copied as it is."),
           [](A Args, V) { Args.AlwaysEncode = true; }},
          {"jobs", "N",
           QT_TRANSLATE_NOOP(
               "Cli", "Tasks at once (default: as many as the processors and memory allow)."),
           SetJobs},
          {"output-name", "PATTERN",
           QT_TRANSLATE_NOOP(
               "Cli",
               "Output names from PATTERN: {name} (the source's name without extension), {ext}, "
               "{profile}, {n} (a counter); a name taken gets \" (2)\", \" (3)\"... before its "
               "extension."),
           SetOutputName},
          {"manifest", "FILE",
           QT_TRANSLATE_NOOP(
               "Cli", "Appends one JSON line per converted, failed or stopped file to FILE."),
           SetManifest},
          {"resume", nullptr,
           QT_TRANSLATE_NOOP(
               "Cli",
               "Passes over files the manifest has converted with the same profile and settings, "
               "whose output is still there (needs --manifest)."),
           [](A Args, V) { Args.Resume = true; }},
          {"data", "DIR",
           QT_TRANSLATE_NOOP(
               "Cli",
               "The folder holding Profile/ (default: the program's own, beside it or "
               "../share/mevrano, then the working folder)."),
           [](A Args, V Value) { Args.Data = Value; }},
          {"verbose", nullptr,
           QT_TRANSLATE_NOOP("Cli", "Also the converter's informational messages."),
           [](A Args, V) { Args.Verbose = true; }},
      });
  return List;
}

// Only marked for translation here; CliText translates it when the parser is set up.
const char* Description = QT_TRANSLATE_NOOP(
    "Cli",
    "Converts files without a window, through the same profiles and rules as the desktop "
    "program.\n"
    "  mevrano-cli --list-profiles [--data DIR]\n"
    "  mevrano-cli --profile CATALOGUE/N [--output DIR] [options] FILE-OR-FOLDER...\n"
    "Settings take the catalogue's own text forms.");

// The option a word names ("--jobs=3", "-h": "jobs", "h"), or an empty text for a word that
// names none.
QString OptionName(const QString& Word) {
  // A lone "-" and a plain file name name no option.
  if (Word.size() < 2 || Word[0] != '-') return {};
  const qsizetype From = Word.startsWith("--") ? 2 : 1;
  const qsizetype Eq = Word.indexOf('=');
  // For "--jobs=3" From is 2 and Eq is 6, so four characters are taken: "jobs". Without an equals
  // sign the length -1 takes the rest of the word, which for "--" is empty.
  return Word.mid(From, Eq < 0 ? -1 : Eq - From);
}

bool IsFlag(const QString& Name) {
  // The table answers first; the names below belong to the help and version options that Qt adds
  // itself and the table does not hold.
  for (const TCliOption& O : CliOptions())
    if (Name == O.Name) return O.ValueName == nullptr;
  return QStringList{"h", "?", "help", "help-all", "v", "version"}.contains(Name);
}

// Qt's parser reads the whole line before it says what is wrong; this says it in the program's
// own words: an unknown option, a flag given a value, or a value missing at the end.
std::string FaultOf(const QCommandLineParser& Parser, const QStringList& Words) {
  const QStringList Unknown = Parser.unknownOptionNames();
  for (const QString& W : Words) {
    // Words after a bare "--" are file names, even when they start with a dash.
    if (W == "--") break;
    const QString Name = OptionName(W);
    // Cuts the value off for the message: "--foo=3" is shown as "--foo", the name's three
    // characters plus two dashes.
    const QString Shown = W.left(W.startsWith("--") ? Name.size() + 2 : Name.size() + 1);
    if (!Unknown.isEmpty() && Name == Unknown.first())
      return CliText(QT_TRANSLATE_NOOP("Cli", "unknown option %1"), {Shown.toStdString()});
    if (Unknown.isEmpty() && W.contains('=') && IsFlag(Name))
      return CliText(QT_TRANSLATE_NOOP("Cli", "%1 takes no value"), {Shown.toStdString()});
  }
  // With no unknown option and no flag given a value, an option as the last word is taken to lack
  // its value. Anything else falls through to Qt's own text.
  if (Unknown.isEmpty() && !Words.isEmpty() && !OptionName(Words.last()).isEmpty())
    return CliText(QT_TRANSLATE_NOOP("Cli", "%1 needs a value"), {Words.last().toStdString()});
  return Parser.errorText().toStdString();
}

// What needs what, once every option is read.
void CheckCombination(TCliArgs& A) {
  // These two are checked before the merge below, which needs a watermark to write into.
  if ((A.WaterMarkPos || A.WaterMarkFont) && !A.WaterMark)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "--watermark-pos and --watermark-font need --watermark")));
  if (A.WaterMark) {
    if (A.WaterMarkPos) {
      A.WaterMark->Left = A.WaterMarkPos->first;
      A.WaterMark->Top = A.WaterMarkPos->second;
    }
    // ParseFont runs here rather than when the option is stored, because it completes the
    // watermark record; the place set just above is carried through it.
    if (A.WaterMarkFont) A.WaterMark = ParseFont(*A.WaterMarkFont, *A.WaterMark);
  }
  if (A.Resume && A.Manifest.empty())
    throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "--resume needs --manifest")));
  if (A.AudioTrack && A.AudioLanguage)
    throw TUsageError(CliText(QT_TRANSLATE_NOOP(
        "Cli", "--audio-track and --audio-language choose the same thing: give one")));
  // The listing modes return early, so neither of them asks for a profile. The resume and sound
  // track rules above still apply to them.
  if (A.ListFiles) {
    if (A.ListProfiles)
      throw TUsageError(
          CliText(QT_TRANSLATE_NOOP("Cli", "--list-files and --list-profiles exclude each other")));
    if (A.Inputs.empty())
      throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "--list-files needs files or folders")));
    return;
  }
  if (A.ListProfiles) {
    if (!A.Profile.empty() || !A.Inputs.empty())
      throw TUsageError(
          CliText(QT_TRANSLATE_NOOP("Cli", "--list-profiles takes no profile and no files")));
    return;
  }
  if (A.Profile.empty())
    throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "--profile CATALOGUE/N is needed")));
  if (A.Inputs.empty())
    throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "no files or folders to convert")));
}
}  // namespace

// Accepts the characters 0 to 9 alone: no sign, no blanks, and not an empty text. Callers that go
// on to stoi therefore only have to limit the length.
bool IsDigits(const std::string& S) {
  if (S.empty()) return false;
  for (char C : S)
    if (C < '0' || C > '9') return false;
  return true;
}

bool NeedsGuiApplication(int Argc, char** Argv) {
  // These are names that QGuiApplication takes from the command line for itself, so a word with
  // one of them needs that kind of application.
  static const QStringList GuiOptions = {
      "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
      "qwindowicon", "qwindowtitle",       "reverse",       "session", "display", "geometry"};
  for (int I = 1; I < Argc; ++I) {
    const QString Word = QString::fromLocal8Bit(Argv[I]);
    if (Word == "--") break;  // file names from here on
    const QString Name = OptionName(Word);
    // Drawing a watermark needs fonts, which exist only with a QGuiApplication. The place and font
    // options need no test of their own, as they are refused without a watermark.
    if (Name == "watermark" || GuiOptions.contains(Name)) return true;
  }
  return false;
}

namespace {
// The bytes behind a decoded argument: the first raw argument after From that decodes to it.
// Only names that are not valid in the locale's encoding differ from Decoded.toStdString().
std::string RawBytesOf(const QString& Decoded, const std::vector<std::string>& Raw, size_t& From) {
  // The search goes forward from the last match, so two names whose different bytes decode to the
  // same text each get their own bytes. From moves only when something is found.
  for (size_t I = From; I < Raw.size(); ++I)
    if (QString::fromLocal8Bit(Raw[I]) == Decoded) {
      From = I + 1;
      return Raw[I];
    }
  return Decoded.toStdString();
}
}  // namespace

TCliArgs ParseCliArgs(const QStringList& Arguments, const std::vector<std::string>& RawArguments) {
  QCommandLineParser Parser;
  // "-h" and "-v" stay what they are everywhere; a longer word after one dash is a whole name.
  Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  Parser.setApplicationDescription(QString::fromStdString(CliText(Description)));
  const QCommandLineOption Help = Parser.addHelpOption();
  const QCommandLineOption Version = Parser.addVersionOption();
  Parser.addPositionalArgument("files",
                               QString::fromStdString(CliText(QT_TRANSLATE_NOOP(
                                   "Cli", "Files, and folders whose media files are converted."))),
                               "FILE-OR-FOLDER...");
  for (const TCliOption& O : CliOptions()) {
    const QString Help = QString::fromStdString(CliText(O.Help));
    // The value name is what makes Qt expect a value; without it the option is a flag.
    Parser.addOption(O.ValueName ? QCommandLineOption(O.Name, Help, O.ValueName)
                                 : QCommandLineOption(O.Name, Help));
  }
  // The first word is the program's name and is left out of the search for the fault.
  if (!Parser.parse(Arguments)) throw TUsageError(FaultOf(Parser, Arguments.mid(1)));

  TCliArgs A;
  // The option for all help is a separate one that addHelpOption also registers, so it is asked
  // for by name.
  A.Help = Parser.isSet(Help) || Parser.isSet("help-all");
  A.Version = Parser.isSet(Version);
  if (A.Help) A.HelpText = Parser.helpText().toStdString();
  // Returns before any value is checked, so "--help" works beside a wrong option value or without
  // a profile.
  if (A.Help || A.Version) return A;
  // An option given twice is stored once, with its last value: "--jobs 2 --jobs 4" gives 4.
  for (const TCliOption& O : CliOptions())
    if (Parser.isSet(O.Name)) O.Store(A, O.ValueName ? Parser.value(O.Name).toStdString() : "");
  // Index 0 is the program's name, so the search starts at 1.
  size_t From = 1;
  if (Parser.isSet("output")) {
    // Replaces the decoded text stored by the loop above, because a folder name that is not valid
    // in the locale's encoding would not survive decoding.
    A.Output = RawBytesOf(Parser.value("output"), RawArguments, From);
    if (A.Output.empty())
      throw TUsageError(
          CliText(QT_TRANSLATE_NOOP("Cli", "--output: an empty folder name names no folder")));
    // Files may stand before the option, as in "a.mp4 --output out", so their search starts from
    // the beginning again.
    From = 1;
  }
  for (const QString& File : Parser.positionalArguments())
    A.Inputs.push_back(RawBytesOf(File, RawArguments, From));
  // Runs after the inputs are collected, since several of its rules ask whether there are any.
  CheckCombination(A);
  return A;
}
