#pragma once
// The program's message boxes go through here, so that a test can catch what a user would be
// shown instead of having a modal box wait for a click.

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <functional>

// The program's title: the main window's caption and the caption of its message boxes; the
// untranslated key, and the title in the interface language.
inline constexpr const char* AppTitle =
    QT_TRANSLATE_NOOP("Mevrano", "Mevrano苹果iPhone视频转换器 2.0.1");
QString AppTitleText();

// Receives each message instead of a box: its text, and whether the box would have waited
// (modal) or was left open while the program went on.
using TMessageSink = std::function<void(const QString& Text, QMessageBox::Icon Icon, bool Modal)>;

// Shows Text in a modal box over Parent (the application's title as caption) and waits for OK.
void AppMessage(QWidget* Parent, const QString& Text,
                QMessageBox::Icon Icon = QMessageBox::Information);
// Shows Text in a box over Parent and returns at once; the box frees itself when closed.
void AppMessageNonBlocking(QWidget* Parent, const QString& Text,
                           QMessageBox::Icon Icon = QMessageBox::Warning);
// Asks a yes/no question; true for Yes. With a sink installed the answer is SinkAnswer. Enter
// answers DefaultYes.
bool AppQuestion(QWidget* Parent, const QString& Text, bool DefaultYes = false);

// The same question with a "不再询问" check box under it; DontAsk tells whether it was ticked
// (with a sink: the sink's tick, see SetSinkDontAsk).
bool AppQuestionDontAsk(QWidget* Parent, const QString& Text, bool& DontAsk);

// Installs a sink (empty: boxes again). SinkAnswer: what AppQuestion returns meanwhile.
void SetMessageSink(TMessageSink Sink, bool SinkAnswer = true);
// Whether the sink ticks "不再询问" when it answers a question that has the box.
void SetSinkDontAsk(bool DontAsk);
