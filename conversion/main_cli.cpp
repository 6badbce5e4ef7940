// mevrano-cli: converts files in scripts and without a display, through the same road as the
// desktop program: catalogue, item, profile applied, settings and effects stored as the views
// store them, task options, converter, watermark hook.

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitTools.h"
#include "conversion/ConversionRun.h"
#include "conversion/DataFolder.h"
#include "conversion/FileIdentity.h"
#include "conversion/InterfaceLanguage.h"
#include "conversion/MediaFiles.h"
#include "conversion/MediaItemData.h"
#include "conversion/QtDispatcher.h"
#include "conversion/SoundTracks.h"
#include "conversion/SubtitleSources.h"
#include "conversion/TaskOptions.h"
#include "conversion/cli/BatchLedger.h"
#include "conversion/cli/CliArgs.h"
#include "conversion/cli/CliConsole.h"
#include "conversion/cli/CliText.h"
#include "engine/Dispatcher.h"
#include "engine/FFDecoder.h"
#include "engine/MediaLibraries.h"
#include "engine/ProcessGuards.h"

namespace fs = std::filesystem;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitInterrupted = 130;

// The effects editor's seek bar is this many positions wide; its marks are kept in these units.
constexpr int SeekBarMax = 717;

std::atomic<int> GInterrupt{0};
std::atomic<int> GSignals{0};

// The outputs a second Ctrl-C must not leave behind: every task's file from its creation until
// the queue settled it (finished, or stopped and kept because it reads back). Filled before the
// signal handler is installed, so the handler only reads it.
struct TPendingOutput {
  std::atomic<const char*> Name{nullptr};  // null: nothing to remove
  TFileIdentity Written;                   // set before Name: the file the task made
};
std::unique_ptr<TPendingOutput[]> GPendingOutputs;
size_t GPendingCount = 0;

// The first Ctrl-C (or SIGTERM) stops every task, which then writes its trailer. A second one
// ends the program at once, and from here: what cannot be finished is removed first. Only
// calls that are safe in a signal handler.
void OnSignal(int Signal) {
  if (GSignals.fetch_add(1) == 0) {
    GInterrupt.store(Signal);
    return;
  }
  // Only the file the task made: a file the user moved onto its name stays.
  for (size_t I = 0; I < GPendingCount; ++I) {
    const TPendingOutput& P = GPendingOutputs[I];
    const char* Name = P.Name.load();
    struct stat Now;
    if (Name && stat(Name, &Now) == 0 && Now.st_dev == P.Written.Device &&
        Now.st_ino == P.Written.Inode)
      unlink(Name);
  }
  _exit(Signal == SIGINT ? ExitInterrupted : 128 + Signal);
}

// The subtitle choice the options ask for, in the general page's numbering; the reason the file
// has no such track in Why.
TSubtitleChoice ChosenSubtitles(const TCliArgs& A, const std::vector<TSubtitleSource>& Tracks,
                                std::string& Why) {
  TSubtitleChoice C;
  const int Count = static_cast<int>(Tracks.size());
  if (A.Subtitles && !ParseSubtitleNumbers(*A.Subtitles, Count, C.Kept, Why)) return C;
  if (A.BurnSubtitles) {
    const int N = *A.BurnSubtitles;
    if (N > Count)
      Why = CliText(QT_TRANSLATE_NOOP("Cli", "there is no subtitle track %1 (the file has %2)"),
                    {std::to_string(N), std::to_string(Count)});
    else
      C.Burnt = N - 1;
  }
  return C;
}

// The sound track the options ask for (-1: the source's default), or the reason the file has
// none such in Why.
int ChosenSoundTrack(const TCliArgs& A, const std::vector<TSoundTrack>& Tracks, std::string& Why) {
  if (A.AudioTrack) {
    if (*A.AudioTrack < static_cast<int>(Tracks.size())) return *A.AudioTrack;
    Why = CliText(QT_TRANSLATE_NOOP("Cli", "there is no sound track %1 (the file has %2)"),
                  {std::to_string(*A.AudioTrack + 1), std::to_string(Tracks.size())});
  } else if (A.AudioLanguage) {
    const int Track = SoundTrackInLanguage(Tracks, *A.AudioLanguage);
    if (Track >= 0) return Track;
    Why = CliText(QT_TRANSLATE_NOOP("Cli", "no sound track is in language \"%1\""),
                  {*A.AudioLanguage});
  }
  return -1;
}

