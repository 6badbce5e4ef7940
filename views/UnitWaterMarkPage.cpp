/*
 * Holds the watermark page's values and turns them into the sample label's caption, font and
 * place. The setters take the edits and, where needed, recompute the place from the crop frame's
 * kept part passed in. Apply copies the values into the media item's record, Load brings an
 * applied record back through the same setters, and Reset drops it.
 */
#include "views/UnitWaterMarkPage.h"

#include <QCoreApplication>
#include <cmath>

#include "catalogue/EntyMediaInfo.h"
#include "views/UnitEffectRecords.h"

bool TWaterMarkPage::Applicable(const std::string& Text) {
  // Unsigned bytes make the UTF-8 bytes from 0x80 up count as text; as negative chars they would
  // pass for blanks. Empty text gives false.
  for (unsigned char C : Text)
    if (C > ' ') return true;
  return false;
}

void TWaterMarkPage::SamplePosition(const TCropRect& Kept, int TopValue, int LeftValue, int& Left,
                                    int& Top) {
  // The fraction is cut, not rounded: 50 percent of a height of 405 is 202.5, so with Kept.Top 10
  // the sample lands at 212.
  Top = Kept.Top + static_cast<int>(std::trunc(TopValue / 100.0 * Kept.Height));
  Left = Kept.Left + static_cast<int>(std::trunc(LeftValue / 100.0 * Kept.Width));
}

std::optional<TWaterMarkFont> TWaterMarkPage::RecordFont(const TWarterMarkEft& Record) {
  if (Record.FontName.empty() || Record.FontSize == 0) return std::nullopt;
  return TWaterMarkFont{Record.FontName, Record.FontSize, Record.FontColor, Record.FontStyle};
}

TWaterMarkFont TWaterMarkPage::DesignFont() { return {"Microsoft Sans Serif", 9, 0, {}}; }

void TWaterMarkPage::SetChecked(bool Checked) { FChecked = Checked; }

void TWaterMarkPage::SetText(const std::string& Text, const TCropRect& Kept) {
  FText = Text;
  const bool Usable = Applicable(Text);
  // Blank text leaves the last caption standing, though FText takes the blanks.
  if (Usable) FCaption = Text;
  FPositionsEnabled = FApplyEnabled = Usable;
  PlaceSample(Kept);
}

void TWaterMarkPage::SetTop(int Value, const TCropRect& Kept) {
  FTop = Value;
  SamplePosition(Kept, FTop, FLeft, FSampleLeft, FSampleTop);
}

void TWaterMarkPage::SetLeft(int Value, const TCropRect& Kept) {
  FLeft = Value;
  int Unused = 0;
  SamplePosition(Kept, FTop, FLeft, FSampleLeft, Unused);
}

void TWaterMarkPage::PlaceSample(const TCropRect& Kept) {
  SamplePosition(Kept, FTop, FLeft, FSampleLeft, FSampleTop);
}

void TWaterMarkPage::FrameReleased(const TCropRect& Kept) {
  if (FChecked && Applicable(FText)) PlaceSample(Kept);
}

void TWaterMarkPage::FontConfirmed(const TWaterMarkFont& Font) {
  FConfirmedFont = Font;
  FSampleFont = Font;
}

void TWaterMarkPage::Apply(TMediaInfo& Item) {
  SetChecked(true);
  TWarterMarkEft& R = CreateRecord(Item.WaterMarkEft);
  R.Applied = true;
  R.Text = FText;
  R.LeftPercent = FLeft;
  R.TopPercent = FTop;
  // Without a confirmed font, the font fields stay as CreateRecord left them.
  if (FConfirmedFont) {
    R.FontName = FConfirmedFont->Name;
    R.FontSize = FConfirmedFont->Size;
    R.FontColor = FConfirmedFont->Color;
    R.FontStyle = FConfirmedFont->Style;
  }
}

QString TWaterMarkPage::SampleCaption() {
  return QCoreApplication::translate("TWaterMarkPage", SampleText);
}

void TWaterMarkPage::Reset(TMediaInfo& Item, const TCropRect& Kept) {
  FTop = FLeft = 0;
  PlaceSample(Kept);
  FCaption = SampleCaption().toStdString();
  FSampleFont = {"Microsoft Sans Serif", 9, 0xFFFFFF, {}};
  SetChecked(false);
  // Empty text is not applicable, so this disables the positions without overwriting the caption
  // set above.
  SetText("", Kept);
  Item.WaterMarkEft.reset();
  FApplyEnabled = false;
}

void TWaterMarkPage::Load(const TMediaInfo& Item, const TCropRect& Kept) {
  if (!Item.WaterMarkEft || !Item.WaterMarkEft->Applied) return;
  const TWarterMarkEft& R = *Item.WaterMarkEft;
  SetChecked(true);
  SetText(R.Text, Kept);
  SetTop(static_cast<int>(std::lround(R.TopPercent)), Kept);
  SetLeft(static_cast<int>(std::lround(R.LeftPercent)), Kept);
  // SetText skips blank text, so the caption is set here whatever the record holds.
  FCaption = R.Text;
  if (auto Font = RecordFont(R)) FSampleFont = *Font;
}
