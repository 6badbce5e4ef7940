/*
 * Turns pointer events into a crop frame. A press records the start point and sets Band to the
 * frame's inner rectangle, moves change only Band, and a release rebuilds Frame from it. Frame
 * therefore stays put during a drag, and pointer positions, which are relative to it, keep their
 * meaning. Masks, margins and the kept part are computed from Frame and FPicture on demand.
 */
#include "views/UnitCropGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "catalogue/EntyCropEft.h"

namespace {

// Indexed in step with Centres in HandleZones: two corners on one diagonal, two on the other, then
// top and bottom, then right and left. Reordering one means reordering both.
constexpr TGrabKind ZoneKinds[8] = {
    TGrabKind::DiagonalDown, TGrabKind::DiagonalDown, TGrabKind::DiagonalUp, TGrabKind::DiagonalUp,
    TGrabKind::Vertical,     TGrabKind::Vertical,     TGrabKind::Horizontal, TGrabKind::Horizontal,
};

bool Contains(const TCropRect& R, int X, int Y) {
  return X >= R.Left && X < R.Right() && Y >= R.Top && Y < R.Bottom();
}

int Clamp(int Value, int Low, int High) { return std::max(Low, std::min(Value, High)); }

// k x 100 / size: the integer product divided in floating point; negative counts as 0.
double Percent(int Pixels, int Size) {
  // A picture without size gives 0 instead of a division by zero.
  if (Size <= 0) return 0;
  const double V = static_cast<double>(Pixels * 100) / Size;
  return V < 0 ? 0 : V;
}

}  // namespace

TCropGeometry::TCropGeometry() { SetPicture(TCropRect()); }

void TCropGeometry::SetPicture(const TCropRect& Picture) {
  FPicture = (Picture.Width <= 0 || Picture.Height <= 0) ? TCropRect{0, 0, AreaWidth, AreaHeight}
                                                         : Picture;
  Frame = FPicture;
}

TCropRect TCropGeometry::InnerRect(int Width, int Height) { return {2, 2, Width - 4, Height - 4}; }

std::array<TCropRect, 8> TCropGeometry::HandleZones(int Width, int Height) {
  const TCropRect I = InnerRect(Width, Height);
  const int L = I.Left, T = I.Top, R = I.Right(), B = I.Bottom();
  // Halving as an unsigned shift, as the frame's own arithmetic does.
  const int Mx = L + static_cast<int>(static_cast<unsigned>(R - L) >> 1);
  const int My = T + static_cast<int>(static_cast<unsigned>(B - T) >> 1);
  // For a 345 x 260 frame L, T, R, B are 2, 2, 343, 258 and the middles 172 and 130. The
  // right-bottom zone then covers x 341 to 344 and y 256 to 259, the frame's last pixels.
  const int Centres[8][2] = {{L, T}, {R, B}, {R, T}, {L, B}, {Mx, T}, {Mx, B}, {R, My}, {L, My}};
  std::array<TCropRect, 8> Zones;
  for (int Z = 0; Z < 8; ++Z) Zones[Z] = {Centres[Z][0] - 2, Centres[Z][1] - 2, 4, 4};
  return Zones;
}

bool TCropGeometry::HitTestHandles(int Width, int Height, int X, int Y, TGrabKind& Kind) {
  const auto Zones = HandleZones(Width, Height);
  // The zones of a small frame overlap; the first match wins, so corners go before edges.
  for (int Z = 0; Z < 8; ++Z) {
    if (Contains(Zones[Z], X, Y)) {
      Kind = ZoneKinds[Z];
      return true;
    }
  }
  Kind = TGrabKind::None;
  return false;
}

void TCropGeometry::Press(int X, int Y, bool LeftButton) {
  // Any button arms the moves, which also keep the cursor current while hovering; only the left
  // one starts a drag.
  MouseArmed = true;
  if (!LeftButton) return;
  PressX = X;
  PressY = Y;
  if (HitTestHandles(Frame.Width, Frame.Height, X, Y, Cursor)) {
    Resizing = true;
    GrabKind = Cursor;
  }
  // Band is in area coordinates and lies 2 pixels inside the frame on each side; Release adds
  // those pixels back.
  Band = {Frame.Left + 2, Frame.Top + 2, Frame.Width - 4, Frame.Height - 4};
}

