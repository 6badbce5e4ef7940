#include "app/UnitMessages.h"

QString AppTitleText() { return QCoreApplication::translate("Mevrano", AppTitle); }

namespace {

TMessageSink Sink;
bool SinkAnswer = true;

QString Caption() { return AppTitleText(); }

}  // namespace

void AppMessage(QWidget* Parent, const QString& Text, QMessageBox::Icon Icon) {
  if (Sink) {
    Sink(Text, Icon, true);
    return;
  }
  QMessageBox Box(Icon, Caption(), Text, QMessageBox::Ok, Parent);
  Box.exec();
}

void AppMessageNonBlocking(QWidget* Parent, const QString& Text, QMessageBox::Icon Icon) {
  if (Sink) {
    Sink(Text, Icon, false);
    return;
  }
  auto* Box = new QMessageBox(Icon, Caption(), Text, QMessageBox::Ok, Parent);
  Box->setAttribute(Qt::WA_DeleteOnClose);
  Box->setModal(false);
  Box->show();
}

bool AppQuestion(QWidget* Parent, const QString& Text, bool DefaultYes) {
  if (Sink) {
    Sink(Text, QMessageBox::Question, true);
    return SinkAnswer;
  }
  return QMessageBox::question(Parent, Caption(), Text, QMessageBox::Yes | QMessageBox::No,
                               DefaultYes ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

void SetMessageSink(TMessageSink NewSink, bool Answer) {
  Sink = std::move(NewSink);
  SinkAnswer = Answer;
}
