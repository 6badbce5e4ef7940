#pragma once
// The item details window: the media information text of one item, as the prober described the
// file when it was added. Created on first use by the main window and kept.

#include <QDialog>
#include <string>

class QPlainTextEdit;

// The text the window shows for an item's information text: the text itself, or "No Datas".
std::string ItmDetailText(const std::string& InfoText);

class TItmDetailFM : public QDialog {
  Q_OBJECT

 public:
  explicit TItmDetailFM(QWidget* Owner);

  // Shows InfoText (lines separated by CR LF), replacing what was shown.
  void SetInfo(const std::string& InfoText);

  QPlainTextEdit* mmoMdInfo = nullptr;
};