void TCropGeometry::Move(int X, int Y, bool LeftHeld) {
  if (!MouseArmed) return;
  HitTestHandles(Frame.Width, Frame.Height, X, Y, Cursor);
  // The axes follow GrabKind, fixed at the press, because Cursor changes as the pointer crosses
  // other zones.
  if (Resizing) {
    BandVisible = true;
    if (GrabKind == TGrabKind::DiagonalDown || GrabKind == TGrabKind::DiagonalUp) {
      ResizeVertical(Y);
      ResizeHorizontal(X);
    } else if (GrabKind == TGrabKind::Vertical) {
      ResizeVertical(Y);
    } else if (GrabKind == TGrabKind::Horizontal) {
      ResizeHorizontal(X);
    }
    return;
  }
  if (!LeftHeld) return;
  BandVisible = true;
  // With the frame at 10, a press at 50 and the pointer at 70, the band starts at 32. The limits
  // hold the band, not the frame, inside the picture, so a released frame can overhang by 2
  // pixels; Percent, Masks and KeptRect absorb that.
  Band.Left = X - PressX + Frame.Left + 2;
  if (Band.Left < FPicture.Left)
    Band.Left = FPicture.Left;
  else if (Band.Left > FPicture.Right() - Band.Width)
    Band.Left = FPicture.Right() - Band.Width;
  Band.Top = Y - PressY + Frame.Top + 2;
  if (Band.Top < FPicture.Top)
    Band.Top = FPicture.Top;
  else if (Band.Top > FPicture.Bottom() - Band.Height)
    Band.Top = FPicture.Bottom() - Band.Height;
}

void TCropGeometry::ResizeAxis(int Pos, int FrameStart, int FrameSize, int PicStart, int PicSize,
                               int Press, int& BandStart, int& BandSize) {
  const int H = FrameSize;
  // The far handle zone begins at H - 4, so the press point tells which edge was grabbed.
  if (Press < H - 4) {  // the near edge (top or left)
    if (Pos < H - 2) {
      // The far inner edge stays fixed: start 10, size 100 and Pos 20 give a band from 30, 78
      // long, ending at 108. Pos 120 flips it to start at 108, 22 long.
      BandStart = FrameStart + Pos;
      BandSize = H - Pos - 2;
      if (BandStart < PicStart) {  // stops at the picture's edge, the far edge stays
        BandStart = PicStart;
        BandSize = FrameStart + H - 2 - PicStart;
      }
    } else {  // dragged past the far edge: flips
      BandStart = FrameStart + H - 2;
      BandSize = Pos - H + 2;
    }
    return;
  }
  if (Pos >= 2) {  // the far edge (bottom or right)
    int Reach = Pos;
    // The far edge stops at the picture's end: with start 10, size 100, a picture ending at 110
    // and Pos 120, Reach is 100 and the band ends at 110.
    if (Pos >= H - 2) Reach = std::min(Reach, PicStart + PicSize - FrameStart);
    BandStart = FrameStart + 2;
    BandSize = Reach - 2;
  } else {  // dragged before the near edge: flips
    // The near inner edge becomes the far end: start 30 and Pos -15 give a band from 17, 15 long,
    // ending at 32.
    BandStart = FrameStart + Pos + 2;
    BandSize = std::abs(Pos);
  }
}

void TCropGeometry::ResizeVertical(int Y) {
  ResizeAxis(Y, Frame.Top, Frame.Height, FPicture.Top, FPicture.Height, PressY, Band.Top,
             Band.Height);
}

void TCropGeometry::ResizeHorizontal(int X) {
  ResizeAxis(X, Frame.Left, Frame.Width, FPicture.Left, FPicture.Width, PressX, Band.Left,
             Band.Width);
}

