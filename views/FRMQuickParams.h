#pragma once
// The quick parameter panel "快速参数设置" at the top of the middle column: the current item's
// profile as a short description, and four lists that change the current item's proportion,
// frame size and video and audio quality without opening the parameter pages.

#include <QFrame>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TMediaInfo;
class TProfile;
enum class TPanelAction;

class TQuickParamsFrm : public QFrame {
  Q_OBJECT

 public:
  // The name it listens to the hub under (the application orders the listeners by it).
  static constexpr const char* HubName = "quick-params";

  // Registers CurrentItemChanged in item slot 3 and CurrentProfileChanged in profile slot 2 of
  // the hub (PfDataAdapter, when set).
  explicit TQuickParamsFrm(QWidget* Owner);
  ~TQuickParamsFrm() override;

  // Hub listeners.
  void CurrentProfileChanged(TProfile* Profile);
  void CurrentItemChanged(TMediaInfo* Item);

  // HasProfile false first shows "未选择方案", empties the frame size and proportion lists and
  // shows "普通" in both quality lists; then the four lists are enabled or disabled.
  void ResetControlsState(bool HasProfile, bool Enabled);
  // Fills the memo and the four lists from the hub's current item (without one: disables them).
  void FillControlData();

  // The form's controls.
  QWidget* spnlQPTitle = nullptr;
  QToolButton* btnDetailsParams = nullptr;
  QLabel* lblProname = nullptr;
  QPlainTextEdit* mmoProDescrip = nullptr;
  QLabel* lblScreen = nullptr;
  QComboBox* cbbScreen = nullptr;
  QLabel* lblFrmSize = nullptr;
  QComboBox* cbbFrmSize = nullptr;
  QLabel* lblVQuality = nullptr;
  QComboBox* cbbVQuality = nullptr;
  QLabel* lblAQuality = nullptr;
  QComboBox* cbbAQuality = nullptr;

 public slots:
  void cbbScreenChange();
  void cbbFrmSizeChange();
  void cbbVQualityChange();
  void cbbAQualityChange();
  void btnDetailsParamsClick();

 private:
  void ApplyAction(TPanelAction Action);
  void SetListsEnabled(bool Enabled);
};
