#pragma once
// What the converter's frame hooks are given: a picture to draw on (and the part drawn), or a
// buffer of sound. The converter's own steps share these without the converter's interface.

#include <cstdint>

#include "engine/Bitmap24.h"

// A rectangle of a hook picture: columns Left..Right-1, rows Top..Bottom-1.
struct THookRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

struct TVideoHookInfo {
  int TaskIndex = -1;
  // The picture at the frame size of the stage (input: decoded size; output: encoded size).
  // The same bitmap object serves every picture of a task.
  TBitmap24* Bitmap = nullptr;
  int FrameNumber = 0;    // 1 for the first picture, counting up by one
  int64_t FramePTS = 0;   // microseconds
  bool Update = true;     // in and out: true on return copies the bitmap back into the picture
  bool StopHook = false;  // in and out: true stops further hook calls for the task
  // Out, optional: the part of the bitmap the handler changed. Copying back converts only this
  // rectangle, so the rest of the picture stays bit-identical; an empty rectangle means nothing
  // was drawn. Left unset, the whole bitmap is copied back when Update is true.
  bool HasChangedRect = false;
  THookRect ChangedRect;
  // Where the source's picture lies in the bitmap: the whole bitmap, or (output stage of a
  // letterboxed output) the part inside the black bars. Places given as shares of the picture
  // (a watermark's) are shares of this rectangle.
  THookRect Picture;
};

struct TAudioHookInfo {
  int TaskIndex = -1;
  int64_t PTS = 0;                  // microseconds
  const uint8_t* Buffer = nullptr;  // interleaved samples
  int Size = 0;                     // bytes
  int SampleRate = 0;
  int Channels = 0;
  int SampleFormat = 0;  // an AVSampleFormat (packed)
};
