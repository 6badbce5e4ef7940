#pragma once
// The general page " 一般设置" of the parameter page bar: the output extension of the current item
// and its start and end times (shown, never edited), and whether streams that already fit the
// profile are encoded anyway ("总是重新编码", kept per item); the subtitle tracks kept as streams
// ("字幕:") or the one burnt into the pictures ("烧录字幕").

#include <QFrame>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TParamCommenFrm : public QFrame {
  Q_OBJECT

 public:
  explicit TParamCommenFrm(QWidget* Parent = nullptr);

  // The profile's extensions with its default one selected, and the item's length as end time.
  // Nothing without a current item with a profile.
  void FillControlData();
  // Clear: empty extension list and "00:00:00" in both time fields. Enabled: the extension list.
  void ResetControlsState(bool Clear, bool Enabled);

  // The warning box with a single OK button; replaceable so that a test sees what a user would.
  std::function<void(QWidget* Owner, const QString& Text)> ShowWarning;

  QLabel* lblExtName = nullptr;
  QComboBox* cbbExtName = nullptr;
  QLabel* lblStartTime = nullptr;
  QLineEdit* sTimePickerStart = nullptr;
  QLabel* lblEndTime = nullptr;
  QLineEdit* sTimePickerEnd = nullptr;
  QCheckBox* chkAlwaysEncode = nullptr;
  QLabel* lblSubtitles = nullptr;
  QComboBox* cbbSubtitles = nullptr;
  QCheckBox* chkBurnSubtitles = nullptr;

 public slots:
  void cbbExtNameChange();
  void sTimePickerStartChange();
  void sTimePickerEndChange();
  void chkAlwaysEncodeClick();
  void cbbSubtitlesChange();

 private:
  // The subtitle list and box for the current item and its output extension.
  void FillSubtitles();
};
