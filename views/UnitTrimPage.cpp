/*
 * Keeps the working begin and end of a trim and moves them to and from a media item's trim record.
 * Setting either end stores its mark in the record at once, while the times reach it only through
 * Apply. Load rebuilds the working state from an applied record, and Reset drops both.
 */
#include "views/UnitTrimPage.h"

#include <cmath>

#include "catalogue/EntyMediaInfo.h"
#include "views/UnitEffectRecords.h"
#include "views/UnitPlayRules.h"

std::int64_t TTrimPage::TimeAtPosition(int Position, int Max, std::int64_t Duration) {
  // An unsized bar would otherwise divide by zero.
  if (Max <= 0) return 0;
  // The cast keeps the fraction: position 50 of 200 in 10,000,000 gives 2,500,000, where integer
  // division would give 0.
  return std::llround(static_cast<double>(Position) / Max * static_cast<double>(Duration));
}

std::string TTrimPage::ShortTime(std::int64_t Microseconds) {
  return PlayTimeCaption(Microseconds);
}

void TTrimPage::SetBegin(TMediaInfo& Item, int Position, std::int64_t CurrentTime) {
  FSelStart = Position;
  FStartText = ShortTime(CurrentTime);
  FBeginTime = CurrentTime;
  // Strictly less, so equal times keep apply off, as does a begin set while the end is still 0.
  FApplyEnabled = FBeginTime < FEndTime;
  CreateRecord(Item.DurationEft).StartMark = FSelStart;
}

void TTrimPage::SetEnd(TMediaInfo& Item, int Position, std::int64_t CurrentTime) {
  FSelEnd = Position;
  FEndText = ShortTime(CurrentTime);
  FEndTime = CurrentTime;
  FApplyEnabled = FBeginTime < FEndTime;
  CreateRecord(Item.DurationEft).EndMark = FSelEnd;
}

void TTrimPage::Apply(TMediaInfo& Item) const {
  TDurationEft& R = CreateRecord(Item.DurationEft);
  R.Applied = true;
  R.StartTime = FBeginTime;
  // The record holds a length, not an end: 2,000,000 to 5,000,000 stores 3,000,000.
  R.DurationTime = FEndTime - FBeginTime;
}

void TTrimPage::Reset(TMediaInfo& Item) {
  FStartText = FEndText = "00:00:00";
  FSelEnd = 0;
  FSelStart = 0;
  FBeginTime = FEndTime = 0;
  Item.DurationEft.reset();
  FApplyEnabled = false;
}

void TTrimPage::Load(const TMediaInfo& Item) {
  if (!Item.DurationEft || !Item.DurationEft->Applied) return;
  const TDurationEft& R = *Item.DurationEft;
  FSelStart = R.StartMark;
  FSelEnd = R.EndMark;
  FStartText = ShortTime(R.StartTime);
  FEndText = ShortTime(R.StartTime + R.DurationTime);
  FBeginTime = R.StartTime;
  FEndTime = R.StartTime + R.DurationTime;
}