void TCropGeometry::Release() {
  if (Resizing) {
    Resizing = false;
    GrabKind = TGrabKind::None;
    // A handle pressed and let go without a change of size leaves the frame as it was.
    if (Band.Width + 4 != Frame.Width || Band.Height + 4 != Frame.Height)
      Frame = {Band.Left - 2, Band.Top - 2, Band.Width + 4, Band.Height + 4};
  } else if (BandVisible) {
    Frame.Left = Band.Left - 2;
    Frame.Top = Band.Top - 2;
  }
  BandVisible = false;
}

void TCropGeometry::ResetFrame() {
  Frame = FPicture;
  BandVisible = false;
  Resizing = false;
  GrabKind = TGrabKind::None;
}

void TCropGeometry::Load(const TCropEft& Record) {
  const TCropRect& P = FPicture;
  // Offsets are cut to whole pixels, and the sizes are taken from what remains. Width 345 with 10
  // percent left and right gives Left 34 and a width of 276 (276.5 cut), so Margins may differ
  // slightly from the record.
  const int Top = static_cast<int>(std::trunc(P.Height * Record.TopPercent / 100));
  const int Left = static_cast<int>(std::trunc(P.Width * Record.LeftPercent / 100));
  Frame.Top = P.Top + Top;
  Frame.Left = P.Left + Left;
  Frame.Width =
      static_cast<int>(std::trunc((P.Width - Left) - P.Width * Record.RightPercent / 100));
  Frame.Height =
      static_cast<int>(std::trunc((P.Height - Top) - P.Height * Record.BottomPercent / 100));
}

std::array<TCropRect, 4> TCropGeometry::Masks() const {
  const TCropRect& P = FPicture;
  // Clamping gives an overhanging side an empty mask. The strips span the picture's full width or
  // height, so they overlap at the corners.
  const int TopH = Clamp(Frame.Top - P.Top, 0, P.Height);
  const int LeftW = Clamp(Frame.Left - P.Left, 0, P.Width);
  const int RightW = Clamp(P.Right() - Frame.Right(), 0, P.Width);
  const int BottomH = Clamp(P.Bottom() - Frame.Bottom(), 0, P.Height);
  return {TCropRect{P.Left, P.Top, P.Width, TopH}, TCropRect{P.Left, P.Top, LeftW, P.Height},
          TCropRect{P.Right() - RightW, P.Top, RightW, P.Height},
          TCropRect{P.Left, P.Bottom() - BottomH, P.Width, BottomH}};
}

TCropMargins TCropGeometry::Margins() const {
  const TCropRect& P = FPicture;
  TCropMargins M;
  M.Top = Percent(Frame.Top - P.Top, P.Height);
  M.Left = Percent(Frame.Left - P.Left, P.Width);
  M.Right = Percent(P.Right() - Frame.Right(), P.Width);
  M.Bottom = Percent(P.Bottom() - Frame.Bottom(), P.Height);
  return M;
}

TCropRect TCropGeometry::KeptRect() const {
  const TCropRect& P = FPicture;
  const int L = std::max(Frame.Left, P.Left), T = std::max(Frame.Top, P.Top);
  const int R = std::min(Frame.Right(), P.Right()), B = std::min(Frame.Bottom(), P.Bottom());
  // A frame wholly outside the picture gives size 0, never a negative one.
  return {L, T, std::max(0, R - L), std::max(0, B - T)};
}

std::string TCropGeometry::FullText(double Value) {
  char Buffer[64];
  // The shortest form of a double fits easily in 64 characters, so the error code is not looked
  // at.
  const auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Value).ptr;
  return std::string(Buffer, End);
}

// Cuts, does not round: 1 pixel of 345 is 0.2898..., shown as "0.28".
std::string TCropGeometry::MarginText(double Value) { return FullText(Value).substr(0, 4); }

bool TCropGeometry::ReadNumber(const std::string& Text, double& Value) {
  const char* First = Text.data();
  const char* Last = First + Text.size();
  const auto Result = std::from_chars(First, Last, Value);
  // The whole text must be used up. "0%" fails here although Value has already been set to 0; a
  // text with no leading number leaves Value alone.
  return Result.ec == std::errc() && Result.ptr == Last && First != Last;
}
