#pragma once
// Where the player's pictures go. The engine knows nothing of widgets: the window side implements
// TDisplaySink (a widget that paints the latest picture), and the player hands it pictures already
// scaled to the rectangle the aspect rule gives, so each shown frame is converted once.

#include <cstdint>

#include "engine/Bitmap24.h"

// A rectangle inside the screen, in pixels.
struct TDisplayRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Empty() const { return Width <= 0 || Height <= 0; }
  bool operator==(const TDisplayRect&) const = default;
};

class TDisplaySink {
 public:
  virtual ~TDisplaySink() = default;
  // The size of the screen in pixels (the widget's client size). Called on the player's thread,
  // so the implementation keeps it where another thread may read it.
  virtual void ScreenSize(int& Width, int& Height) = 0;
  // Shows Picture (exactly Target's size) at Target; the rest of the screen stays black. Called on
  // the player's thread; the sink copies what it keeps before returning and must not wait for
  // the UI thread (which may be waiting for the player), e.g. it stores the picture under a lock
  // and asks the widget to repaint through a queued call.
  virtual void ShowPicture(const TBitmap24& Picture, const TDisplayRect& Target) = 0;
  // A sink that paints 32-bit pixels (0xffRRGGBB words in the machine's byte order) may lend the
  // player the buffer of its next picture, so the player converts straight into it and nothing
  // is copied again before painting. Called on the player's thread with the picture's size; the
  // buffer stays the player's until PresentBuffer. The default lends none (ShowPicture is used).
  struct TPictureBuffer {
    uint8_t* Pixels = nullptr;
    int Stride = 0;  // bytes from one row to the next
  };
  virtual TPictureBuffer PictureBuffer(int Width, int Height) {
    (void)Width;
    (void)Height;
    return {};
  }
  // The buffer PictureBuffer lent holds a whole picture of Target's size: show it at Target.
  // Called on the player's thread, under ShowPicture's rules.
  virtual void PresentBuffer(const TDisplayRect& Target) { (void)Target; }
  // Playback has been stopped: the screen goes back to black. Called on the UI thread.
  virtual void ClearPicture() {}
};

// The aspect rule. AspectRatio 0: the picture's own proportions (frame size times SampleAspect,
// the pixel shape); negative: the whole screen; positive: that width / height. The largest such
// rectangle that fits the screen, centred, its width even unless it is the screen's. Empty when
// the screen or the frame has no size.
TDisplayRect AspectRectangle(int ScreenWidth, int ScreenHeight, int FrameWidth, int FrameHeight,
                             float AspectRatio, double SampleAspect = 1.0);
