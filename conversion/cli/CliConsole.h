#pragma once
// mevrano-cli's console: on a terminal one progress bar per file, redrawn in place; otherwise one
// line per progress report. Results (OK / FAILED) go to standard output, everything else to
// standard error.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TMediaItemData;

class TConsole {
 public:
  explicit TConsole(bool Terminal) : FTerminal(Terminal) {}

  void AddFile(TMediaItemData* Item, const std::string& Name);
  void Start();
  void Progress(TMediaItemData* Item, int64_t Current, int64_t Total);
  void Done(TMediaItemData* Item, const std::string& Status);
  // A line for standard output, kept clear of the bars.
  void Result(const std::string& Line);
  void Message(const std::string& Line);

 private:
  struct TRow {
    std::string Name;
    int64_t Current = 0;
    int64_t Total = 0;
    bool Finished = false;
    std::string Final;
    std::chrono::steady_clock::time_point Began;
  };

  std::string StatusOf(const TRow& R) const;
  std::string BarLine(const TRow& R) const;
  void Erase();
  void Draw();

  bool FTerminal;
  std::vector<TMediaItemData*> FOrder;
  std::map<TMediaItemData*, TRow> FRows;
  std::chrono::steady_clock::time_point FStarted{};
  int FDrawn = 0;
};
