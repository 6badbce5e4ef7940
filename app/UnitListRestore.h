#pragma once
// The start-up step that brings back what the last run of the program left: the outputs its
// tasks were still writing are removed, and a list that was not closed normally is offered back
// ("上次的列表没有正常关闭，是否恢复？") and, when the user wants it, restored row by row.

#include <QString>
#include <functional>
#include <string>

class TListSaver;
class TMainApp;
class TSessionSlot;

struct TRestoreEnv {
  // Asks the question; true restores.
  std::function<bool(const QString& Question)> Ask;
  std::function<void(const std::string& Line)> Log;
};

// The question, as the user is asked it.
extern const char* const RestoreQuestion;

// Removes the recorded unfinished outputs of Slot (one log line each), then reads Slot's list:
// an unreadable one is kept aside as ".bad" with one log line; one not closed normally with rows
// whose files still exist is offered back and restored into Main's media list (a missing file
// gets a line and is skipped). Saver learns what became of each restored row's task.
// Returns the number of rows restored.
int RestoreLastList(TMainApp& Main, TListSaver& Saver, const TSessionSlot& Slot,
                    const TRestoreEnv& Env);