void StoreSettings(TMediaItemData& Data, const TCliArgs& A) {
  TMediaInfo& Item = Data.Info();
  // The parameter pages: a codec pick copies the choice's values, the other lists store the
  // picked text (a "default" bit rate becomes the codec choice's own).
  if (A.VideoCodec && !PickVideoCodec(Item, *A.VideoCodec))
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "the profile has no video codec choice named \"%1\""),
                {*A.VideoCodec}));
  if (A.AudioCodec && !PickAudioCodec(Item, *A.AudioCodec))
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "the profile has no audio codec choice named \"%1\""),
                {*A.AudioCodec}));
  if (A.Ext) Item.OutputExt = *A.Ext;
  for (const TCliSetting& S : A.Settings) {
    if (S.Video) StoreItemSetting(Item, *S.Video, S.Value);
    if (S.Audio) StoreItemSetting(Item, *S.Audio, S.Value);
  }
  // The source's own tags stay unless the command line gives one.
  for (const auto& [Row, Value] : A.Tags) StoreItemTag(Item.Tags, *Row, Value);
  if (A.Volume) Item.Volume = *A.Volume;
  Item.AlwaysEncode = A.AlwaysEncode;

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
}

// CATALOGUE/N counts the index's entries, the skipped ones too, so a broken file never shifts a
// script onto another profile.
TProfile* FindProfile(TPfDataAdapter& Hub, const std::string& Ref) {
  size_t Slash = Ref.find_last_of('/');
  if (Slash == std::string::npos || !IsDigits(Ref.substr(Slash + 1)) || Ref.size() - Slash > 6)
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "--profile: \"%1\" is not CATALOGUE/N"), {Ref}));
  const TProfileAdp* Catalog = Hub.DataService->General->FindCatalog(Ref.substr(0, Slash));
  size_t N = std::stoul(Ref.substr(Slash + 1));
  if (!Catalog) return nullptr;
  std::string Skipped;
  TProfile* Profile = Catalog->ProfileAt(N, &Skipped);
  if (!Profile && !Skipped.empty())
    throw TUsageError(
        CliText(QT_TRANSLATE_NOOP("Cli", "the profile \"%1\" was left out of the catalogue: %2"),
                {Ref, Skipped}));
  return Profile;
}

int ListProfiles(TPfDataAdapter& Hub) {
  std::set<std::string> Seen;
  for (const TCatalogLine& Line : Hub.DataService->General->Catalogs) {
    // A second catalogue of the same name cannot be reached by name; only the first is listed.
    if (!Seen.insert(Line.Name).second) continue;
    const TProfileList& Profiles = Line.Catalog->Profiles;
    for (size_t N = 0; N < Profiles.size(); ++N)
      std::printf("%s/%zu\t%s\t%s\n", RecordField(Line.Catalog->Name).c_str(),
                  Line.Catalog->PositionOf(N), RecordField(Profiles[N]->DisplayFullName()).c_str(),
                  RecordField(Profiles[N]->DefaultExt).c_str());
  }
  return ExitOk;
}

// A broken profile or codec file costs only its profiles, and what the loader did not know is
// passed over: say which, then go on with the rest.
void WarnSkippedFiles(const TPfDataAdapter& Hub) {
  for (const TSkippedFile& File : Hub.DataService->SkippedFiles())
    std::fprintf(
        stderr, "mevrano-cli: %s\n",
        CliText(QT_TRANSLATE_NOOP("Cli", "warning: catalogue file skipped: %1"), {File.Text()})
            .c_str());
  for (const TLoadWarning& Warning : Hub.DataService->Warnings())
    std::fprintf(
        stderr, "mevrano-cli: %s\n",
        CliText(QT_TRANSLATE_NOOP("Cli", "warning: catalogue file: %1 (ignored)"), {Warning.Text()})
            .c_str());
}

