#pragma once
// The splash window shown while the program starts: borderless, 400x260, centred, one picture.
// A close request is answered by a 1000 ms fade-out, after which the window really closes.

#include <QWidget>

class QLabel;
class QPropertyAnimation;

class TLoadFm : public QWidget {
  Q_OBJECT

 public:
  explicit TLoadFm(QWidget* Parent = nullptr);

  // How long the fade-out takes (1000 ms).
  void SetFadeMs(int Ms) { FFadeMs = Ms; }
  // Asks the window to close and returns once the fade-out is over and it is hidden.
  void CloseAndWait();

  QLabel* imgLoad = nullptr;

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  int FFadeMs = 1000;
  bool FFaded = false;
  QPropertyAnimation* FFade = nullptr;
};
