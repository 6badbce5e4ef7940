/*
 * Keeps one row per file and shows the rows on standard error: as a block of bars redrawn in place
 * when FTerminal is set, otherwise as one line per progress report. Files are added first, and
 * nothing is drawn before Start. Progress and Done change a row, while Result and Message take the
 * block away, print their line where it stood and draw the block again beneath. FDrawn holds the
 * number of bar lines on screen, so other output to the terminal in between would make Erase clear
 * the wrong lines.
 */
#include "conversion/cli/CliConsole.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "catalogue/UnitTools.h"
#include "conversion/cli/CliText.h"

namespace {
// Asks standard error, where the bars go, as standard output may be redirected. 0 means the width
// is unknown, and BarLine then leaves its line uncut.
size_t TerminalColumns() {
  winsize Size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &Size) == 0 && Size.ws_col > 0) return Size.ws_col;
  return 0;
}

// The first Bytes bytes of a UTF-8 text, not splitting a character (names may be Chinese).
std::string Cut(const std::string& Text, size_t Bytes) {
  size_t End = std::min(Bytes, Text.size());
  // Bytes of the form 10xxxxxx continue a character: cutting C3 A9 after one byte steps back to 0
  // and drops both.
  while (End > 0 && End < Text.size() && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80)
    --End;
  return Text.substr(0, End);
}
}  // namespace

std::string RecordField(const std::string& Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (const char C : Text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
    // control characters.
    const auto U = static_cast<unsigned char>(C);
    if (C == '\\')
      Out += "\\\\";
    else if (C == '\t')
      Out += "\\t";
    else if (C == '\n')
      Out += "\\n";
    else if (C == '\r')
      Out += "\\r";
    else if (U < 0x20 || U == 0x7f) {
      char Hex[5];
      std::snprintf(Hex, sizeof Hex, "\\x%02x", U);
      Out += Hex;
    } else {
      Out += C;
    }
  }
  return Out;
}

// FRows is ordered by pointer, so FOrder keeps the order in which files were added. The name is
// escaped once here; later code prints it as it is.
void TConsole::AddFile(TMediaItemData* Item, const std::string& Name) {
  FOrder.push_back(Item);
  FRows[Item] = TRow{RecordField(Name)};
}

void TConsole::Start() {
  FStarted = true;
  Draw();
}

void TConsole::Progress(TMediaItemData* Item, const TItemFigures& Figures) {
  auto It = FRows.find(Item);
  if (It == FRows.end()) return;
  TRow& R = It->second;
  R.Figures = Figures;
  if (FTerminal) {
    Draw();
  } else {
    std::fprintf(stderr, "%s\t%s\n", R.Name.c_str(), StatusOf(R).c_str());
    std::fflush(stderr);
  }
}

void TConsole::Done(TMediaItemData* Item, const std::string& Status) {
  auto It = FRows.find(Item);
  if (It == FRows.end()) return;
  It->second.Finished = true;
  It->second.Final = Status;
  Draw();
}

void TConsole::Result(const std::vector<std::string>& Fields) {
  std::string Line;
  for (const std::string& F : Fields) Line += (Line.empty() ? "" : "\t") + RecordField(F);
  Erase();
  std::fprintf(stdout, "%s\n", Line.c_str());
  // Standard output may be buffered: without the flush the record could land among the redrawn
  // bars.
  std::fflush(stdout);
  Draw();
}

void TConsole::Message(const std::string& Line) {
  Erase();
  std::fprintf(stderr, "%s\n", Line.c_str());
  std::fflush(stderr);
  Draw();
}

std::string TConsole::StatusOf(const TRow& R) const {
  char Buffer[160];
  const TItemFigures& F = R.Figures;
  const double Speed = std::max(0.0, F.Speed);
  // A negative percentage stands for a length not known.
  if (F.Percent < 0) {
    if (F.CurrentUs <= 0) return CliText(QT_TRANSLATE_NOOP("Cli", "waiting"));
    // Without a known length: how far it got, and how fast.
    std::snprintf(Buffer, sizeof Buffer, "%s  %.1fx",
                  TPFTools().TimeText(F.CurrentUs).substr(0, 8).c_str(), Speed);
    return Buffer;
  }
  const std::string Left =
      F.LeftUs < 0 ? std::string("--:--:--") : TPFTools().TimeText(F.LeftUs).substr(0, 8);
  std::snprintf(Buffer, sizeof Buffer, "%3d%%  %.1fx  ", F.Percent, Speed);
  return Buffer + CliText(QT_TRANSLATE_NOOP("Cli", "%1 left"), {Left});
}

// A file's name and its bar, cut to the terminal's width: a line that wraps would throw the
// count of lines to redraw off.
std::string TConsole::BarLine(const TRow& R) const {
  std::string Bar;
  if (R.Finished) {
    Bar = R.Final;
  } else {
    // 50 percent gives 15 of 30 marks. Percent must stay within 100, or the count of dots turns
    // negative.
    const int Filled = std::max(0, R.Figures.Percent) * 30 / 100;
    Bar = "[" + std::string(Filled, '#') + std::string(30 - Filled, '.') + "] " + StatusOf(R);
  }
  std::string Name = R.Name.size() > 32 ? "..." + R.Name.substr(R.Name.size() - 29) : R.Name;
  char Line[512];
  std::snprintf(Line, sizeof Line, "%-32s %s", Name.c_str(), Bar.c_str());
  std::string Text = Line;
  // Bytes are counted as columns, so a name in Chinese may be cut earlier than the width demands.
  const size_t Columns = TerminalColumns();
  if (Columns > 1 && Text.size() >= Columns) Text = Cut(Text, Columns - 1);
  return Text;
}

// Relies on the cursor standing just below the block, where Draw leaves it. With FDrawn back at 0,
// a second call does nothing.
void TConsole::Erase() {
  if (!FTerminal || FDrawn == 0) return;
  for (int I = 0; I < FDrawn; ++I) std::fprintf(stderr, "\x1b[1A\x1b[2K");
  std::fprintf(stderr, "\r");
  FDrawn = 0;
}

void TConsole::Draw() {
  if (!FTerminal || !FStarted) return;
  Erase();
  for (TMediaItemData* Item : FOrder) {
    std::fprintf(stderr, "%s\n", BarLine(FRows[Item]).c_str());
    ++FDrawn;
  }
  std::fflush(stderr);
}
