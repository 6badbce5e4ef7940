#include "app/UnitCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

struct TDesktopOption {
  const char* Name;
  const char* ValueName;  // nullptr for a switch
  const char* Help;
};

// Every option of the desktop program, in the order --help lists them.
const TDesktopOption Options[] = {
    {"preview-play", "FILE",
     "Starts without the splash's pause, adds FILE to the list, plays it in the preview panel and "
     "quits when playback stops (exit status 1 when FILE does not play). Also "
     "MEVRANO_PREVIEW_PLAY=FILE in the environment."},
};

const char* const Description =
    "Converts video, audio and pictures with profiles for the iPhone generations and the common "
    "video, audio, disc and web formats; trims, crops, stamps a text watermark and previews.\n"
    "Files named on the command line are added to the list; a folder adds the media files below "
    "it. The interface is in Chinese or English, following the desktop's language.\n"
    "Qt's own options (such as -platform or -style) are taken as well.";

}  // namespace

TDesktopCommandLine ParseDesktopCommandLine(const QStringList& Arguments) {
  QCommandLineParser Parser;
  Parser.setApplicationDescription(Description);
  const QCommandLineOption Help = Parser.addHelpOption();
  const QCommandLineOption Version = Parser.addVersionOption();
  for (const TDesktopOption& O : Options)
    Parser.addOption(O.ValueName ? QCommandLineOption(O.Name, O.Help, O.ValueName)
                                 : QCommandLineOption(O.Name, O.Help));
  Parser.addPositionalArgument("files", "Media files, and folders whose media files are added.",
                               "[FILE|FOLDER...]");

  TDesktopCommandLine Line;
  const bool Parsed = Parser.parse(Arguments);
  Line.Help = Parser.isSet(Help) || Parser.isSet("help-all");
  Line.Version = Parser.isSet(Version);
  Line.HelpText = Parser.helpText();
  Line.VersionText =
      QCoreApplication::applicationName() + " " + QCoreApplication::applicationVersion() + "\n";
  if (!Parsed) Line.Error = Parser.errorText();
  if (Line.Help || Line.Version || !Parsed) return Line;
  Line.PreviewPlay = Parser.value("preview-play");
  for (const QString& Path : Parser.positionalArguments()) Line.Paths.push_back(Path.toStdString());
  return Line;
}
