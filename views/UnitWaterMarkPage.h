#pragma once
// The watermark page's state without widgets: the check box, the text and whether it can be
// applied (blanks only cannot), the two whole-number positions, the font last confirmed in the
// font dialog, and the sample label's caption, font and place inside the crop frame. The page
// shows what this holds.

#include <QString>
#include <optional>
#include <string>

#include "catalogue/EntyWaterMarkEft.h"
#include "views/UnitCropGeometry.h"

class TMediaInfo;

struct TWaterMarkFont {
  std::string Name;
  int Size = 0;  // points
  TColorValue Color = 0;
  TFontStyles Style;
  bool operator==(const TWaterMarkFont&) const = default;
};

class TWaterMarkPage {
 public:
  static constexpr const char* SampleText = QT_TRANSLATE_NOOP("TWaterMarkPage", "示例水印文字");
  // SampleText in the interface language.
  static QString SampleCaption();

  // Whether a text can be applied: something is left once the blanks around it are removed.
  static bool Applicable(const std::string& Text);
  // The sample's top-left corner for positions in percent inside the kept part of the picture.
  static void SamplePosition(const TCropRect& Kept, int TopValue, int LeftValue, int& Left,
                             int& Top);
  // A record's font, when it has one (a name and a size).
  static std::optional<TWaterMarkFont> RecordFont(const TWarterMarkEft& Record);
  // The sample's design font: black 9-point "Microsoft Sans Serif".
  static TWaterMarkFont DesignFont();

  // chkAlowWMClick.
  void SetChecked(bool Checked);
  // editWMContentChange; Kept is the crop frame's kept part, where the sample is placed.
  void SetText(const std::string& Text, const TCropRect& Kept);
  // editWRTopChange / editWRLeftChange with a number the box holds.
  void SetTop(int Value, const TCropRect& Kept);
  void SetLeft(int Value, const TCropRect& Kept);
  // After a crop release: the sample follows the frame when the mark is on and has a text.
  void FrameReleased(const TCropRect& Kept);
  // The picture took its place in the area: the sample goes to its place on the picture.
  void PictureChanged(const TCropRect& Kept) { PlaceSample(Kept); }
  // The font dialog was confirmed.
  void FontConfirmed(const TWaterMarkFont& Font);

  // The apply and reset buttons, and the watermark part of LoadEffects.
  void Apply(TMediaInfo& Item);
  void Reset(TMediaInfo& Item, const TCropRect& Kept);
  void Load(const TMediaInfo& Item, const TCropRect& Kept);

  bool Checked() const { return FChecked; }
  const std::string& Text() const { return FText; }
  bool PositionsEnabled() const { return FPositionsEnabled; }
  bool ApplyEnabled() const { return FApplyEnabled; }
  int Top() const { return FTop; }
  int Left() const { return FLeft; }
  const std::string& Caption() const { return FCaption; }
  const TWaterMarkFont& SampleFont() const { return FSampleFont; }
  const std::optional<TWaterMarkFont>& ConfirmedFont() const { return FConfirmedFont; }
  int SampleLeft() const { return FSampleLeft; }
  int SampleTop() const { return FSampleTop; }

 private:
  void PlaceSample(const TCropRect& Kept);

  bool FChecked = false;
  std::string FText;
  bool FPositionsEnabled = false;
  bool FApplyEnabled = false;
  int FTop = 0;
  int FLeft = 0;
  std::string FCaption = SampleCaption().toStdString();
  TWaterMarkFont FSampleFont = DesignFont();
  std::optional<TWaterMarkFont> FConfirmedFont;  // FWMFont
  int FSampleLeft = 0;
  int FSampleTop = 0;
};
