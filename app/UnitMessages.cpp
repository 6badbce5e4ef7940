/*
 * The four message functions first look for an installed sink: with one, the message goes there
 * and no box is made; without one, a QMessageBox is shown. The sink and its two prepared answers
 * are globals shared by all callers.
 */
#include "app/UnitMessages.h"

#include <QCheckBox>
#include <QCoreApplication>

QString AppTitleText() { return QCoreApplication::translate("Mevrano", AppTitle); }

namespace {

TMessageSink Sink;
bool SinkAnswer = true;
bool SinkDontAsk = false;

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
  // On the heap because the box outlives this call; WA_DeleteOnClose frees it, or Parent does if
  // it is destroyed first.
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

bool AppQuestionDontAsk(QWidget* Parent, const QString& Text, bool& DontAsk) {
  if (Sink) {
    Sink(Text, QMessageBox::Question, true);
    DontAsk = SinkDontAsk;
    return SinkAnswer;
  }
  QMessageBox Box(QMessageBox::Question, Caption(), Text, QMessageBox::Yes | QMessageBox::No,
                  Parent);
  Box.setDefaultButton(QMessageBox::No);
  auto* Tick = new QCheckBox(QCoreApplication::translate("AppMessages", "不再询问"), &Box);
  Box.setCheckBox(Tick);
  const bool Yes = Box.exec() == QMessageBox::Yes;
  // Read while Box still exists, since it owns the check box. The tick is reported after No as
  // well as after Yes.
  DontAsk = Tick->isChecked();
  return Yes;
}

// Also clears the sink's tick, so SetSinkDontAsk has to be called after this, not before.
void SetMessageSink(TMessageSink NewSink, bool Answer) {
  Sink = std::move(NewSink);
  SinkAnswer = Answer;
  SinkDontAsk = false;
}

void SetSinkDontAsk(bool DontAsk) { SinkDontAsk = DontAsk; }
