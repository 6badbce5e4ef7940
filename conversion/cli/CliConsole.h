#pragma once
// mevrano-cli's console: on a terminal one progress bar per file, redrawn in place; otherwise one
// line per progress report. Results (OK / FAILED) go to standard output, everything else to
// standard error. A record is one line of tab-separated fields whatever a file name holds: see
// RecordField.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "conversion/RunProgress.h"

class TMediaItemData;

// Text as one field of a record: a backslash, a tab, a line break or another control character
// is written as a C escape ("\\", "\t", "\n", "\r", "\x1b"), so a name with any of them
// still makes one line with the same number of fields.
std::string RecordField(const std::string& Text);

class TConsole {
 public:
  explicit TConsole(bool Terminal) : FTerminal(Terminal) {}

  void AddFile(TMediaItemData* Item, const std::string& Name);
  void Start();
  // The item's figures as the run model reports them (the same the window's rows show).
  void Progress(TMediaItemData* Item, const TItemFigures& Figures);
  void Done(TMediaItemData* Item, const std::string& Status);
  // A record for standard output, its fields escaped and joined by tabs; kept clear of the bars.
  void Result(const std::vector<std::string>& Fields);
  void Message(const std::string& Line);

 private:
  struct TRow {
    std::string Name;
    TItemFigures Figures;
    bool Finished = false;
    std::string Final;
  };

  std::string StatusOf(const TRow& R) const;
  std::string BarLine(const TRow& R) const;
  void Erase();
  void Draw();

  bool FTerminal;
  std::vector<TMediaItemData*> FOrder;
  std::map<TMediaItemData*, TRow> FRows;
  bool FStarted = false;
  int FDrawn = 0;
};
