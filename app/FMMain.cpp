#include "app/FMMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/AppGlobals.h"
#include "app/AppResources.h"
#include "app/FMFloatConvert.h"
#include "app/FRMCtrlPanel.h"
#include "app/FRMToolBar.h"
#include "app/UnitAbout.h"
#include "app/UnitAccessNames.h"
#include "app/UnitHubOrder.h"
#include "app/UnitLanguage.h"
#include "app/UnitMessages.h"
#include "app/UnitOpenFilter.h"
#include "app/UnitRunNotice.h"
#include "app/UnitShortcuts.h"
#include "app/UnitStartupPaths.h"
#include "app/UnitUserSettings.h"
#include "app/UnitWindowLayout.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitTools.h"
#include "conversion/DataFolder.h"
#include "views/FMEffects.h"
#include "views/FMItmDetail.h"
#include "views/FRMAllParams.h"
#include "views/FRMPlayControl.h"
#include "views/FRMQuickParams.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"
#include "views/UnitAddFiles.h"
#include "views/UnitEffectRecords.h"

namespace {

using A = TMainAction;

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// A menu entry that runs Source under its own caption (and hint), following Source's enabled
// state; with FollowVisible also its visibility.
QAction* EntryFor(QAction* Source, const QString& Caption, const QString& Hint, QObject* Parent,
                  bool FollowVisible = true) {
  auto* Entry = new QAction(Source->icon(), Caption, Parent);
  Entry->setToolTip(Hint.isEmpty() ? Caption : Hint);
  auto Follow = [Entry, Source, FollowVisible] {
    Entry->setEnabled(Source->isEnabled());
    if (FollowVisible) Entry->setVisible(Source->isVisible());
  };
  Follow();
  QObject::connect(Source, &QAction::changed, Entry, Follow);
  QObject::connect(Entry, &QAction::triggered, Source, &QAction::trigger);
  return Entry;
}

// A menu entry that has no command.
QAction* InertEntry(QMenu* Menu, const QString& Caption, bool Checked = false) {
  QAction* Entry = Menu->addAction(Caption);
  if (Checked) {
    Entry->setCheckable(true);
    Entry->setChecked(true);
  }
  return Entry;
}

QFrame* Panel(QWidget* Parent, const char* Name) {
  auto* P = new QFrame(Parent);
  P->setObjectName(Name);
  return P;
}

}  // namespace

