#pragma once
// The crop page's state without widgets: the frame geometry, the four read-only margin boxes and
// whether apply is enabled, with the page's rules for a release, apply, reset and load. The page
// shows the texts and the enabled state this holds.

#include <array>
#include <string>

#include "views/UnitCropGeometry.h"

class TMediaInfo;

class TCropPage {
 public:
  enum TBox { bxTop, bxLeft, bxRight, bxBottom };

  TCropGeometry Geometry;

  // After a release of the frame: its new place, the margins written to the boxes (top, left,
  // right, bottom; four characters each).
  void Released();
  // The apply button: the numbers in the boxes go into the item's crop record (created if
  // needed).
  void Apply(TMediaInfo& Item) const;
  // The reset button: "0%" in every box, the frame on the whole picture, no crop record, apply off.
  void Reset(TMediaInfo& Item);
  // The crop part of LoadEffects, for an applied record: the frame at its margins and the full
  // texts of the stored values in the boxes.
  void Load(const TMediaInfo& Item);

  const std::string& BoxText(TBox Box) const { return FBoxes[Box]; }
  bool ApplyEnabled() const { return FApplyEnabled; }

 private:
  // A box's text changes (only a real change counts): "0%" disables apply, anything else
  // enables it.
  void SetBoxText(TBox Box, const std::string& Text);

  std::array<std::string, 4> FBoxes = {"0", "0", "0", "0"};
  bool FApplyEnabled = false;
};
