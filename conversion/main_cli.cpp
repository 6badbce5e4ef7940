// mevrano-cli: converts files in scripts and without a display, through the same road as the
// desktop program: catalogue, item, profile applied, settings and effects stored as the views
// store them, task options, converter, watermark hook.

#include <sys/ioctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/CommaText.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitTools.h"
#include "conversion/ConversionQueue.h"
#include "conversion/MediaFiles.h"
#include "conversion/MediaItemData.h"
#include "conversion/QtDispatcher.h"
#include "conversion/TaskOptions.h"
#include "engine/Dispatcher.h"
#include "engine/FFDecoder.h"
#include "engine/FFEncoder.h"
#include "engine/FFLogger.h"
#include "engine/MediaLibraries.h"

namespace fs = std::filesystem;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitInterrupted = 130;

// The effects editor's seek bar is this many positions wide; its marks are kept in these units.
constexpr int SeekBarMax = 717;

const char* UsageText =
    "usage:\n"
    "  mevrano-cli --list-profiles [--data DIR]\n"
    "  mevrano-cli --profile CATALOGUE/N [--output DIR] [options] FILE-OR-FOLDER...\n"
    "settings (in the catalogue's own text forms):\n"
    "  --ext EXT  --video-codec NAME  --audio-codec NAME  --frame-size WxH|ignore_me\n"
    "  --aspect A|ignore_me  --frame-rate R|ignore_me  --video-bitrate NK|default\n"
    "  --audio-bitrate NK|default  --sample-rate HZ  --channels N  --volume PERCENT\n"
    "effects:\n"
    "  --trim START,END               times as hh:mm:ss or hh:mm:ss.zzz\n"
    "  --crop LEFT,TOP,RIGHT,BOTTOM   percent of the picture\n"
    "  --watermark TEXT  --watermark-pos LEFT,TOP (percent)\n"
    "  --watermark-font \"FAMILY,POINTS,#RRGGBB[,bold][,italic][,underline][,strikeout]\"\n"
    "other:\n"
    "  --jobs N      tasks at once (default: all)\n"
    "  --data DIR    folder holding Profile/ (default: the working folder, then the program's)\n"
    "  --verbose     also the converter's informational messages\n"
    "  --help\n";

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

struct TArgs {
  bool ListProfiles = false;
  bool Verbose = false;
  std::string Profile;
  std::string Output;
  std::string Data;
  int Jobs = 0;
  // Settings, in the order the views would store them after the codec picks.
  std::optional<std::string> Ext, VideoCodec, AudioCodec, FrameSize, Aspect, FrameRate,
      VideoBitrate, AudioBitrate, SampleRate, Channels;
  std::optional<int> Volume;
  std::optional<std::pair<int64_t, int64_t>> Trim;
  std::optional<std::array<double, 4>> Crop;  // left, top, right, bottom
  std::optional<TWaterMarkArgs> WaterMark;
  std::optional<std::pair<double, double>> WaterMarkPos;
  std::optional<std::string> WaterMarkFont;
  std::vector<std::string> Inputs;
};

bool IsDigits(const std::string& S) {
  if (S.empty()) return false;
  for (char C : S)
    if (C < '0' || C > '9') return false;
  return true;
}

double ReadNumber(const std::string& Text, const std::string& What) {
  try {
    size_t Used = 0;
    double V = std::stod(Text, &Used);
    if (Used == Text.size() && std::isfinite(V)) return V;
  } catch (const std::exception&) {
  }
  throw TUsageError(What + ": \"" + Text + "\" is not a number");
}

std::vector<std::string> SplitAt(const std::string& Text, char Sep) {
  std::vector<std::string> Parts;
  std::string Part;
  std::istringstream In(Text);
  while (std::getline(In, Part, Sep)) Parts.push_back(Part);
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
    if (!IsDigits(Fraction) || Fraction.size() > 3)
      throw TUsageError("--trim: \"" + Text + "\" is not a time hh:mm:ss[.zzz]");
  }
  std::vector<std::string> P = SplitAt(Whole, ':');
  if (P.size() != 3 || !IsDigits(P[0]) || P[0].size() > 6 || !IsDigits(P[1]) || P[1].size() != 2 ||
      !IsDigits(P[2]) || P[2].size() != 2 || std::stoi(P[1]) > 59 || std::stoi(P[2]) > 59)
    throw TUsageError("--trim: \"" + Text + "\" is not a time hh:mm:ss[.zzz]");
  while (Fraction.size() < 3) Fraction += '0';
  int64_t Ms = ((std::stoll(P[0]) * 60 + std::stoll(P[1])) * 60 + std::stoll(P[2])) * 1000 +
               std::stoll(Fraction);
  return Ms * 1000;
}