// The profile CATALOGUE/N, and the codec choices named checked against it before any file is
// looked at, so a misspelt name writes nothing.
TProfile* LoadProfile(TPfDataAdapter& Hub, const TCliArgs& A) {
  TProfile* Profile = FindProfile(Hub, A.Profile);
  if (!Profile)
    throw TUsageError(CliText(
        QT_TRANSLATE_NOOP("Cli", "unknown profile \"%1\" (see --list-profiles)"), {A.Profile}));
  TMediaInfo Scratch;
  Scratch.Profile = Profile;
  auto Refuse = [](bool Video, const std::string& Name, const auto& Choices) {
    std::string Names;
    for (const auto& C : Choices) Names += (Names.empty() ? "" : ", ") + C->Name;
    if (Names.empty()) Names = CliText(QT_TRANSLATE_NOOP("Cli", "none"));
    throw TUsageError(
        Video
            ? CliText(QT_TRANSLATE_NOOP(
                          "Cli", "the profile has no video codec choice named \"%1\" (it has: %2)"),
                      {Name, Names})
            : CliText(QT_TRANSLATE_NOOP(
                          "Cli", "the profile has no audio codec choice named \"%1\" (it has: %2)"),
                      {Name, Names}));
  };
  if (A.VideoCodec && !PickVideoCodec(Scratch, *A.VideoCodec))
    Refuse(true, *A.VideoCodec, Profile->VideoCodecs);
  if (A.AudioCodec && !PickAudioCodec(Scratch, *A.AudioCodec))
    Refuse(false, *A.AudioCodec, Profile->AudioCodecs);
  return Profile;
}

// The output folder (the one given, or the catalogue's, made when missing) and the media
// libraries.
void PrepareOutput(TPfDataAdapter& Hub, const TCliArgs& A) {
  std::error_code Ec;
  if (!A.Output.empty()) {
    if (!fs::is_directory(A.Output, Ec))
      throw TUsageError(
          fs::exists(A.Output, Ec)
              ? CliText(QT_TRANSLATE_NOOP("Cli", "the output folder \"%1\" is not a folder"),
                        {A.Output})
              : CliText(QT_TRANSLATE_NOOP("Cli", "the output folder \"%1\" does not exist"),
                        {A.Output}));
    Hub.SetOutputPath(fs::path(A.Output).lexically_normal().string());
    if (Hub.OutputPath.size() > 1 && Hub.OutputPath.back() == '/') Hub.OutputPath.pop_back();
  } else {
    fs::create_directories(Hub.OutputPath, Ec);
    if (!fs::is_directory(Hub.OutputPath, Ec))
      throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "cannot make the output folder \"%1\""),
                                {Hub.OutputPath}));
  }
  std::string LibError;
  if (!LibrariesLoaded() && !LoadLibraries(Hub.AppPath + Hub.LibAVPath, LibError))
    throw TUsageError(LibError);
}

// The files: folders give the media files below them, as the folder command collects them.
std::vector<std::string> CollectFiles(const std::vector<std::string>& Inputs, TConsole& Console) {
  std::vector<std::string> Files;
  for (const std::string& In : Inputs) {
    std::error_code Ec;
    if (!fs::is_directory(In, Ec)) {
      Files.push_back(In);
      continue;
    }
    std::vector<std::string> Found = MediaFilesBelow(In);
    if (Found.empty())
      Console.Message("mevrano-cli: " +
                      CliText(QT_TRANSLATE_NOOP("Cli", "no media files below %1"), {In}));
    Files.insert(Files.end(), Found.begin(), Found.end());
  }
  return Files;
}

// What a run over Inputs would convert, for scripts that spread a library over several runs.
int ListFiles(const std::vector<std::string>& Inputs) {
  TConsole Console(false);
  for (const std::string& File : CollectFiles(Inputs, Console)) std::printf("%s\n", File.c_str());
  return ExitOk;
}