TMainApp::TMainApp(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName("MainApp");
  setWindowTitle(AppTitleText());
  MainApp = this;
  MainLink = this;

  dlgOpenMainFilter = MainOpenFilter;
  dlgOpenMain = [](QWidget* Owner, const QString& QtFilter) {
    const QStringList Files =
        QFileDialog::getOpenFileNames(Owner, QString(), OpenDialogStartFolder(), QtFilter);
    if (!Files.isEmpty()) RememberOpenFolder(QFileInfo(Files.first()).absolutePath());
    return Files;
  };
  FPfDataAdapter = std::make_unique<TPfDataAdapter>(
      ProgramDataFolder(),
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
  PfDataAdapter = FPfDataAdapter.get();
  FPFTools = std::make_unique<TPFTools>();
  PFTools = FPFTools.get();
  TPFTools::SetFolderPicker(
      [](void* Owner, const std::string& Title, const std::string& Root, std::string& Folder) {
        QString Start = Q(Root).trimmed();
        if (Start.isEmpty() || !QFileInfo(Start).isDir()) Start = QDir::homePath();
        const QString Chosen =
            QFileDialog::getExistingDirectory(static_cast<QWidget*>(Owner), Q(Title), Start);
        if (Chosen.isEmpty()) return false;
        Folder = Chosen.toStdString();
        return true;
      });
  OrderHubListeners(*PfDataAdapter);
  PfDataAdapter->AddProfileListener(HubName, [this](TProfile* P) { CurrentProfileChanged(P); });
  PfDataAdapter->AddItemListener(HubName, [this](TMediaInfo* I) { CurrentItemChanged(I); });
  if (!PfDataAdapter->Loaded)
    PfDataAdapter->AppendLog(
        tr("***转换方案加载失败: %1").arg(Q(PfDataAdapter->LoadErrorText)).toStdString());

  FLinks = ReadInstallationLinks(Q(PfDataAdapter->AppPath), StartupLanguage());
  FAfterRun = std::make_unique<TAfterRun>(this, DesktopAfterRunPlatform());
  FAfterRun->Log = [](const std::string& Line) {
    if (PfDataAdapter) PfDataAdapter->AppendLog(Line);
  };
  FNotifier = std::make_unique<TDBusNotifier>();
  SetSettingsFailureHandler([this](const QString& Folder) { SettingsUnwritable(Folder); });
  setWindowIcon(ProgramIcon());
  CreateActions();
  CreateMenus();
  CreateLayout();
  ApplyCommands();
}

TMainApp::~TMainApp() {
  SetSettingsFailureHandler(nullptr);
  ReleaseAll();
  ToolBarFrm = nullptr;  // freed with the window's children
  if (MainLink == this) MainLink = nullptr;
  if (MainApp == this) MainApp = nullptr;
}

void TMainApp::CreateActions() {
  for (const TMainActionInfo& Info : MainActionTable()) {
    auto* Act = new QAction(QCoreApplication::translate("MainCommands", Info.Caption), this);
    Act->setObjectName(Info.Name);
    if (*Info.Hint) Act->setToolTip(QCoreApplication::translate("MainCommands", Info.Hint));
    if (Info.ImageIndex >= 0) Act->setIcon(MainImage(Info.ImageIndex));
    Act->setEnabled(Info.EnabledAtStart);
    Act->setVisible(Info.VisibleAtStart);
    Act->setShortcuts(ShortcutsOf(Info.Action));
    FActions[static_cast<int>(Info.Action)] = Act;
  }
  const std::pair<A, void (TMainApp::*)()> Handlers[] = {
      {A::actAddFile, &TMainApp::actAddFileExecute},
      {A::actAddDic, &TMainApp::actAddDicExecute},
      {A::actRmvItem, &TMainApp::actRmvItemExecute},
      {A::actClearAll, &TMainApp::actClearAllExecute},
      {A::actItemProperty, &TMainApp::actItemPropertyExecute},
      {A::actSelectAll, &TMainApp::actSelectAllExecute},
      {A::actUnSelect, &TMainApp::actUnSelectExecute},
      {A::actConvert, &TMainApp::actConvertExecute},
      {A::actCvtPause, &TMainApp::actCvtPauseExecute},
      {A::actCvtStop, &TMainApp::actCvtStopExecute},
      {A::actClip, &TMainApp::actClipExecute},
      {A::actEffect, &TMainApp::actEffectExecute},
      {A::actPopupCvtWnd, &TMainApp::actPopupCvtWndExecute},
      {A::actExit, &TMainApp::actExitExecute},
      {A::actHelpOnline, &TMainApp::actHelpOnlineExecute},
      {A::actContactUs, &TMainApp::actContactUsExecute},
      {A::actAboutUs, &TMainApp::actAboutUsExecute},
  };
  for (const auto& [Which, Handler] : Handlers)
    connect(Action(Which), &QAction::triggered, this, Handler);
  // actSettings, actOpenDic, actChain, actAddClone and actOverView have no command.
}

void TMainApp::CreateMenus() {
  QMenuBar* Bar = menuBar();
  Bar->setObjectName("mmMain");

  mnuFile = Bar->addMenu(tr("   文件(&F)   "));
  mnuFile->addAction(Action(A::actAddFile));
  mnuFile->addAction(Action(A::actAddDic));
  mnuFile->addSeparator();
  // The details command is run from the rows; its menu entry stays hidden.
  QAction* Property = EntryFor(Action(A::actItemProperty), tr("属性"), "", mnuFile, false);
  Property->setVisible(false);
  mnuFile->addAction(Property);
  mnuFile->addSeparator();
  mnuFile->addAction(Action(A::actExit));

  mnuEdit = Bar->addMenu(tr("   编辑(&E)   "));
  mnuEdit->addAction(Action(A::actRmvItem));
  mnuEdit->addAction(Action(A::actClearAll));
  mnuEdit->addSeparator();
  mnuEdit->addAction(Action(A::actSelectAll));
  mnuEdit->addAction(Action(A::actUnSelect));
  mnuEdit->addSeparator();
  mnuEdit->addAction(Action(A::actChain));
  mnuEdit->addAction(Action(A::actClip));
  mnuEdit->addAction(Action(A::actEffect));
  mnuEdit->addAction(Action(A::actAddClone));

  mnuConvert = Bar->addMenu(tr("   转换(&C)   "));
  mnuConvert->addAction(Action(A::actConvert));
  mnuConvert->addAction(Action(A::actCvtPause));
  mnuConvert->addAction(Action(A::actCvtStop));
  mnuConvert->addSeparator();
  mnuAfterRun = mnuConvert->addMenu(tr("转换后动作"));
  mnuAfterRun->setObjectName("mnuAfterRun");
  auto* AfterGroup = new QActionGroup(mnuAfterRun);
  const std::pair<const char*, TAfterRunChoice> AfterChoices[] = {
      {QT_TR_NOOP("无"), TAfterRunChoice::Nothing},
      {QT_TR_NOOP("打开输出目录"), TAfterRunChoice::OpenFolder},
      {QT_TR_NOOP("退出"), TAfterRunChoice::Exit},
      {QT_TR_NOOP("关机"), TAfterRunChoice::PowerOff}};
  for (const auto& [Caption, Choice] : AfterChoices) {
    QAction* Entry = mnuAfterRun->addAction(tr(Caption));
    Entry->setCheckable(true);
    Entry->setChecked(Choice == TAfterRunChoice::Nothing);
    AfterGroup->addAction(Entry);
    connect(Entry, &QAction::triggered, this,
            [this, Choice = Choice] { FAfterRun->SetChoice(Choice); });
  }

  mnuTools = Bar->addMenu(tr("   工具(&T)   "));
  QMenu* Skins = mnuTools->addMenu(tr("界面皮肤"));
  InertEntry(Skins, "Fashion", true);
  InertEntry(Skins, "Classic");
  mnuTools->addAction(Action(A::actSettings));
  mnuTools->addSeparator();
  InertEntry(mnuTools, tr("查看输出目录"));
  mnuTools->menuAction()->setVisible(false);

  mnuHelp = Bar->addMenu(tr("   帮助(&H)   "));
  mnuHelp->addAction(Action(A::actHelpOnline));
  mnuHelp->addSeparator();
  mnuHelp->addAction(Action(A::actContactUs));
  mnuHelp->addAction(Action(A::actAboutUs));

  mnuLanguage = MakeLanguageMenu(this);
  Bar->addMenu(mnuLanguage);

  pmMainFile = new QMenu(this);
  pmMainFile->setObjectName("pmMainFile");
  pmMainFile->setToolTipsVisible(true);
  pmMainFile->addAction(
      EntryFor(Action(A::actAddFile), tr("添加文件..."), tr("添加媒体文件"), pmMainFile));
  pmMainFile->addAction(Action(A::actAddDic));
  pmMainRmv = new QMenu(this);
  pmMainRmv->setObjectName("pmMainRmv");
  pmMainRmv->addAction(EntryFor(Action(A::actRmvItem), tr("移除"), tr("移除所选项"), pmMainRmv));
  pmMainRmv->addAction(Action(A::actClearAll));
}

void TMainApp::CreateLayout() {
  auto* Client = new QWidget(this);
  Client->setObjectName("MainClient");
  // Resizable down to a small laptop screen; the list, the log and the columns' free parts
  // take what the window gains.
  Client->setMinimumSize(MinimumClientSize);
  auto* Column = new QVBoxLayout(Client);
  Column->setContentsMargins(0, 0, 0, 0);
  Column->setSpacing(0);

  panelContent = Panel(Client, "panelContent");
  auto* Row = new QHBoxLayout(panelContent);
  Row->setContentsMargins(0, 0, 0, 0);
  spltrMain = new QSplitter(Qt::Horizontal, panelContent);
  spltrMain->setObjectName("spltrMain");
  spltrMain->setHandleWidth(3);
  spltrMain->setChildrenCollapsible(false);
  panelLeft = Panel(spltrMain, "panelLeft");
  panelPlay = Panel(spltrMain, "panelPlay");
  panelPlay->setFixedWidth(236);
  panelParams = Panel(spltrMain, "panelParams");
  panelParams->setFixedWidth(224);
  spltrMain->addWidget(panelLeft);
  spltrMain->addWidget(panelPlay);
  spltrMain->addWidget(panelParams);
  // spltr1 and spltr2 are fixed: the panels keep their widths.
  for (int I = 1; I < spltrMain->count(); ++I) {
    spltrMain->handle(I)->setEnabled(false);
    spltrMain->handle(I)->setObjectName(I == 1 ? "spltr1" : "spltr2");
  }
  Row->addWidget(spltrMain);
  auto* LeftColumn = new QVBoxLayout(panelLeft);
  LeftColumn->setContentsMargins(0, 0, 0, 0);
  LeftColumn->setSpacing(0);
  for (QFrame* P : {panelPlay, panelParams}) {
    auto* L = new QVBoxLayout(P);
    L->setContentsMargins(0, 0, 0, 0);
    L->setSpacing(0);
  }
  Column->addWidget(panelContent, 1);
  setCentralWidget(Client);
  resize(DesignClientSize + QSize(0, menuBar()->sizeHint().height()));
  // Before the first showing, so that the window manager is handed the place and size at once;
  // restoring after the window is framed would count the frame twice.
  FGeometryRestored = restoreGeometry(RememberedWindowGeometry());
}

// The list takes most of what the window gains in height, the log below it the rest.
void TMainApp::resizeEvent(QResizeEvent* Event) {
  QMainWindow::resizeEvent(Event);
  if (CtrlPanelFrm) CtrlPanelFrm->setFixedHeight(ControlPanelHeight(centralWidget()->height()));
}

void TMainApp::showEvent(QShowEvent* Event) {
  QMainWindow::showEvent(Event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TMainApp::SettingsUnwritable(const QString& Folder) {
  if (PfDataAdapter)
    PfDataAdapter->AppendLog(tr("***设置无法保存, 文件夹不可写: %1").arg(Folder).toStdString());
  // Not waited for: it may come while the window closes.
  AppMessageNonBlocking(
      this,
      tr("设置无法保存到文件夹 %1\n输出目录、窗口位置和打开文件的目录在下次启动时不会被记住。")
          .arg(Folder),
      QMessageBox::Warning);
}

void TMainApp::FormShow() {
  CheckSettingsWritable();
  auto* Column = static_cast<QVBoxLayout*>(centralWidget()->layout());
  // 1: the toolbar above the content panel
  ToolBarFrm = new TToolBarFrm(
      this, [this](TMainAction A) { return Action(A); }, pmMainFile, pmMainRmv);
  ToolBarFrm->setParent(centralWidget());
  Column->insertWidget(0, ToolBarFrm);
  // 2 and 3: the media list above the control panel, which keeps its design height
  auto* LeftColumn = static_cast<QVBoxLayout*>(panelLeft->layout());
  VideoListFrm = new TVideoListFrm(panelLeft);
  ConnectListRun();
  LeftColumn->addWidget(VideoListFrm, 1);
  CtrlPanelFrm = new TCtrlPanelFrm(panelLeft);
  CtrlPanelFrm->OnOpenCvtWnd = [this] { PopupCvtWndFromPanel(); };
  CtrlPanelFrm->setFixedHeight(ControlPanelHeight(centralWidget()->height()));
  LeftColumn->addWidget(CtrlPanelFrm);
  // 4: the quick parameter panel at the top of the middle column, at its design height
  auto* PlayColumn = static_cast<QVBoxLayout*>(panelPlay->layout());
  QuickParamsFrm = new TQuickParamsFrm(panelPlay);
  QuickParamsFrm->setFixedHeight(312);
  PlayColumn->addWidget(QuickParamsFrm, 0, Qt::AlignTop);
  // 5: the preview panel at the bottom of the middle column, below the quick parameter panel
  PlayControlFrm = new TPlayControlFrm(panelPlay);
  PlayColumn->addWidget(PlayControlFrm, 0, Qt::AlignBottom);
  // 6: the parameter page bar filling the right-hand column
  AllParamsFrm = new TAllParamsFrm(panelParams);
  panelParams->layout()->addWidget(AllParamsFrm);
  ToolBarFrm->show();
  VideoListFrm->show();
  CtrlPanelFrm->show();
  QuickParamsFrm->show();
  PlayControlFrm->show();
  AllParamsFrm->show();

  // where it was left last time while that is on a screen, else centred on the desktop
  std::vector<QRect> Screens;
  for (QScreen* Each : QGuiApplication::screens()) Screens.push_back(Each->availableGeometry());
  const bool OnScreen = FGeometryRestored && PlaceRememberedWindow(frameGeometry().topLeft(),
                                                                   frameGeometry().size(), Screens);
  if (OnScreen) {
    // restoreGeometry has put it there already
  } else if (QScreen* S = screen()) {
    const QRect Free = S->availableGeometry();
    move(Free.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
  GiveAccessibleNames(this);
  // The keyboard starts in the media list, where Ctrl+A, Delete and the arrows mean the rows.
  VideoListFrm->scrlbxVLContent->setFocus();
  if (!PfDataAdapter->Loaded) ShowLoadFailure();
}

void TMainApp::ShowLoadFailure() {
  AppMessageNonBlocking(this,
                        tr("转换方案加载失败, 程序使用已读取的部分继续运行.\n%1")
                            .arg(Q(PfDataAdapter->LoadErrorText)),
                        QMessageBox::Warning);
}

bool TMainApp::SwitchSkinOn(const QString& SkinFolder) {
  QFile Sheet(SkinFolder + "/Aluminium.qss");
  if (!Sheet.open(QIODevice::ReadOnly | QIODevice::Text)) {
    if (PfDataAdapter)
      PfDataAdapter->AppendLog(tr("***皮肤文件无法读取: %1").arg(Sheet.fileName()).toStdString());
    return false;
  }
  qApp->setStyleSheet(QString::fromUtf8(Sheet.readAll()));
  return true;
}

bool TMainApp::ListConverting() const { return VideoListFrm && VideoListFrm->Converting(); }

void TMainApp::ApplyCommands() {
  for (const TMainActionInfo& Info : MainActionTable())
    Action(Info.Action)->setEnabled(FCommands.Enabled(Info.Action));
}

void TMainApp::CurrentItemChanged(TMediaInfo* Item) {
  FCommands.CurrentItemChanged(Item, ListConverting());
  ApplyCommands();
}

void TMainApp::CurrentProfileChanged(TProfile* Profile) {
  FCommands.CurrentProfileChanged(Profile, PfDataAdapter ? PfDataAdapter->CurrentItem : nullptr,
                                  ListConverting());
  ApplyCommands();
}

void TMainApp::ConversionStarted() {
  FCommands.RunStarted();
  ApplyCommands();
}

void TMainApp::ConversionStopping() {
  FCommands.RunStopping();
  ApplyCommands();
}

void TMainApp::ConversionEnded() {
  FCommands.RunEnded();
  ApplyCommands();
}

// ---- commands

void TMainApp::actAddFileExecute() {
  const QStringList Files = dlgOpenMain(this, QtOpenFilter(dlgOpenMainFilter));
  if (Files.isEmpty()) return;
  AddChosenFiles(Files);
}

void TMainApp::AddChosenFiles(const QStringList& Files) {
  FCommands.FilesAddedByFileCommand();
  ApplyCommands();
  if (!VideoListFrm) return;
  std::vector<std::string> Names;
  Names.reserve(Files.size());
  for (const QString& F : Files) Names.push_back(F.toStdString());
  VideoListFrm->AddNewFiles(Names);
}

void TMainApp::actAddDicExecute() {
  std::string Folder;
  if (!PFTools || !PFTools->BrowseFolder(this, "Add Media Folder", "", Folder)) return;
  AddChosenFolder(Folder);
}

void TMainApp::AddChosenFolder(const std::string& Folder) {
  if (!PFTools || !VideoListFrm) return;
  std::vector<std::string> Files = PFTools->FindMediaFiles(Folder, dlgOpenMainFilter.toStdString());
  // The file system gives them in no particular order.
  SortNaturally(Files);
  if (!Files.empty()) VideoListFrm->AddNewFiles(Files);
}

void TMainApp::AddDroppedPaths(const std::vector<std::string>& Paths) {
  // Dropped files count as chosen in the open dialog, dropped folders as chosen with the folder
  // command, so the commands' states follow the same rules.
  QStringList Files;
  std::vector<std::string> Folders;
  for (const std::string& P : Paths) {
    std::error_code Ec;
    if (std::filesystem::is_directory(std::filesystem::u8path(P), Ec))
      Folders.push_back(P);
    else
      Files << Q(P);
  }
  if (!Files.isEmpty()) AddChosenFiles(Files);
  for (const std::string& F : Folders) AddChosenFolder(F);
}

void TMainApp::AddStartupPaths(const std::vector<std::string>& Paths) {
  const TCommandLinePaths Sorted = SortCommandLinePaths(Paths, QDir::currentPath().toStdString());
  for (const std::string& P : Sorted.Missing)
    if (PfDataAdapter) PfDataAdapter->AppendLog(tr("***文件不存在: %1").arg(Q(P)).toStdString());
  if (!Sorted.Files.empty()) {
    // As the open dialog adds them, but as bytes: a name in another encoding than UTF-8 would
    // not survive a QString.
    FCommands.FilesAddedByFileCommand();
    ApplyCommands();
    if (VideoListFrm) VideoListFrm->AddNewFiles(Sorted.Files);
  }
  for (const std::string& F : Sorted.Folders) AddChosenFolder(F);
}

void TMainApp::AddHandedFiles(const std::vector<std::string>& Paths) {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  AddStartupPaths(Paths);
}

void TMainApp::actRmvItemExecute() {
  if (!VideoListFrm) return;
  const int Rows = static_cast<int>(VideoListFrm->Selection().Entries().size());
  if (!RemovalConfirmed(Rows, tr("确定要移除所选的 %n 个文件吗？", "", Rows))) return;
  VideoListFrm->RemoveSelected();
}

void TMainApp::actClearAllExecute() {
  if (!VideoListFrm) return;
  // Every row goes: asked as soon as there is one.
  const int Rows = VideoListFrm->RowCount();
  if (Rows > 0 && !RemovalConfirmed(2, tr("确定要清空列表吗？"))) return;
  VideoListFrm->ClearAll();
}

bool TMainApp::RemovalConfirmed(int Rows, const QString& Question) {
  if (!RemovalAsks(Rows, RemovalQuestionOff())) return true;
  bool DontAsk = false;
  const bool Yes = AppQuestionDontAsk(this, Question, DontAsk);
  // Kept only with a yes: a tick beside a no must not make the next removal silent.
  if (Yes && DontAsk) SetRemovalQuestionOff(true);
  return Yes;
}

void TMainApp::actSelectAllExecute() {
  if (VideoListFrm) VideoListFrm->SelectAll();
}

void TMainApp::actUnSelectExecute() {
  if (VideoListFrm) VideoListFrm->UnselectAll();
}

void TMainApp::actItemPropertyExecute() {
  if (!FItmDetail) {
    FItmDetail = new TItmDetailFM(this);
    GiveAccessibleNames(FItmDetail);
  }
  if (FItmDetail->isVisible() && FItmDetail->isActiveWindow()) return;
  FItmDetail->SetInfo(FDetailText);
  FItmDetail->show();
  FItmDetail->raise();
  FItmDetail->activateWindow();
}

void TMainApp::ShowItemProperty(const std::string& InfoText) {
  FDetailText = InfoText;
  Action(A::actItemProperty)->trigger();
}

void TMainApp::ConnectListRun() {
  VideoListFrm->OnRunEnded = [this](const TRunTally& T, bool Stopped) { RunEnded(T, Stopped); };
  VideoListFrm->OnRunProgress = [this](int Percent) { RunProgress(Percent); };
  VideoListFrm->ShowMessage = [this](const QString& Text) {
    AppMessageNonBlocking(this, Text, QMessageBox::Warning);
  };
  // The parameter lists stay disabled while the run goes, and the quick panel's while nothing
  // is selected.
  VideoListFrm->OnRunStarted = [] {
    if (QuickParamsFrm) QuickParamsFrm->ResetControlsState(true, false);
    if (AllParamsFrm) AllParamsFrm->ResetControlsState(false, false);
  };
  VideoListFrm->OnSelectionCleared = [] {
    if (QuickParamsFrm) QuickParamsFrm->ResetControlsState(false, false);
  };
}

void TMainApp::actConvertExecute() {
  if (!VideoListFrm || VideoListFrm->Converting()) return;
  VideoListFrm->ConvertSelected();
  // A run in which no task was accepted has ended already, commands included.
  if (VideoListFrm->Converting()) ConversionStarted();
}

void TMainApp::SetPauseImage(int Index) {
  FPauseImage = Index;
  QAction* Pause = Action(A::actCvtPause);
  Pause->setIcon(MainImage(Index));
  Pause->setProperty("ImageIndex", Index);
  // What the picture shows is what the command does next: its words say the same (the toolbar
  // button's text, and so what a screen reader says, follows the action's).
  const QString Words = Index == PauseImageResume ? tr("继续转换") : tr("暂停转换");
  Pause->setText(Words);
  Pause->setToolTip(Words);
}

// The image tells pause from resume; it is not reset when a run ends, so after a stop while
// paused the next run's first use resumes.
void TMainApp::actCvtPauseExecute() {
  if (!VideoListFrm) return;
  if (FPauseImage == 6) {
    SetPauseImage(10);
    VideoListFrm->PauseResumeAll(TItemState::Paused);
  } else {
    SetPauseImage(6);
    VideoListFrm->PauseResumeAll(TItemState::Resumed);
  }
}

void TMainApp::actCvtStopExecute() {
  if (!VideoListFrm || !VideoListFrm->Converting()) return;
  if (!AppQuestion(this, tr("确定要停止所有转换中的任务吗"))) return;
  ConversionStopping();
  VideoListFrm->StopAll();
}

void TMainApp::RunProgress(int Percent) {
  if (Percent < 0) return;
  setWindowTitle(QString("[%1%] %2").arg(Percent).arg(AppTitleText()));
}

void TMainApp::RunEnded(const TRunTally& Tally, bool StoppedByUser) {
  ConversionEnded();
  setWindowTitle(AppTitleText());
  if (FExitAfterRun) {
    // Stopped to end the program: nothing else is done after this run.
    QApplication::exit(0);
    return;
  }
  if (FNotifier && RunNoticeWanted(Tally, isActiveWindow()))
    FNotifier->Notify(AppTitleText(), RunNoticeText(Tally));
  FAfterRun->RunEnded(Tally.Finished, StoppedByUser,
                      PfDataAdapter ? PfDataAdapter->OutputPath : std::string());
}

void TMainApp::SetNotifier(std::unique_ptr<TDesktopNotifier> Notifier) {
  FNotifier = std::move(Notifier);
}

void TMainApp::actClipExecute() { RunEffectEditor(0, true); }

void TMainApp::actEffectExecute() { RunEffectEditor(1, false); }

void TMainApp::RunEffectEditor(int StartPage, bool ReleasePreview) {
  if (!PfDataAdapter || !PfDataAdapter->CurrentItem) return;
  // A running task has its options already: a change now would not reach it and would stay
  // for the next run unseen.
  if (PfDataAdapter->CurrentItem->Converting) {
    AppMessage(this, tr("该文件正在转换，转换结束后才能修改效果。"));
    return;
  }
  // Only one player may show video at a time.
  if (ReleasePreview) EnablePreviewPlayer(false);
  {
    TEffectForm Editor(this);
    Editor.StartPage = StartPage;
    Editor.exec();
  }
  if (ReleasePreview) EnablePreviewPlayer(true);
  TMediaInfo* Item = PfDataAdapter ? PfDataAdapter->CurrentItem : nullptr;
  if (VideoListFrm && Item) VideoListFrm->SetEffectMark(HasAnyEffect(*Item));
  // The general page shows the span a trim leaves.
  if (AllParamsFrm && Item && Item->Profile && !Item->Converting) AllParamsFrm->FillControlData();
}

void TMainApp::EnablePreviewPlayer(bool Enabled) {
  if (PlayControlFrm) PlayControlFrm->EnablePlayer(Enabled);
}

void TMainApp::RunClip() { Action(A::actClip)->trigger(); }

void TMainApp::PopupCvtWndFromItem(int Left, int Top) {
  FPopupFromItem = true;
  FPopupLeft = Left;
  FPopupTop = Top;
  Action(A::actPopupCvtWnd)->trigger();
}

void TMainApp::PopupCvtWndFromPanel() {
  FPopupFromItem = false;
  Action(A::actPopupCvtWnd)->trigger();
}

void TMainApp::actPopupCvtWndExecute() {
  if (!FFloatConvert) FFloatConvert = new TFloatConvertForm(this);
  // A shown pop-up is the active window: it stays where it is.
  if (FFloatConvert->isVisible()) return;
  QPoint Where;
  if (FPopupFromItem) {
    Where = QPoint(FPopupLeft, FPopupTop);
  } else if (CtrlPanelFrm) {
    const QPoint Field = CtrlPanelFrm->edtProfileName->mapToGlobal(QPoint(0, 0));
    Where = QPoint(Field.x() - 4, Field.y() - FFloatConvert->height() - 4);
  }
  // Kept on the screen: a row near the bottom would otherwise push the window's lower part away.
  if (QScreen* S = QGuiApplication::screenAt(Where.isNull() ? pos() : Where)) {
    const QRect Free = S->availableGeometry();
    Where.setX(std::clamp(Where.x(), Free.left(), Free.right() - FFloatConvert->width() + 1));
    Where.setY(std::clamp(Where.y(), Free.top(), Free.bottom() - FFloatConvert->height() + 1));
  }
  FFloatConvert->move(Where);
  FFloatConvert->show();
}

void TMainApp::actExitExecute() { ExitProgram(true); }

// exit(), not quit(): Qt's quit() first asks every window to close, which would run the close
// check and refuse to end the program during a conversion run.
void TMainApp::ExitProgram(bool Ask) {
  if (StopRunToExit(Ask)) return;
  QApplication::exit(0);
}

// During a run, closing and exiting ask first (a signal does not); yes stops every task and
// returns at once. The program ends with the run's end, once every output is whole (trailer
// written) or gone. True while the run goes on (stopping, or not to be stopped).
bool TMainApp::StopRunToExit(bool Ask) {
  if (!ListConverting()) return false;
  if (FExitAfterRun) return true;
  if (Ask && !AppQuestion(this, tr("正在转换，停止所有任务并退出？"))) return true;
  FExitAfterRun = true;
  ConversionStopping();
  VideoListFrm->StopAll();
  return true;
}

void TMainApp::actHelpOnlineExecute() { OpenLink(this, FLinks.HelpOnline); }

void TMainApp::actContactUsExecute() { OpenLink(this, FLinks.ContactUs); }

void TMainApp::actAboutUsExecute() { ShowAboutBox(this, FLinks.ContactUs); }

// ---- closing

void TMainApp::closeEvent(QCloseEvent* Event) {
  if (StopRunToExit(true)) {
    Event->ignore();
    return;
  }
  ReleaseAll();
  Event->accept();
}

void TMainApp::ReleaseAll() {
  if (OnReleasing) {
    const auto Releasing = std::move(OnReleasing);
    OnReleasing = nullptr;
    Releasing();
  }
  if (FShown) RememberWindowGeometry(saveGeometry());
  if (PlayControlFrm) {
    // The player stops and goes before its screen does.
    PlayControlFrm->EnablePlayer(false);
    delete PlayControlFrm;
    PlayControlFrm = nullptr;
  }
  // The parameter views call the media list: they go first.
  delete AllParamsFrm;
  AllParamsFrm = nullptr;
  delete QuickParamsFrm;
  QuickParamsFrm = nullptr;
  delete VideoListFrm;
  VideoListFrm = nullptr;
  if (FFloatConvert) {
    FFloatConvert->close();
    delete FFloatConvert;
    FFloatConvert = nullptr;
  }
  if (FItmDetail) {
    FItmDetail->close();
    delete FItmDetail;
    FItmDetail = nullptr;
  }
  // The control panel is the hub's log view and listener: it lets go before the hub goes.
  delete CtrlPanelFrm;
  CtrlPanelFrm = nullptr;
  PfDataAdapter = nullptr;
  FPfDataAdapter.reset();
  PFTools = nullptr;
  FPFTools.reset();
  TPFTools::SetFolderPicker(nullptr);
}