void CheckSizeForm(const std::string& Option, const std::string& V) {
  int W = 0, H = 0;
  if (V == "ignore_me") return;
  if (!SplitFrameSize(V, W, H) || W <= 0 || H <= 0)
    throw TUsageError(Option + ": \"" + V + "\" is not WxH or ignore_me");
}

void CheckBitrateForm(const std::string& Option, const std::string& V) {
  if (V == "default") return;
  if (V.size() < 2 || V.back() != 'K' || !IsDigits(V.substr(0, V.size() - 1)))
    throw TUsageError(Option + ": \"" + V + "\" is not NK (kbit/s, e.g. 768K) or default");
}

void CheckRateForm(const std::string& Option, const std::string& V) {
  if (V == "ignore_me") return;
  // Frame rates and aspects are numbers or ratios (25, 29.97, 30000/1001, 16:9).
  std::string Rest = V;
  for (char& C : Rest)
    if (C == '/' || C == ':' || C == '.') C = '0';
  if (!IsDigits(Rest) || V.front() < '0' || V.front() > '9' || V.back() < '0' || V.back() > '9')
    throw TUsageError(Option + ": \"" + V + "\" is not a number, a ratio or ignore_me");
}

TWaterMarkArgs ParseFont(const std::string& Text, TWaterMarkArgs W) {
  std::vector<std::string> P = SplitAt(Text, ',');
  if (P.size() < 3) throw TUsageError("--watermark-font: want \"FAMILY,POINTS,#RRGGBB[,bold]...\"");
  if (P[0].empty()) throw TUsageError("--watermark-font: the family is empty");
  if (!IsDigits(P[1]) || P[1].size() > 4 || std::stoi(P[1]) == 0)
    throw TUsageError("--watermark-font: \"" + P[1] + "\" is not a point size");
  const std::string& C = P[2];
  if (C.size() != 7 || C[0] != '#' ||
      C.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw TUsageError("--watermark-font: \"" + C + "\" is not a colour #RRGGBB");
  unsigned long Rgb = std::stoul(C.substr(1), nullptr, 16);
  W.HasFont = true;
  W.FontName = P[0];
  W.FontSize = std::stoi(P[1]);
  // The record keeps colours as 0x00BBGGRR.
  W.FontColor =
      static_cast<TColorValue>(((Rgb >> 16) & 0xFF) | (Rgb & 0xFF00) | ((Rgb & 0xFF) << 16));
  for (size_t I = 3; I < P.size(); ++I) {
    if (P[I] == "bold")
      W.FontStyle.Include(TFontStyle::Bold);
    else if (P[I] == "italic")
      W.FontStyle.Include(TFontStyle::Italic);
    else if (P[I] == "underline")
      W.FontStyle.Include(TFontStyle::Underline);
    else if (P[I] == "strikeout")
      W.FontStyle.Include(TFontStyle::StrikeOut);
    else
      throw TUsageError("--watermark-font: unknown style \"" + P[I] + "\"");
  }
  return W;
}

TArgs ParseArgs(const std::vector<std::string>& Argv) {
  TArgs A;
  bool OptionsEnded = false;
  for (size_t I = 0; I < Argv.size(); ++I) {
    std::string Arg = Argv[I];
    if (OptionsEnded || Arg.size() < 2 || Arg.compare(0, 2, "--") != 0) {
      A.Inputs.push_back(Arg);
      continue;
    }
    if (Arg == "--") {
      OptionsEnded = true;
      continue;
    }
    std::optional<std::string> Inline;
    if (size_t Eq = Arg.find('='); Eq != std::string::npos) {
      Inline = Arg.substr(Eq + 1);
      Arg = Arg.substr(0, Eq);
    }
    auto Flag = [&](const char* Name) {
      if (Arg != Name) return false;
      if (Inline) throw TUsageError(std::string(Name) + " takes no value");
      return true;
    };
    auto Value = [&]() -> std::string {
      if (Inline) return *Inline;
      if (I + 1 >= Argv.size()) throw TUsageError(Arg + " needs a value");
      return Argv[++I];
    };
    if (Flag("--help"))
      throw TUsageError("");
    else if (Flag("--list-profiles"))
      A.ListProfiles = true;
    else if (Flag("--verbose"))
      A.Verbose = true;
    else if (Arg == "--profile")
      A.Profile = Value();
    else if (Arg == "--output")
      A.Output = Value();
    else if (Arg == "--data")
      A.Data = Value();
    else if (Arg == "--jobs") {
      std::string V = Value();
      if (!IsDigits(V) || V.size() > 4 || std::stoi(V) < 1)
        throw TUsageError("--jobs: \"" + V + "\" is not a count of 1 or more");
      A.Jobs = std::stoi(V);
    } else if (Arg == "--ext") {
      std::string V = Value();
      if (V.empty() || V.find_first_of("./ ") != std::string::npos)
        throw TUsageError("--ext: \"" + V + "\" is not an extension without its dot");
      A.Ext = V;
    } else if (Arg == "--video-codec")
      A.VideoCodec = Value();
    else if (Arg == "--audio-codec")
      A.AudioCodec = Value();
    else if (Arg == "--frame-size") {
      A.FrameSize = Value();
      CheckSizeForm(Arg, *A.FrameSize);
    } else if (Arg == "--aspect") {
      A.Aspect = Value();
      CheckRateForm(Arg, *A.Aspect);
    } else if (Arg == "--frame-rate") {
      A.FrameRate = Value();
      CheckRateForm(Arg, *A.FrameRate);
    } else if (Arg == "--video-bitrate") {
      A.VideoBitrate = Value();
      CheckBitrateForm(Arg, *A.VideoBitrate);
    } else if (Arg == "--audio-bitrate") {
      A.AudioBitrate = Value();
      CheckBitrateForm(Arg, *A.AudioBitrate);
    } else if (Arg == "--sample-rate") {
      A.SampleRate = Value();
      if (!IsDigits(*A.SampleRate) || A.SampleRate->size() > 6 || std::stoi(*A.SampleRate) == 0)
        throw TUsageError("--sample-rate: \"" + *A.SampleRate + "\" is not a rate in Hz");
    } else if (Arg == "--channels") {
      A.Channels = Value();
      if (!IsDigits(*A.Channels) || A.Channels->size() > 2 || std::stoi(*A.Channels) == 0)
        throw TUsageError("--channels: \"" + *A.Channels + "\" is not a channel count");
    } else if (Arg == "--volume") {
      std::string V = Value();
      std::string Digits = V.back() == '%' ? V.substr(0, V.size() - 1) : V;
      if (!IsDigits(Digits) || Digits.size() > 4)
        throw TUsageError("--volume: \"" + V + "\" is not a percentage");
      A.Volume = VolumeFromText(V);
    } else if (Arg == "--trim") {
      std::vector<std::string> P = SplitAt(Value(), ',');
      if (P.size() != 2) throw TUsageError("--trim: want START,END");
      int64_t Start = ReadTime(P[0]), End = ReadTime(P[1]);
      if (End <= Start) throw TUsageError("--trim: the end must come after the start");
      A.Trim = {Start, End};
    } else if (Arg == "--crop") {
      std::vector<std::string> P = SplitAt(Value(), ',');
      if (P.size() != 4) throw TUsageError("--crop: want LEFT,TOP,RIGHT,BOTTOM in percent");
      std::array<double, 4> C{};
      for (int K = 0; K < 4; ++K) {
        C[K] = ReadNumber(P[K], "--crop");
        if (C[K] < 0 || C[K] >= 100) throw TUsageError("--crop: margins are 0 to below 100");
      }
      if (C[0] + C[2] >= 100 || C[1] + C[3] >= 100)
        throw TUsageError("--crop: the margins leave no picture");
      A.Crop = C;
    } else if (Arg == "--watermark") {
      TWaterMarkArgs W;
      W.Text = Value();
      // As in the effects editor: a text of blanks only cannot be applied.
      if (W.Text.find_first_not_of(" \t") == std::string::npos)
        throw TUsageError("--watermark: the text is empty");
      A.WaterMark = W;
    } else if (Arg == "--watermark-pos") {
      std::vector<std::string> P = SplitAt(Value(), ',');
      if (P.size() != 2) throw TUsageError("--watermark-pos: want LEFT,TOP in percent");
      double L = ReadNumber(P[0], "--watermark-pos"), T = ReadNumber(P[1], "--watermark-pos");
      if (L < 0 || L > 100 || T < 0 || T > 100)
        throw TUsageError("--watermark-pos: positions are 0 to 100");
      A.WaterMarkPos = {L, T};
    } else if (Arg == "--watermark-font") {
      A.WaterMarkFont = Value();
    } else {
      throw TUsageError("unknown option " + Arg);
    }
  }
  if ((A.WaterMarkPos || A.WaterMarkFont) && !A.WaterMark)
    throw TUsageError("--watermark-pos and --watermark-font need --watermark");
  if (A.WaterMark) {
    if (A.WaterMarkPos) {
      A.WaterMark->Left = A.WaterMarkPos->first;
      A.WaterMark->Top = A.WaterMarkPos->second;
    }
    if (A.WaterMarkFont) A.WaterMark = ParseFont(*A.WaterMarkFont, *A.WaterMark);
  }
  if (A.ListProfiles) {
    if (!A.Profile.empty() || !A.Inputs.empty())
      throw TUsageError("--list-profiles takes no profile and no files");
    return A;
  }
  if (A.Profile.empty()) throw TUsageError("--profile CATALOGUE/N is needed");
  if (A.Inputs.empty()) throw TUsageError("no files or folders to convert");
  return A;
}

// The folder whose Profile/ holds the catalogue.
std::string FindDataFolder(const std::string& Given) {
  if (!Given.empty()) return Given;
  auto HasCatalogue = [](const fs::path& P) {
    std::error_code Ec;
    return fs::exists(P / "Profile" / "general.xml", Ec);
  };
  std::error_code Ec;
  fs::path Work = fs::current_path(Ec);
  if (!Ec && HasCatalogue(Work)) return Work.string();
  fs::path Exe = QCoreApplication::applicationDirPath().toStdString();
  for (const fs::path& P : {Exe, Exe / ".." / "share" / "mevrano"})
    if (HasCatalogue(P)) return fs::weakly_canonical(P, Ec).string();
  return Work.string();  // the loader then says what is missing
}

// Progress display: on a terminal one bar per file, redrawn in place; otherwise one line per
// progress report. Results (OK / FAILED) go to standard output, everything else to standard error.
class TConsole {
 public:
  explicit TConsole(bool Terminal) : FTerminal(Terminal) {}

  void AddFile(TMediaItemData* Item, const std::string& Name) {
    FOrder.push_back(Item);
    FRows[Item] = TRow{Name};
  }
  void Start() {
    FStarted = std::chrono::steady_clock::now();
    for (auto& [Item, Row] : FRows) Row.Began = FStarted;
    Draw();
  }
  void Progress(TMediaItemData* Item, int64_t Current, int64_t Total) {
    auto It = FRows.find(Item);
    if (It == FRows.end()) return;
    TRow& R = It->second;
    R.Current = Current;
    R.Total = Total;
    if (FTerminal) {
      Draw();
    } else {
      std::fprintf(stderr, "%s\t%s\n", R.Name.c_str(), StatusOf(R).c_str());
      std::fflush(stderr);
    }
  }
  void Done(TMediaItemData* Item, const std::string& Status) {
    auto It = FRows.find(Item);
    if (It == FRows.end()) return;
    It->second.Finished = true;
    It->second.Final = Status;
    Draw();
  }
  // A line for standard output, kept clear of the bars.
  void Result(const std::string& Line) {
    Erase();
    std::fprintf(stdout, "%s\n", Line.c_str());
    std::fflush(stdout);
    Draw();
  }
  void Message(const std::string& Line) {
    Erase();
    std::fprintf(stderr, "%s\n", Line.c_str());
    std::fflush(stderr);
    Draw();
  }

 private:
  struct TRow {
    std::string Name;
    int64_t Current = 0;
    int64_t Total = 0;
    bool Finished = false;
    std::string Final;
    std::chrono::steady_clock::time_point Began;
  };

  std::string StatusOf(const TRow& R) const {
    char Buffer[160];
    double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - R.Began).count();
    double Speed = Seconds > 0 ? (R.Current / 1e6) / Seconds : 0;
    if (R.Total <= 0) {
      if (R.Current <= 0) return "waiting";
      // Without a known length: how far it got, and how fast.
      std::snprintf(Buffer, sizeof Buffer, "%s  %.1fx",
                    TPFTools().TimeText(R.Current).substr(0, 8).c_str(), Speed);
      return Buffer;
    }
    int Percent = static_cast<int>(std::min<int64_t>(100, R.Current * 100 / R.Total));
    std::string Left = "--:--:--";
    if (Speed > 0) {
      double Rest = (R.Total - R.Current) / 1e6 / Speed;
      Left = TPFTools().TimeText(static_cast<int64_t>(std::max(0.0, Rest) * 1e6)).substr(0, 8);
    }
    std::snprintf(Buffer, sizeof Buffer, "%3d%%  %.1fx  %s left", Percent, Speed, Left.c_str());
    return Buffer;
  }

  void Erase() {
    if (!FTerminal || FDrawn == 0) return;
    for (int I = 0; I < FDrawn; ++I) std::fprintf(stderr, "\x1b[1A\x1b[2K");
    std::fprintf(stderr, "\r");
    FDrawn = 0;
  }

  void Draw() {
    if (!FTerminal || FStarted == std::chrono::steady_clock::time_point()) return;
    Erase();
    for (TMediaItemData* Item : FOrder) {
      const TRow& R = FRows[Item];
      std::string Bar;
      if (R.Finished) {
        Bar = R.Final;
      } else {
        int Filled =
            R.Total > 0 ? static_cast<int>(std::min<int64_t>(30, R.Current * 30 / R.Total)) : 0;
        Bar = "[" + std::string(Filled, '#') + std::string(30 - Filled, '.') + "] " + StatusOf(R);
      }
      std::string Name = R.Name.size() > 32 ? "..." + R.Name.substr(R.Name.size() - 29) : R.Name;
      char Line[512];
      std::snprintf(Line, sizeof Line, "%-32s %s", Name.c_str(), Bar.c_str());
      // A line that wraps would throw the count of lines to redraw off.
      std::string Text = Line;
      const size_t Columns = TerminalColumns();
      if (Columns > 1 && Text.size() >= Columns) Text = Cut(Text, Columns - 1);
      std::fprintf(stderr, "%s\n", Text.c_str());
      ++FDrawn;
    }
    std::fflush(stderr);
  }

  static size_t TerminalColumns() {
    winsize Size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &Size) == 0 && Size.ws_col > 0) return Size.ws_col;
    return 0;
  }
  // The first Bytes bytes of a UTF-8 text, not splitting a character (names may be Chinese).
  static std::string Cut(const std::string& Text, size_t Bytes) {
    size_t End = std::min(Bytes, Text.size());
    while (End > 0 && End < Text.size() && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80)
      --End;
    return Text.substr(0, End);
  }

  bool FTerminal;
  std::vector<TMediaItemData*> FOrder;
  std::map<TMediaItemData*, TRow> FRows;
  std::chrono::steady_clock::time_point FStarted{};
  int FDrawn = 0;
};

