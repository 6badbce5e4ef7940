#pragma once
// The crop page's geometry without widgets: the blue frame in the editing area, its eight handle
// zones and hit test, the rubber band of a drag, moving and resizing with their limits and flips,
// what a release makes of the frame, the four masks and the margins in percent, and loading a
// stored record. The page's widgets feed it their mouse events and show what it computes.
//
// Coordinates are pixels of the editing area, which has the preview area's size. Every limit and
// percentage is measured against the picture rectangle: where the player draws the picture inside
// the preview area (its own proportions, so it may leave black bands). For a picture that fills
// the area this is the whole area. So what the masks cover is what the output loses.

#include <array>
#include <string>

class TCropEft;

struct TCropRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  bool operator==(const TCropRect&) const = default;
};

// What a handle grabs, and the cursor that shows it (None: moving, the size-all cursor).
enum class TGrabKind { None, DiagonalDown, DiagonalUp, Vertical, Horizontal };

struct TCropMargins {
  double Top = 0;
  double Left = 0;
  double Right = 0;
  double Bottom = 0;
};

class TCropGeometry {
 public:
  static constexpr int AreaWidth = 345;
  static constexpr int AreaHeight = 260;

  TCropGeometry();

  // The rectangle of the picture inside the area (empty: the whole area). Puts the frame on it.
  void SetPicture(const TCropRect& Picture);
  const TCropRect& Picture() const { return FPicture; }

  // The frame's handle zone containing (X, Y) (frame coordinates) for a frame Width x Height,
  // tested in the fixed order; None and false when no zone contains it.
  static bool HitTestHandles(int Width, int Height, int X, int Y, TGrabKind& Kind);
  // The eight handle zones (left, top, 4 x 4) of a frame Width x Height, in the order tested.
  static std::array<TCropRect, 8> HandleZones(int Width, int Height);
  // The frame's inner rectangle in its own coordinates: its client rectangle less 2 each side.
  static TCropRect InnerRect(int Width, int Height);

  // Mouse events in frame coordinates.
  void Press(int X, int Y, bool LeftButton);
  void Move(int X, int Y, bool LeftHeld);
  void Release();

  void ResizeVertical(int Y);
  void ResizeHorizontal(int X);

  // The frame back on the whole picture, drag state kept (the arming stays, as it does for the
  // window's life).
  void ResetFrame();
  // The frame at a stored record's margins.
  void Load(const TCropEft& Record);

  // The four masks in preview-area coordinates: top, left, right, bottom, each inside the picture
  // (an empty one has width or height 0).
  std::array<TCropRect, 4> Masks() const;
  // The margins the frame describes, in percent of the picture; negative ones count as 0.
  TCropMargins Margins() const;
  // The part of the picture the output keeps: the frame cut to the picture.
  TCropRect KeptRect() const;

  // The first four characters of the shortest decimal text of Value: "0", "12.5", "33.3".
  static std::string MarginText(double Value);
  // The shortest decimal text that reads back as Value.
  static std::string FullText(double Value);
  // A box's text as a number (false for a text that is not one, such as "0%").
  static bool ReadNumber(const std::string& Text, double& Value);

  TCropRect Frame;  // FL, FT, FW, FH
  TCropRect Band;   // RL, RT, RW, RH
  bool BandVisible = false;
  bool MouseArmed = false;  // FMouseArmed
  bool Resizing = false;    // FResizing
  int PressX = 0;           // FPressX
  int PressY = 0;           // FPressY
  TGrabKind GrabKind = TGrabKind::None;
  TGrabKind Cursor = TGrabKind::None;  // the frame's cursor

 private:
  // Both resize directions in one: Pos is the pointer along the axis, and the others are the
  // frame's start and size, the picture's start and size, the press point and the band's start
  // and size along that axis.
  static void ResizeAxis(int Pos, int FrameStart, int FrameSize, int PicStart, int PicSize,
                         int Press, int& BandStart, int& BandSize);

  TCropRect FPicture;
};
