#pragma once
// The control panel below the media list: the current item's profile name (a press opens the
// floating profile window), the output folder with browse and open buttons, and the one-line
// operation log every part of the program writes to through the hub.

#include <QFrame>
#include <functional>
#include <string>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QPushButton;
class TMediaInfo;
class TProfile;

class TCtrlPanelFrm : public QFrame {
  Q_OBJECT

 public:
  // The name it listens to the hub under (the application orders the listeners by it).
  static constexpr const char* HubName = "control-panel";

  // Creates the output folder when missing, shows it in the folder field (checked like any other
  // change), enters the listeners in the hub's profile slot 0 and item slot 2, and becomes the
  // hub's log view.
  explicit TCtrlPanelFrm(QWidget* Owner);
  ~TCtrlPanelFrm() override;

  // Hub listeners.
  void CurrentProfileChanged(TProfile* Profile);
  void CurrentItemChanged(TMediaInfo* Item);

  // Replace: Text becomes the log's whole content; otherwise Text is added as a new line.
  void WriteLog(const QString& Text, bool Replace);
  QString LogText() const;

  // The profile button's action: the main window's floating profile window.
  std::function<void()> OnOpenCvtWnd;

  // The form's controls.
  QFrame* panelCPMain = nullptr;
  QLabel* lblProfileTitle = nullptr;
  QLineEdit* edtProfileName = nullptr;
  QToolButton* btnOpenCvtWnd = nullptr;
  QLabel* lblOutputTitle = nullptr;
  QLineEdit* edtOutputBro = nullptr;
  QToolButton* btnOutputBrowse = nullptr;  // the folder field's browse button
  QPushButton* btnOutputOpen = nullptr;
  QPlainTextEdit* mmoLog = nullptr;
  QToolButton* btnPopupLogFile = nullptr;

 public slots:
  void btnOpenCvtWndClick();
  void btnOutputOpenClick();
  void btnOutputBrowseClick();
  // The folder field's text changed (browsing, the program, or typing once editing is done).
  void edtOutputBroChange();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QHBoxLayout* CreateProfileRow();
  QHBoxLayout* CreateFolderRow();
  // Shows the hub's output folder and listens to its profile, item and log reports.
  void ConnectHub();
  void SetFolderText(const QString& Text);

  bool FChecking = false;
  bool FDeferMessages = false;
};