std::atomic<int> GInterrupt{0};

void OnSignal(int Signal) {
  GInterrupt.store(Signal);
  // A second Ctrl-C ends the program at once.
  std::signal(Signal, SIG_DFL);
}

void StoreSettings(TMediaItemData& Data, const TArgs& A) {
  TMediaInfo& Item = Data.Info();
  // The parameter pages: a codec pick copies the choice's values, the other lists store the
  // picked text; then the rows are refreshed (which resolves "default" bit rates).
  if (A.VideoCodec && !PickVideoCodec(Item, *A.VideoCodec))
    throw TUsageError("the profile has no video codec choice named \"" + *A.VideoCodec + "\"");
  if (A.AudioCodec && !PickAudioCodec(Item, *A.AudioCodec))
    throw TUsageError("the profile has no audio codec choice named \"" + *A.AudioCodec + "\"");
  if (A.Ext) Item.OutputExt = *A.Ext;
  if (A.FrameSize) Item.FrameSize = *A.FrameSize;
  if (A.Aspect) Item.Aspect = *A.Aspect;
  if (A.FrameRate) Item.FrameRate = *A.FrameRate;
  if (A.VideoBitrate) Item.VideoBitrate = *A.VideoBitrate;
  if (A.AudioBitrate) Item.AudioBitrate = *A.AudioBitrate;
  if (A.SampleRate) Item.SampleRate = *A.SampleRate;
  if (A.Channels) Item.Channels = *A.Channels;
  if (A.Volume) Item.Volume = *A.Volume;
  Data.RefreshSize();

  // The effects editor, each effect applied.
  if (A.Trim) {
    Item.DurationEft = std::make_unique<TDurationEft>();
    TDurationEft& T = *Item.DurationEft;
    T.Applied = true;
    T.StartTime = A.Trim->first;
    T.DurationTime = A.Trim->second - A.Trim->first;
    const int64_t D = Data.SourceDuration();
    auto Mark = [D](int64_t Time) {
      if (D <= 0) return 0;
      return static_cast<int>(std::llround(std::min<double>(1.0, double(Time) / D) * SeekBarMax));
    };
    T.StartMark = Mark(A.Trim->first);
    T.EndMark = Mark(A.Trim->second);
  }
  if (A.Crop) {
    Item.CropEft = std::make_unique<TCropEft>();
    Item.CropEft->Applied = true;
    Item.CropEft->LeftPercent = (*A.Crop)[0];
    Item.CropEft->TopPercent = (*A.Crop)[1];
    Item.CropEft->RightPercent = (*A.Crop)[2];
    Item.CropEft->BottomPercent = (*A.Crop)[3];
  }
  if (A.WaterMark) {
    Item.WaterMarkEft = std::make_unique<TWarterMarkEft>();
    TWarterMarkEft& W = *Item.WaterMarkEft;
    W.Applied = true;
    W.Text = A.WaterMark->Text;
    W.LeftPercent = A.WaterMark->Left;
    W.TopPercent = A.WaterMark->Top;
    if (A.WaterMark->HasFont) {
      W.FontName = A.WaterMark->FontName;
      W.FontSize = A.WaterMark->FontSize;
      W.FontColor = A.WaterMark->FontColor;
      W.FontStyle = A.WaterMark->FontStyle;
    }
  }
  Data.RefreshSize();  // a trim changes the estimate
}

