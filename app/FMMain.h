#pragma once
// The main window: menus and the action list shared by the menus, the toolbar and the item rows;
// the catalogue hub and the shared tools, made when the window is created; the frames, made when
// it is first shown; the floating profile window and the item details window, made on first use.

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UnitAfterRun.h"
#include "app/UnitHubOrder.h"
#include "app/UnitLinks.h"
#include "app/UnitMainCommands.h"
#include "views/MainWindowLink.h"

class QAction;
class QFrame;
class QMenu;
class QSplitter;
class TFloatConvertForm;
class TItmDetailFM;
class TMediaInfo;
class TPFTools;
class TPfDataAdapter;
class TProfile;
class TDesktopNotifier;
struct TRunTally;

class TMainApp : public QMainWindow, public TMainWindowLink {
  Q_OBJECT

 public:
  // The name it listens to the hub under (the application orders the listeners by it).
  static constexpr const char* HubName = MainWindowHubName;

  // Sets up the open dialog's filter, the hub (which reads the whole catalogue below the
  // working folder), the tools with the folder picker, and the window's two hub listeners.
  explicit TMainApp(QWidget* Parent = nullptr);
  ~TMainApp() override;

  // Start-up step 4: applies SkinFolder/Aluminium.qss to the application. False (and a line in
  // the log) when the sheet cannot be read; the program then runs in the platform's look.
  bool SwitchSkinOn(const QString& SkinFolder);

  QAction* Action(TMainAction A) const { return FActions[static_cast<int>(A)]; }
  const TCommandEnabling& Commands() const { return FCommands; }

  // Hub listeners: item slot 0 and profile slot 3.
  void CurrentItemChanged(TMediaInfo* Item);
  void CurrentProfileChanged(TProfile* Profile);

  // The control panel's two openers of the floating window: it opens for the selection, not a
  // row's item, through actPopupCvtWnd (just above the profile name field).
  void PopupCvtWndFromPanel();

  // The file command after the dialog was confirmed: enables clear and select all, then hands
  // the files to the media list.
  void AddChosenFiles(const QStringList& Files);
  // The folder command after a folder was chosen: its media files, sub-folders included.
  void AddChosenFolder(const std::string& Folder);
  // Paths from the command line: files as the file command, folders as the folder command; a
  // path that names nothing gets a line in the operation log. Relative paths are taken from the
  // working folder.
  void AddStartupPaths(const std::vector<std::string>& Paths);

  // The conversion run's effect on the commands (start, confirmed stop, end of the run).
  void ConversionStarted();
  void ConversionStopping();
  void ConversionEnded();
  // The media list's run ended: commands, title, the desktop notice and the after-run choice.
  void RunEnded(const TRunTally& Tally, bool StoppedByUser);
  // The run's overall percentage for the title (-1: unknown).
  void RunProgress(int Percent);

  // The pause command's image: 6 pause, 10 resume (kept from one run to the next).
  int PauseImageIndex() const { return FPauseImage; }
  // The "转换后动作" choice and its platform (tests put doubles there).
  TAfterRun& AfterRun() { return *FAfterRun; }
  // Where the notice at the end of a run goes (tests put a double there).
  void SetNotifier(std::unique_ptr<TDesktopNotifier> Notifier);
  QMenu* mnuAfterRun = nullptr;

  // TMainWindowLink
  bool PopupFromItem() const override { return FPopupFromItem; }
  void PopupCvtWndFromItem(int Left, int Top) override;
  void ShowItemProperty(const std::string& InfoText) override;
  void RunClip() override;
  void AddDroppedPaths(const std::vector<std::string>& Paths) override;

  // Runs when the window starts to let go of its frames (closing, or freed), while the media list
  // is still whole.
  std::function<void()> OnReleasing;
  // Files a later start of the program handed over: added as from the command line, and the
  // window comes to the front.
  void AddHandedFiles(const std::vector<std::string>& Paths);

  TFloatConvertForm* FloatConvertForm() const { return FFloatConvert; }
  TItmDetailFM* ItmDetailForm() const { return FItmDetail; }

  // The open dialog (multiple files, resizable); replaceable so that a test can answer it.
  std::function<QStringList(QWidget* Owner, const QString& QtFilter)> dlgOpenMain;
  // The open dialog's filter, in the "Description|patterns|..." form the folder command reads.
  QString dlgOpenMainFilter;

  // Menus.
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuConvert = nullptr;
  QMenu* mnuTools = nullptr;
  QMenu* mnuHelp = nullptr;
  QMenu* mnuLanguage = nullptr;
  QMenu* pmMainFile = nullptr;
  QMenu* pmMainRmv = nullptr;
  // Layout.
  QFrame* panelContent = nullptr;
  QFrame* panelLeft = nullptr;
  QSplitter* spltrMain = nullptr;  // holds spltr1 and spltr2, both fixed
  QFrame* panelPlay = nullptr;
  QFrame* panelParams = nullptr;

 public slots:
  void actAddFileExecute();
  void actAddDicExecute();
  void actRmvItemExecute();
  void actClearAllExecute();
  void actItemPropertyExecute();
  void actSelectAllExecute();
  void actUnSelectExecute();
  void actConvertExecute();
  void actCvtPauseExecute();
  void actCvtStopExecute();
  void actClipExecute();
  void actEffectExecute();
  void actPopupCvtWndExecute();
  void actExitExecute();
  // Ends the program; during a run (after asking, with Ask) once every task has stopped.
  void ExitProgram(bool Ask);
  void actHelpOnlineExecute();
  void actContactUsExecute();
  void actAboutUsExecute();

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateLayout();
  void FormShow();
  // Copies the enabling table to the actions.
  void ApplyCommands();
  bool ListConverting() const;
  bool StopRunToExit(bool Ask);
  // Frees the frames that use the hub, the windows, then the hub and the tools (in this order),
  // and clears the global pointers.
  void ReleaseAll();
  void ShowLoadFailure();
  // actClip / actEffect: the effects editor on the current item, opened at StartPage, with the
  // preview panel's player released around it when ReleasePreview; then the row's effect mark.
  void RunEffectEditor(int StartPage, bool ReleasePreview);
  void EnablePreviewPlayer(bool Enabled);
  // The list's run reports reach the window through these (set when the list is made).
  void ConnectListRun();
  void SetPauseImage(int Index);
  static constexpr int PauseImageResume = 10;
  // Asks before Rows rows go, unless the rule says not to; true: remove.
  bool RemovalConfirmed(int Rows, const QString& Question);
  // The settings file cannot be written: one line in the log and one notice, naming Folder.
  void SettingsUnwritable(const QString& Folder);

  std::array<QAction*, MainActionCount> FActions{};
  TCommandEnabling FCommands;
  TInstallationLinks FLinks;
  std::unique_ptr<TPfDataAdapter> FPfDataAdapter;
  std::unique_ptr<TPFTools> FPFTools;
  TFloatConvertForm* FFloatConvert = nullptr;
  TItmDetailFM* FItmDetail = nullptr;
  bool FShown = false;
  bool FGeometryRestored = false;
  std::unique_ptr<TAfterRun> FAfterRun;
  std::unique_ptr<TDesktopNotifier> FNotifier;
  int FPauseImage = 6;
  bool FExitAfterRun = false;  // the run was stopped to end the program

  bool FPopupFromItem = false;
  int FPopupLeft = 0;
  int FPopupTop = 0;
  std::string FDetailText;
};
