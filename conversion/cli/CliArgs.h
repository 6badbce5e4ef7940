#pragma once
// mevrano-cli's command line: the options, their checks, and the record they fill.

#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/CodecSettings.h"
#include "catalogue/EntyWaterMarkEft.h"
#include "catalogue/TagSettings.h"

// A command line the program cannot take: the message is shown and the program exits with 2.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TWaterMarkArgs {
  std::string Text;
  double Left = 0, Top = 0;
  bool HasFont = false;
  std::string FontName;
  int FontSize = 0;
  TColorValue FontColor = 0;
  TFontStyles FontStyle;
};

// One codec setting given on the command line (a row of catalogue/CodecSettings.h), as checked.
struct TCliSetting {
  const TVideoSettingRow* Video = nullptr;  // one of the two
  const TAudioSettingRow* Audio = nullptr;
  std::string Value;
};

struct TCliArgs {
  bool Help = false;
  bool Version = false;
  bool ListProfiles = false;
  bool ListFiles = false;
  bool Verbose = false;
  bool AlwaysEncode = false;  // encode streams that could be copied as they are
  std::string Profile;
  std::string Output;
  std::string Data;
  int Jobs = 0;
  // Batches: the manifest appended to (empty: none), whether it is read to pass over what is
  // converted, and the output name pattern (empty: the source name, "_(new)_" and letters).
  std::string Manifest;
  bool Resume = false;
  std::string OutputName;
  std::optional<std::string> Ext, VideoCodec, AudioCodec;
  // The codec settings, in the settings table's order; stored after the codec picks, as the
  // pages store them.
  std::vector<TCliSetting> Settings;
  // Tags given on the command line (rows of catalogue/TagSettings.h); they replace the source's.
  std::vector<std::pair<const TTagRow*, std::string>> Tags;
  std::optional<int> Volume;
  // The sound track: by number (counted from 0 here) or by language.
  std::optional<int> AudioTrack;
  std::optional<std::string> AudioLanguage;
  std::optional<std::pair<int64_t, int64_t>> Trim;
  std::optional<std::string> Subtitles;  // "all", "none", "N[,M...]"
  std::optional<int> BurnSubtitles;      // the track drawn into the pictures, from 1
  std::optional<std::array<double, 4>> Crop;  // left, top, right, bottom
  std::optional<TWaterMarkArgs> WaterMark;
  std::optional<std::pair<double, double>> WaterMarkPos;
  std::optional<std::string> WaterMarkFont;
  std::vector<std::string> Inputs;
  std::string HelpText;  // for --help
};

// Arguments as QCoreApplication::arguments() gives them, the program's name first. Throws
// TUsageError; --help and --version only set their flags (and HelpText). RawArguments are the
// same arguments as the bytes the program was given (argv): file and folder names are taken
// from them, so a name in another encoding than the locale's still names its file.
TCliArgs ParseCliArgs(const QStringList& Arguments,
                      const std::vector<std::string>& RawArguments = {});

bool IsDigits(const std::string& S);

// Whether the program's words (argv, the program's name first) need a GUI application: a
// watermark's text is drawn with Qt's fonts, and Qt's own GUI options (-platform, -display, …)
// are read by one. Without either a core application serves, and the process keeps the
// platform layer's memory out of every conversion.
bool NeedsGuiApplication(int Argc, char** Argv);
