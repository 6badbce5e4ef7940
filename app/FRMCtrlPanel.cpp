#include "app/FRMCtrlPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "app/AppResources.h"
#include "app/UnitLinks.h"
#include "app/UnitMessages.h"
#include "app/UnitOutputFolder.h"
#include "app/UnitUserSettings.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitTools.h"
#include "views/Globals.h"

namespace {

const char* const NoProfileText = QT_TRANSLATE_NOOP("TCtrlPanelFrm", "请为媒体文件选择转换方案");
const char* const BadFolderText = QT_TRANSLATE_NOOP("TCtrlPanelFrm", "路径不存在或发生错误!");

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

}  // namespace

TCtrlPanelFrm::TCtrlPanelFrm(QWidget* Owner) : QFrame(Owner) {
  setObjectName("CtrlPanelFrm");
  resize(486, 116);
  auto* Outer = new QVBoxLayout(this);
  Outer->setContentsMargins(0, 0, 0, 0);
  panelCPMain = new QFrame(this);
  panelCPMain->setObjectName("panelCPMain");
  Outer->addWidget(panelCPMain);

  auto* Rows = new QVBoxLayout(panelCPMain);
  Rows->setContentsMargins(10, 8, 10, 8);
  Rows->setSpacing(6);
  Rows->addLayout(CreateProfileRow());
  Rows->addLayout(CreateFolderRow());

  mmoLog = new QPlainTextEdit(panelCPMain);
  mmoLog->setObjectName("mmoLog");
  mmoLog->setReadOnly(true);
  mmoLog->setMinimumSize(461, 24);
  mmoLog->setPlainText(tr("系统操作日志"));
  Rows->addWidget(mmoLog, 1);

  connect(btnOpenCvtWnd, &QToolButton::clicked, this, &TCtrlPanelFrm::btnOpenCvtWndClick);
  connect(btnOutputOpen, &QPushButton::clicked, this, &TCtrlPanelFrm::btnOutputOpenClick);
  connect(btnOutputBrowse, &QToolButton::clicked, this, &TCtrlPanelFrm::btnOutputBrowseClick);
  // A typed folder is checked when the typing is done: checking every keystroke would refuse a
  // path at its first letter that does not yet name a folder, so nothing could be typed.
  connect(edtOutputBro, &QLineEdit::editingFinished, this, &TCtrlPanelFrm::edtOutputBroChange);

  ConnectHub();
}

// The profile row: its title, the read-only profile name field and the button that opens the
// floating window.
QHBoxLayout* TCtrlPanelFrm::CreateProfileRow() {
  auto* ProfileRow = new QHBoxLayout;
  ProfileRow->setSpacing(4);
  lblProfileTitle = new QLabel(tr("选择转换方案:"), panelCPMain);
  lblProfileTitle->setObjectName("lblProfileTitle");
  lblProfileTitle->setFixedWidth(90);
  edtProfileName = new QLineEdit(panelCPMain);
  edtProfileName->setObjectName("edtProfileName");
  edtProfileName->setReadOnly(true);
  edtProfileName->setFixedWidth(348);
  edtProfileName->setCursor(Qt::PointingHandCursor);
  edtProfileName->setFocusPolicy(Qt::NoFocus);
  edtProfileName->installEventFilter(this);
  btnOpenCvtWnd = new QToolButton(panelCPMain);
  btnOpenCvtWnd->setObjectName("btnOpenCvtWnd");
  btnOpenCvtWnd->setFixedSize(25, 22);
  btnOpenCvtWnd->setToolTip(tr("选择转换方案"));
  btnOpenCvtWnd->setIcon(SmallImage(0));
  ProfileRow->addWidget(lblProfileTitle);
  ProfileRow->addWidget(edtProfileName);
  ProfileRow->addWidget(btnOpenCvtWnd);
  ProfileRow->addStretch(1);
  return ProfileRow;
}

// The output folder row: title, folder field, browse and open buttons, and the log file button.
QHBoxLayout* TCtrlPanelFrm::CreateFolderRow() {
  auto* FolderRow = new QHBoxLayout;
  FolderRow->setSpacing(4);
  lblOutputTitle = new QLabel(tr("输出文件目录:"), panelCPMain);
  lblOutputTitle->setObjectName("lblOutputTitle");
  lblOutputTitle->setFixedWidth(90);
  edtOutputBro = new QLineEdit(panelCPMain);
  edtOutputBro->setObjectName("edtOutputBro");
  edtOutputBro->setMaxLength(255);
  edtOutputBro->setFixedWidth(297 - 25);
  btnOutputBrowse = new QToolButton(panelCPMain);
  btnOutputBrowse->setObjectName("btnOutputBrowse");
  btnOutputBrowse->setText("...");
  btnOutputBrowse->setFixedSize(25, 22);
  btnOutputBrowse->setToolTip(tr("浏览"));
  btnOutputOpen = new QPushButton(tr("打开"), panelCPMain);
  btnOutputOpen->setObjectName("btnOutputOpen");
  btnOutputOpen->setFixedSize(74, 24);
  btnOutputOpen->setToolTip(tr("打开输出文件目录"));
  btnOutputOpen->setIcon(SmallImage(1));
  btnPopupLogFile = new QToolButton(panelCPMain);
  btnPopupLogFile->setObjectName("btnPopupLogFile");
  btnPopupLogFile->setToolTip(tr("点击查看日志详情"));
  btnPopupLogFile->setIcon(SmallImage(3));
  btnPopupLogFile->setVisible(false);
  FolderRow->addWidget(lblOutputTitle);
  FolderRow->addWidget(edtOutputBro);
  FolderRow->addWidget(btnOutputBrowse);
  FolderRow->addSpacing(6);
  FolderRow->addWidget(btnOutputOpen);
  FolderRow->addStretch(1);
  FolderRow->addWidget(btnPopupLogFile);
  return FolderRow;
}