TProfile* FindProfile(TPfDataAdapter& Hub, const std::string& Ref) {
  size_t Slash = Ref.find_last_of('/');
  if (Slash == std::string::npos || !IsDigits(Ref.substr(Slash + 1)) || Ref.size() - Slash > 6)
    throw TUsageError("--profile: \"" + Ref + "\" is not CATALOGUE/N");
  const TProfileList* Profiles = Hub.FindCatalogProfiles(Ref.substr(0, Slash));
  size_t N = std::stoul(Ref.substr(Slash + 1));
  if (!Profiles) return nullptr;
  if (N >= Profiles->size()) return nullptr;
  return (*Profiles)[N].get();
}

int ListProfiles(TPfDataAdapter& Hub) {
  std::set<std::string> Seen;
  for (const TCatalogLine& Line : Hub.DataService->General->Catalogs) {
    // A second catalogue of the same name cannot be reached by name; only the first is listed.
    if (!Seen.insert(Line.Name).second) continue;
    const TProfileList& Profiles = Line.Catalog->Profiles;
    for (size_t N = 0; N < Profiles.size(); ++N)
      std::printf("%s/%zu\t%s\t%s\n", Line.Catalog->Name.c_str(), N, Profiles[N]->FullName.c_str(),
                  Profiles[N]->DefaultExt.c_str());
  }
  return ExitOk;
}

