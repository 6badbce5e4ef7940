/*
 * Reads the command line in two independent ways that share the Options table.
 * ParseDesktopCommandLine uses QCommandLineParser on the full argument list and yields switches,
 * texts, an error and paths. DesktopPathArguments walks plain byte strings and returns just the
 * names, without decoding them. An option added to the table is known to both, but a new one still
 * needs its own line in ParseDesktopCommandLine to reach the result.
 */
#include "app/UnitCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// ValueName decides more than the help text: when it is set, both readers take the following word
// as the option's value instead of a file.
struct TDesktopOption {
  const char* Name;
  const char* ValueName;  // nullptr for a switch
  const char* Help;
};

// Every option of the desktop program, in the order --help lists them.
const TDesktopOption Options[] = {
    {"new-window", nullptr,
     "Opens a window of its own even while another Mevrano window runs (without it, the files "
     "named are handed to that window)."},
    {"preview-play", "FILE",
     "Starts without the splash's pause, adds FILE to the list, plays it in the preview panel and "
     "quits when playback stops (exit status 1 when FILE does not play). Also "
     "MEVRANO_PREVIEW_PLAY=FILE in the environment."},
};

// Qt's own options, which QApplication takes out later: known here so that they are no error
// while the line is read before the window system starts. Most take a value.
const char* const QtOptionsWithValue[] = {"platform",
                                          "platformpluginpath",
                                          "platformtheme",
                                          "plugin",
                                          "qwindowgeometry",
                                          "qwindowicon",
                                          "qwindowtitle",
                                          "display",
                                          "name",
                                          "style",
                                          "stylesheet",
                                          "session",
                                          "geometry",
                                          "title",
                                          "icon",
                                          "qmljsdebugger",
                                          "font",
                                          "fn",
                                          "bg",
                                          "background",
                                          "fg",
                                          "foreground",
                                          "btn",
                                          "button",
                                          "im",
                                          "inputstyle",
                                          "visual",
                                          "ncols",
                                          "cmap",
                                          "dialogs"};
const char* const QtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Registers Qt's options so that the parser accepts them, hidden so that --help lists just the
// program's own.
void AddQtOptions(QCommandLineParser& Parser) {
  for (const char* Name : QtOptionsWithValue) {
    // The value name makes the parser consume the next word. Without it, "-style fusion" would
    // leave "fusion" behind as a file to add.
    QCommandLineOption O(Name, QString(), "value");
    O.setFlags(QCommandLineOption::HiddenFromHelp);
    Parser.addOption(O);
  }
  for (const char* Name : QtSwitches) {
    QCommandLineOption O(Name);
    O.setFlags(QCommandLineOption::HiddenFromHelp);
    Parser.addOption(O);
  }
}

const char* const Description =
    "Converts video, audio and pictures with profiles for the iPhone generations and the common "
    "video, audio, disc and web formats; trims, crops, stamps a text watermark and previews.\n"
    "Files named on the command line are added to the list; a folder adds the media files below "
    "it. The interface is in Chinese or English, following the desktop's language.\n"
    "Qt's own options (such as -platform or -style) are taken as well.";

}  // namespace

TDesktopCommandLine ParseDesktopCommandLine(const QStringList& Arguments) {
  QCommandLineParser Parser;
  // Qt's options are words after one dash ("-platform"), as ours may be.
  Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  Parser.setApplicationDescription(Description);
  const QCommandLineOption Help = Parser.addHelpOption();
  const QCommandLineOption Version = Parser.addVersionOption();
  for (const TDesktopOption& O : Options)
    Parser.addOption(O.ValueName ? QCommandLineOption(O.Name, O.Help, O.ValueName)
                                 : QCommandLineOption(O.Name, O.Help));
  AddQtOptions(Parser);
  Parser.addPositionalArgument("files", "Media files, and folders whose media files are added.",
                               "[FILE|FOLDER...]");

  TDesktopCommandLine Line;
  // parse() only reports, whereas process() would print and end the program itself; here the
  // caller decides what to do with help, version and errors.
  const bool Parsed = Parser.parse(Arguments);
  // addHelpOption also registers "help-all", which has to be asked for by name because the
  // returned option stands for the plain help.
  Line.Help = Parser.isSet(Help) || Parser.isSet("help-all");
  Line.Version = Parser.isSet(Version);
  Line.HelpText = Parser.helpText();
  Line.VersionText =
      QCoreApplication::applicationName() + " " + QCoreApplication::applicationVersion() + "\n";
  if (!Parsed) Line.Error = Parser.errorText();
  // After help, version or an error the remaining fields keep their defaults, so Paths is empty
  // and PreviewPlay is blank. The texts above are filled in every case.
  if (Line.Help || Line.Version || !Parsed) return Line;
  Line.PreviewPlay = Parser.value("preview-play");
  Line.NewWindow = Parser.isSet("new-window");
  for (const QString& Path : Parser.positionalArguments()) Line.Paths.push_back(Path.toStdString());
  return Line;
}

// Reports no errors: an option it does not know is dropped as a single word, and a word after it
// counts as a name.
std::vector<std::string> DesktopPathArguments(const std::vector<std::string>& Words) {
  std::vector<std::string> Paths;
  bool OptionsEnded = false;
  for (size_t I = 0; I < Words.size(); ++I) {
    const std::string& W = Words[I];
    // An empty word and a lone "-" are shorter than two characters and count as names. After "--"
    // even a word such as "-clip.mp4" does.
    if (OptionsEnded || W.size() < 2 || W[0] != '-') {
      Paths.push_back(W);
      continue;
    }
    if (W == "--") {
      OptionsEnded = true;
      continue;
    }
    // An option: its value is the next word unless it came with "=".
    const std::string Name =
        W.substr(W.find_first_not_of('-'), W.find('=') - W.find_first_not_of('-'));
    for (const TDesktopOption& O : Options)
      if (Name == O.Name && O.ValueName && W.find('=') == std::string::npos) ++I;
  }
  return Paths;
}