// One item of the run per file that opens, as the list adds it, with the profile applied and the
// settings and effects stored; a file that does not open is reported and leaves the exit code
// at 1.
void MakeItems(const TCliArgs& A, TProfile* Profile, TConsole& Console, TBatchLedger& Ledger,
               int& ExitCode, TConversionRun& Run) {
  const std::vector<std::string> Files = CollectFiles(A.Inputs, Console);
  TPFTools Tools;
  for (size_t I = 0; I < Files.size(); ++I) {
    TFFDecoder Decoder;
    if (!Decoder.LoadFile(Files[I], "")) {
      Console.Result({"FAILED", Files[I], Decoder.LastErrorText()});
      Ledger.NotOpened(Files[I], Decoder.LastErrorText());
      ExitCode = ExitFailed;
      continue;
    }
    std::string NoTrack;
    const int Track = ChosenSoundTrack(A, Decoder.GetSoundTracks(), NoTrack);
    if (!NoTrack.empty()) {
      Console.Result({"FAILED", Files[I], NoTrack});
      Ledger.NotOpened(Files[I], NoTrack);
      ExitCode = ExitFailed;
      continue;
    }
    const TSubtitleChoice Subtitles = ChosenSubtitles(A, ProbeSubtitles(Decoder), NoTrack);
    if (!NoTrack.empty()) {
      Console.Result({"FAILED", Files[I], NoTrack});
      Ledger.NotOpened(Files[I], NoTrack);
      ExitCode = ExitFailed;
      continue;
    }
    TMediaItemData& Data = Run.AddItem();
    Data.LoadMedia(Decoder);
    if (Track >= 0) Data.Info().AudioTrack = Track;
    Data.Info().SubtitleChoice = Subtitles;
    Tools.RandomName16(Data.Info().ItemName);
    Data.Info().ItemName += std::to_string(I);
    Data.ApplyProfile(Profile);
    StoreSettings(Data, A);
  }
}

// The items through the run model, as the window's convert command runs them, until the last
// task ended; Ctrl-C stops every task.
class TBatchRun {
 public:
  TBatchRun(TConsole& Console, TBatchLedger& Ledger, TRunLogLevel LogLevel)
      : FConsole(Console), FLedger(Ledger), FRun(Events(), LogLevel) {
    // Every report is shown: the converter reports seldom enough.
    FRun.FigureIntervalUs = 0;
  }
  ~TBatchRun() {
    for (auto& [Item, Pending] : FPending) Pending->Name.store(nullptr);
  }

  TConversionRun& Model() { return FRun; }

  int Run(const std::string& OutputPath, const TCliArgs& A, int ExitCode) {
    FExitCode = ExitCode;
    const auto& Items = FRun.Items();
    TTaskOptionsEnv Env;
    Env.OutputPath = OutputPath;
    Env.NamePattern = A.OutputName;
    Env.ProfileId = A.Profile;
    // From the first output file made on, Ctrl-C is ours.
    GPendingOutputs = std::make_unique<TPendingOutput[]>(Items.size());
    GPendingCount = Items.size();
    InstallStopHandler(OnSignal);
    for (auto& Data : Items) {
      ++Env.Counter;  // counts the passed-over files too, so a resumed run names the rest alike
      if (std::string Done; FLedger.AlreadyConverted(*Data, Done)) {
        FConsole.Result({"SKIPPED", Data->Info().FilePath, Done});
        FLedger.Skipped();
        continue;
      }
      if (FRun.Queue(*Data, Env)) {
        const std::string& Out = FOutputs[Data.get()] = FRun.LastOutputFile();
        TPendingOutput* Pending = &GPendingOutputs[FPending.size()];
        Pending->Written = IdentityOf(Out);
        Pending->Name.store(Out.c_str());
        FPending[Data.get()] = Pending;
        FConsole.AddFile(Data.get(), Data->Info().FileName);
      } else {
        FConsole.Result({"FAILED", Data->Info().FilePath, FRun.LastErrorText()});
        FLedger.Settled(*Data, "FAILED", FRun.LastErrorText(), "");
        FExitCode = ExitFailed;
      }
    }
    if (FRun.TaskCount() == 0) return FExitCode;
    return RunTasks(A.Jobs);
  }

 private:
  TRunEvents Events() {
    TRunEvents E;
    E.Log = [this](const std::string& Line) {
      if (!Line.empty()) FConsole.Message(Line);
    };
    E.State = [this](TMediaItemData& Item, TItemState State, int) {
      if (State == TItemState::Converting) FLedger.Began(Item);
    };
    E.Figures = [this](TMediaItemData& Item, const TItemFigures& Figures) {
      FConsole.Progress(&Item, Figures);
    };
    E.TaskEnded = [this](TMediaItemData& Item, bool Finished, bool Failed,
                         const std::string& ErrorText) {
      TaskEnded(Item, Finished, Failed, ErrorText);
    };
    E.RunEnded = [](const TRunTally&, bool) { QCoreApplication::exit(0); };
    return E;
  }