int Run(int Argc, char** Argv) {
  TArgs A;
  try {
    A = ParseArgs(std::vector<std::string>(Argv + 1, Argv + Argc));
  } catch (const TUsageError& E) {
    if (*E.what()) {
      std::fprintf(stderr, "mevrano-cli: %s (see mevrano-cli --help)\n", E.what());
      return ExitUsage;
    }
    std::fputs(UsageText, stdout);
    return ExitOk;
  }

  TPfDataAdapter Hub(FindDataFolder(A.Data));
  if (!Hub.Loaded) {
    std::fprintf(stderr, "mevrano-cli: cannot load the profile catalogue: %s\n",
                 Hub.LoadErrorText.c_str());
    return ExitUsage;
  }
  if (A.ListProfiles) return ListProfiles(Hub);

  TProfile* Profile = nullptr;
  try {
    Profile = FindProfile(Hub, A.Profile);
  } catch (const TUsageError& E) {
    std::fprintf(stderr, "mevrano-cli: %s\n", E.what());
    return ExitUsage;
  }
  if (!Profile) {
    std::fprintf(stderr, "mevrano-cli: unknown profile \"%s\" (see --list-profiles)\n",
                 A.Profile.c_str());
    return ExitUsage;
  }

  // Codec choices are checked before any file is looked at, so a misspelt name writes nothing.
  {
    TMediaInfo Scratch;
    Scratch.Profile = Profile;
    const char* Bad = nullptr;
    if (A.VideoCodec && !PickVideoCodec(Scratch, *A.VideoCodec))
      Bad = "video";
    else if (A.AudioCodec && !PickAudioCodec(Scratch, *A.AudioCodec))
      Bad = "audio";
    if (Bad) {
      std::string Names;
      auto List = [&Names](const auto& Choices) {
        for (const auto& C : Choices) Names += (Names.empty() ? "" : ", ") + C->Name;
      };
      if (*Bad == 'v')
        List(Profile->VideoCodecs);
      else
        List(Profile->AudioCodecs);
      std::fprintf(stderr,
                   "mevrano-cli: the profile has no %s codec choice named \"%s\" (it has: %s)\n",
                   Bad, (*Bad == 'v' ? *A.VideoCodec : *A.AudioCodec).c_str(),
                   Names.empty() ? "none" : Names.c_str());
      return ExitUsage;
    }
  }

  if (!A.Output.empty()) {
    std::error_code Ec;
    if (!fs::is_directory(A.Output, Ec)) {
      std::fprintf(stderr, "mevrano-cli: the output folder \"%s\" %s\n", A.Output.c_str(),
                   fs::exists(A.Output, Ec) ? "is not a folder" : "does not exist");
      return ExitUsage;
    }
    Hub.SetOutputPath(fs::path(A.Output).lexically_normal().string());
    if (Hub.OutputPath.size() > 1 && Hub.OutputPath.back() == '/') Hub.OutputPath.pop_back();
  } else {
    std::error_code Ec;
    fs::create_directories(Hub.OutputPath, Ec);
    if (!fs::is_directory(Hub.OutputPath, Ec)) {
      std::fprintf(stderr, "mevrano-cli: cannot make the output folder \"%s\"\n",
                   Hub.OutputPath.c_str());
      return ExitUsage;
    }
  }

  std::string LibError;
  if (!LibrariesLoaded() && !LoadLibraries(Hub.AppPath + Hub.LibAVPath, LibError)) {
    std::fprintf(stderr, "mevrano-cli: %s\n", LibError.c_str());
    return ExitUsage;
  }

  TConsole Console(isatty(STDERR_FILENO) != 0);
  TFFLogger Logger;
  Logger.SetLevel(A.Verbose ? TLogLevel::llInfo : TLogLevel::llError);
  Logger.OnLog = [&Console](uint64_t Thread, TLogLevel Level, const std::string& Message) {
    std::string Line = Message;
    while (!Line.empty() && (Line.back() == '\n' || Line.back() == '\r')) Line.pop_back();
    Console.Message(LoggerLine(Thread, Level, Line));
  };

  // The files: folders give the media files below them, as the folder command collects them.
  std::vector<std::string> Files;
  for (const std::string& In : A.Inputs) {
    std::error_code Ec;
    if (fs::is_directory(In, Ec)) {
      std::vector<std::string> Found = MediaFilesBelow(In);
      if (Found.empty()) Console.Message("mevrano-cli: no media files below " + In);
      Files.insert(Files.end(), Found.begin(), Found.end());
    } else {
      Files.push_back(In);
    }
  }

  int ExitCode = ExitOk;
  std::vector<std::unique_ptr<TMediaItemData>> Items;
  std::map<TMediaItemData*, std::string> Outputs;
  TPFTools Tools;
  for (size_t I = 0; I < Files.size(); ++I) {
    TFFDecoder Decoder;
    if (!Decoder.LoadFile(Files[I], "")) {
      Console.Result("FAILED\t" + Files[I] + "\t" + Decoder.LastErrorText());
      ExitCode = ExitFailed;
      continue;
    }
    auto Data = std::make_unique<TMediaItemData>();
    Data->LoadMedia(Decoder);
    Tools.RandomName16(Data->Info().ItemName);
    Data->Info().ItemName += std::to_string(I);
    Data->ApplyProfile(Profile);
    try {
      StoreSettings(*Data, A);
    } catch (const TUsageError& E) {
      std::fprintf(stderr, "mevrano-cli: %s\n", E.what());
      return ExitUsage;
    }
    Items.push_back(std::move(Data));
  }

  int Interrupted = 0;
  TFFEncoder Encoder;
  TQueueEvents Events;
  Events.Log = [&Console](const std::string& Line) {
    if (!Line.empty()) Console.Message(Line);
  };
  Events.Progress = [&Console](TMediaItemData& Item, int64_t Current, int64_t Total) {
    Console.Progress(&Item, Current, Total);
  };
  Events.TaskEnded = [&](TMediaItemData& Item, bool Finished, bool Failed,
                         const std::string& ErrorText) {
    const std::string& In = Item.Info().FilePath;
    if (Finished) {
      Console.Done(&Item, "OK");
      Console.Result("OK\t" + In + "\t" + Outputs[&Item]);
      return;
    }
    ExitCode = ExitFailed;
    std::string Reason = Failed ? ErrorText : StateText(TItemState::Stopped);
    if (Reason.empty()) Reason = "conversion failed";
    Console.Done(&Item, "FAILED");
    Console.Result("FAILED\t" + In + "\t" + Reason);
  };
  Events.RunEnded = [] { QCoreApplication::exit(0); };
  TConversionQueue Queue(Encoder, Events);

  TTaskOptionsEnv Env;
  Env.OutputPath = Hub.OutputPath;
  for (auto& Data : Items) {
    if (Queue.QueueItem(*Data, Env)) {
      Outputs[Data.get()] = Queue.LastOutputFile();
      Console.AddFile(Data.get(), Data->Info().FileName);
    } else {
      Console.Result("FAILED\t" + Data->Info().FilePath + "\t" + Queue.LastErrorText());
      ExitCode = ExitFailed;
    }
  }
  if (Queue.TaskCount() == 0) return ExitCode;

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  QTimer Watch;
  QObject::connect(&Watch, &QTimer::timeout, [&] {
    if (Interrupted || GInterrupt.load() == 0) return;
    Interrupted = GInterrupt.load();
    Console.Message("mevrano-cli: stopping every task");
    Queue.StopAll();
  });
  Watch.start(100);

  Console.Start();
  if (!Queue.StartTasks(A.Jobs)) {
    std::fprintf(stderr, "mevrano-cli: %s\n", TConversionQueue::BusyText());
    return ExitFailed;
  }
  if (Queue.Converting()) QCoreApplication::exec();
  Watch.stop();
  if (Interrupted) return Interrupted == SIGINT ? ExitInterrupted : 128 + Interrupted;
  return ExitCode;
}

}  // namespace

// Qt's own chatter about the session (no runtime folder and the like) means nothing to a script.
void QuietQtMessages(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Type == QtDebugMsg || Type == QtInfoMsg) return;
  if (Message.startsWith(QStringLiteral("QStandardPaths:"))) return;
  std::fprintf(stderr, "%s\n", Message.toLocal8Bit().constData());
}

int main(int Argc, char** Argv) {
  qInstallMessageHandler(QuietQtMessages);
  // Text is drawn with QPainter, which needs a GUI application. It never opens a window, so the
  // offscreen platform serves unless the user names another: a display that is set but cannot
  // be reached (a stale DISPLAY over ssh) would otherwise end the program before it starts.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication App(Argc, Argv);
  TQtDispatcher Dispatcher;
  InstallDispatcher(&Dispatcher);
  int Code = Run(Argc, Argv);
  InstallDispatcher(nullptr);
  return Code;
}
