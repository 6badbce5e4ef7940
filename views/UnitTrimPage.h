#pragma once
// The trim page's state without widgets: the working begin and end, the selection drawn on the
// seek bar, the two time boxes and whether apply is enabled, with the rules of set begin, set
// end, apply, reset and load. The marks are seek-bar positions on a bar whose Max is its width.

#include <cstdint>
#include <string>

class TMediaInfo;

class TTrimPage {
 public:
  // The time under the seek bar's thumb: round-to-nearest(Position / Max x Duration), 0 when
  // Max <= 0.
  static std::int64_t TimeAtPosition(int Position, int Max, std::int64_t Duration);
  // "hh:mm:ss" of a time in microseconds.
  static std::string ShortTime(std::int64_t Microseconds);

  // btnSetBeginClick / btnSetEndClick with the thumb at Position and time CurrentTime. Both create
  // the item's trim record (unapplied, holding the marks) when it has none.
  void SetBegin(TMediaInfo& Item, int Position, std::int64_t CurrentTime);
  void SetEnd(TMediaInfo& Item, int Position, std::int64_t CurrentTime);
  // sbtbtnDuraOKClick: the record applied with the working begin and length.
  void Apply(TMediaInfo& Item) const;
  // sbtbtnDuraCancelClick: boxes "00:00:00", no selection, times 0, no record, apply off.
  void Reset(TMediaInfo& Item);
  // The trim part of LoadEffects, for an applied record. Apply stays as it was (off).
  void Load(const TMediaInfo& Item);

  std::int64_t BeginTime() const { return FBeginTime; }
  std::int64_t EndTime() const { return FEndTime; }
  int SelStart() const { return FSelStart; }
  int SelEnd() const { return FSelEnd; }
  const std::string& StartText() const { return FStartText; }
  const std::string& EndText() const { return FEndText; }
  bool ApplyEnabled() const { return FApplyEnabled; }

 private:
  std::int64_t FBeginTime = 0;
  std::int64_t FEndTime = 0;
  int FSelStart = 0;
  int FSelEnd = 0;
  std::string FStartText = "00:00:00";
  std::string FEndText = "00:00:00";
  bool FApplyEnabled = false;
};