void TCtrlPanelFrm::ConnectHub() {
  if (!PfDataAdapter) return;
  RestoreOutputFolder(*PfDataAdapter);
  EnsureOutputFolder(PfDataAdapter->OutputPath);
  // The frame is made while the main window is first shown: a complaint about the folder waits
  // until the window is on screen.
  FDeferMessages = true;
  SetFolderText(Q(PfDataAdapter->OutputPath));
  FDeferMessages = false;
  PfDataAdapter->AddProfileListener(HubName, [this](TProfile* P) { CurrentProfileChanged(P); });
  PfDataAdapter->AddItemListener(HubName, [this](TMediaInfo* I) { CurrentItemChanged(I); });
  PfDataAdapter->SetLogView(
      [this](const std::string& Text, bool Replace) { WriteLog(Q(Text), Replace); });
}

TCtrlPanelFrm::~TCtrlPanelFrm() {
  if (PfDataAdapter) {
    PfDataAdapter->AddProfileListener(HubName, nullptr);
    PfDataAdapter->AddItemListener(HubName, nullptr);
    PfDataAdapter->SetLogView(nullptr);
  }
}

void TCtrlPanelFrm::CurrentProfileChanged(TProfile* Profile) {
  edtProfileName->setText(Profile ? Q(Profile->DisplayFullName()) : QString());
}

void TCtrlPanelFrm::CurrentItemChanged(TMediaInfo* Item) {
  if (!Item)
    edtProfileName->clear();
  else if (!Item->Profile)
    edtProfileName->setText(tr(NoProfileText));
  else
    edtProfileName->setText(Q(Item->Profile->DisplayFullName()));
}

void TCtrlPanelFrm::WriteLog(const QString& Text, bool Replace) {
  if (Replace)
    mmoLog->setPlainText(Text);
  else
    mmoLog->appendPlainText(Text);
  // The box shows one line: keep the newest in view.
  mmoLog->verticalScrollBar()->setValue(mmoLog->verticalScrollBar()->maximum());
}

QString TCtrlPanelFrm::LogText() const { return mmoLog->toPlainText(); }

void TCtrlPanelFrm::btnOpenCvtWndClick() {
  if (OnOpenCvtWnd) OnOpenCvtWnd();
}

void TCtrlPanelFrm::btnOutputOpenClick() {
  const QString Folder = edtOutputBro->text();
  if (OutputFolderExists(Folder.toStdString()))
    OpenLink(this, QUrl::fromLocalFile(Folder));
  else
    AppMessage(this, tr(BadFolderText), QMessageBox::Warning);
}

void TCtrlPanelFrm::btnOutputBrowseClick() {
  if (!PFTools) return;
  std::string Folder;
  // Browsing starts at the output folder; the dialog reaches every folder of the computer.
  const std::string Start = PfDataAdapter ? PfDataAdapter->OutputPath : std::string();
  if (PFTools->BrowseFolder(window(), "", Start, Folder)) SetFolderText(Q(Folder));
}

void TCtrlPanelFrm::edtOutputBroChange() {
  if (FChecking || !PfDataAdapter) return;
  FChecking = true;
  const TOutputFolderDecision D =
      CheckOutputFolder(edtOutputBro->text().toStdString(), PfDataAdapter->OutputPath);
  if (D.Accepted && D.FieldText != PfDataAdapter->OutputPath) {
    // A folder the user chose is the one to start with next time.
    RememberOutputFolder(Q(D.FieldText));
    PfDataAdapter->SetOutputPath(D.FieldText);
  }
  // The field is put back before the message, so the box taking the focus finds a sound text.
  if (edtOutputBro->text() != Q(D.FieldText)) edtOutputBro->setText(Q(D.FieldText));
  if (!D.Accepted) {
    // While the box is up the field loses the focus, which must not start another check.
    if (FDeferMessages)
      QTimer::singleShot(0, this,
                         [this] { AppMessage(this, tr(BadFolderText), QMessageBox::Warning); });
    else
      AppMessage(this, tr(BadFolderText), QMessageBox::Warning);
  }
  FChecking = false;
}

void TCtrlPanelFrm::SetFolderText(const QString& Text) {
  edtOutputBro->setText(Text);
  edtOutputBroChange();
}

bool TCtrlPanelFrm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == edtProfileName && Event->type() == QEvent::MouseButtonPress) {
    btnOpenCvtWndClick();
    return true;
  }
  return QFrame::eventFilter(Watched, Event);
}