  void TaskEnded(TMediaItemData& Item, bool Finished, bool Failed, const std::string& ErrorText) {
    // Settled: kept whole, or already removed by the run.
    if (auto It = FPending.find(&Item); It != FPending.end()) It->second->Name.store(nullptr);
    const std::string& In = Item.Info().FilePath;
    if (Finished) {
      FConsole.Done(&Item, "OK");
      FConsole.Result({"OK", In, FOutputs[&Item]});
      FLedger.Settled(Item, "OK", "", FOutputs[&Item]);
      return;
    }
    FExitCode = ExitFailed;
    std::string Reason = Failed ? ErrorText : StateText(TItemState::Stopped);
    if (Reason.empty()) Reason = CliText(QT_TRANSLATE_NOOP("Cli", "conversion failed"));
    // A stopped task's file stays when it reads back.
    const std::string& Out = FOutputs[&Item];
    FLedger.Settled(Item, Failed ? "FAILED" : "STOPPED", Failed ? Reason : "",
                    Failed || NoFileNamed(Out) ? "" : Out);
    FConsole.Done(&Item, "FAILED");
    FConsole.Result({"FAILED", In, Reason});
  }

  int RunTasks(int Jobs) {
    int Interrupted = 0;
    QTimer Watch;
    QObject::connect(&Watch, &QTimer::timeout, [&] {
      if (Interrupted || GInterrupt.load() == 0) return;
      Interrupted = GInterrupt.load();
      FConsole.Message(
          "mevrano-cli: " +
          CliText(QT_TRANSLATE_NOOP("Cli", "stopping every task (Ctrl-C again: stop at once)")));
      // Returns at once; each task's end settles its output (and clears it from the pending
      // outputs), then the run's end leaves the event loop.
      FRun.Stop();
    });
    Watch.start(100);
    FConsole.Start();
    const size_t Tasks = FRun.TaskCount();
    if (!FRun.Start(Jobs)) {
      std::fprintf(stderr, "mevrano-cli: %s\n",
                   QCoreApplication::translate("Conversion", TConversionRun::BusyText())
                       .toLocal8Bit()
                       .constData());
      return ExitFailed;
    }
    // --jobs past what the memory holds is cut down; say so, or the run would look slow for
    // no reason.
    const int AtOnce = FRun.TasksAtOnce();
    if (Jobs > 0 && AtOnce < Jobs && static_cast<size_t>(AtOnce) < Tasks)
      FConsole.Message(
          "mevrano-cli: " +
          CliText(QT_TRANSLATE_NOOP("Cli",
                                    "--jobs %1: %2 tasks run at once, as many as the memory and "
                                    "the address space hold; the others wait their turn"),
                  {std::to_string(Jobs), std::to_string(AtOnce)}));
    if (FRun.Converting()) QCoreApplication::exec();
    Watch.stop();
    if (Interrupted) return Interrupted == SIGINT ? ExitInterrupted : 128 + Interrupted;
    return FExitCode;
  }

  TConsole& FConsole;
  TBatchLedger& FLedger;
  int FExitCode = ExitOk;
  std::map<TMediaItemData*, std::string> FOutputs;  // map nodes stay put: the handler reads them
  std::map<TMediaItemData*, TPendingOutput*> FPending;
  TConversionRun FRun;  // last: its reports reach the fields above
};

// Load the profile, prepare the output, make the items, run them.
int Convert(const TCliArgs& A, TPfDataAdapter& Hub) {
  TProfile* Profile = LoadProfile(Hub, A);
  PrepareOutput(Hub, A);
  TConsole Console(isatty(STDERR_FILENO) != 0);
  std::unique_ptr<TBatchLedger> Ledger;
  try {
    Ledger = std::make_unique<TBatchLedger>(
        A.Manifest, A.Resume, A.Profile, [&Console](const std::string& Line) {
          Console.Message("mevrano-cli: " +
                          CliText(QT_TRANSLATE_NOOP("Cli", "warning: %1"), {Line}));
        });
  } catch (const TManifestError& E) {
    throw TUsageError(E.what());
  }
  int ExitCode = ExitOk;
  {
    // The run (and with it the converter's log) begins before the files are opened.
    TBatchRun Batch(Console, *Ledger, A.Verbose ? TRunLogLevel::Details : TRunLogLevel::Errors);
    MakeItems(A, Profile, Console, *Ledger, ExitCode, Batch.Model());
    ExitCode = Batch.Run(Hub.OutputPath, A, ExitCode);
  }
  Console.Message("mevrano-cli: " + Ledger->Summary());
  return ExitCode;
}

int Run(const QStringList& Arguments, const std::vector<std::string>& RawArguments) {
  TCliArgs A;
  try {
    A = ParseCliArgs(Arguments, RawArguments);
  } catch (const TUsageError& E) {
    std::fprintf(
        stderr, "mevrano-cli: %s\n",
        CliText(QT_TRANSLATE_NOOP("Cli", "%1 (see mevrano-cli --help)"), {E.what()}).c_str());
    return ExitUsage;
  }
  if (A.Help || A.Version) {
    const QString Text = A.Help ? QString::fromStdString(A.HelpText)
                                : QCoreApplication::applicationName() + " " +
                                      QCoreApplication::applicationVersion() + "\n";
    std::fputs(Text.toLocal8Bit().constData(), stdout);
    return ExitOk;
  }
  if (A.ListFiles) return ListFiles(A.Inputs);
  try {
    TPfDataAdapter Hub(A.Data.empty() ? ProgramDataFolder() : A.Data);
    if (!Hub.Loaded)
      throw TUsageError(CliText(QT_TRANSLATE_NOOP("Cli", "cannot load the profile catalogue: %1"),
                                {Hub.LoadErrorText}));
    WarnSkippedFiles(Hub);
    if (A.ListProfiles) return ListProfiles(Hub);
    return Convert(A, Hub);
  } catch (const TUsageError& E) {
    std::fprintf(stderr, "mevrano-cli: %s\n", E.what());
    return ExitUsage;
  }
}

}  // namespace

// Qt's own chatter about the session (no runtime folder and the like) means nothing to a script.
void QuietQtMessages(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Type == QtDebugMsg || Type == QtInfoMsg) return;
  if (Message.startsWith(QStringLiteral("QStandardPaths:"))) return;
  std::fprintf(stderr, "%s\n", Message.toLocal8Bit().constData());
}

// This program's own texts are English: Chinese comes from its translation, and the help's
// frame (usage, options) from Qt's.
void InstallCliLanguage(QCoreApplication& App, TTextLanguage Language) {
  if (Language != TTextLanguage::Chinese) return;
  auto* Own = new QTranslator(&App);
  if (Own->load("mevrano_zh_CN", TranslationsFolder(QString::fromStdString(ProgramDataFolder()))))
    App.installTranslator(Own);
  else
    std::fprintf(stderr,
                 "mevrano-cli: warning: translation not found: mevrano_zh_CN.qm, the "
                 "messages stay in English\n");
  auto* Qt = new QTranslator(&App);
  if (Qt->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    App.installTranslator(Qt);
}

int main(int Argc, char** Argv) {
  ReopenClosedStandardStreams();
  IgnoreWriteSignals();
  BoundAllocatorArenas();
  qInstallMessageHandler(QuietQtMessages);
  // A watermark's text is drawn with QPainter, which needs a GUI application. It never opens a
  // window, so the offscreen platform serves unless the user names another: a display that is
  // set but cannot be reached (a stale DISPLAY over ssh) would otherwise end the program before
  // it starts.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::unique_ptr<QCoreApplication> Application;
  if (NeedsGuiApplication(Argc, Argv))
    Application = std::make_unique<QGuiApplication>(Argc, Argv);
  else
    Application = std::make_unique<QCoreApplication>(Argc, Argv);
  QCoreApplication& App = *Application;
  QCoreApplication::setApplicationVersion(MEVRANO_VERSION);
  // The desktop's language, with the translations that ship with this program.
  const QString LanguageNote =
      InstallInterfaceLanguage(App, DesktopLanguage(), QString::fromStdString(ProgramDataFolder()));
  if (!LanguageNote.isEmpty())
    std::fprintf(stderr, "mevrano-cli: warning: %s\n", LanguageNote.toLocal8Bit().constData());
  InstallCliLanguage(App, DesktopLanguage());
  TQtDispatcher Dispatcher;
  InstallDispatcher(&Dispatcher);
  // Qt has taken its own options out of argv: what is left matches arguments() one to one.
  const std::vector<std::string> RawArguments(Argv, Argv + Argc);
  int Code = Run(QCoreApplication::arguments(), RawArguments);
  InstallDispatcher(nullptr);
  return Code;
}
