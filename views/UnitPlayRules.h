#pragma once
// The preview player's rules that need no widget: the seek bar's guard against position
// reports, the mapping between media time and seek bar positions, the end-of-media check, the
// proportion choices and the button image switches.

#include <array>
#include <cstdint>
#include <string>

#include "engine/FFPlayer.h"

// The one-shot guard between position reports and seek bar changes. Setting the bar's position
// from a report raises the bar's change handler, which must not seek; and the first report
// after a user's seek still carries the old position, which must not pull the thumb back. Each
// side acts only when the guard is clear and then sets it; finding it set, it clears it instead.
class TSeekGuard {
 public:
  // A position report arrived: true when the bar is to follow it.
  bool PositionArrived() { return TakeTurn(); }
  // The bar's position changed: true when the change is to seek.
  bool BarChanged() { return TakeTurn(); }
  // After opening a file: the first report leaves the bar alone.
  void Set() { FSet = true; }
  bool IsSet() const { return FSet; }

 private:
  bool TakeTurn() {
    if (FSet) {
      FSet = false;
      return false;
    }
    FSet = true;
    return true;
  }
  bool FSet = false;
};

// The preview panel's seek bar after a user's seek: the reports queued before the seek still
// carry the old position, and the player takes no new seek while one is pending. Until a report
// comes from near the target (or enough reports have come that the seek must have been lost)
// the bar stays where the user put it, and the seek is asked for again.
class TSeekFollow {
 public:
  // Near enough: the seek lands on a picture at or after its target.
  static constexpr int64_t Near = 500000;
  // Reports without landing after which the bar follows again anyway.
  static constexpr int GiveUpAfter = 100;

  void Sought(int64_t Target) {
    FTarget = Target;
    FWaiting = true;
    FReports = 0;
  }
  void Reset() { FWaiting = false; }
  bool Waiting() const { return FWaiting; }
  int64_t Target() const { return FTarget; }
  // A report arrived: true when the bar is to follow it.
  bool Follows(int64_t Pts) {
    if (!FWaiting) return true;
    const int64_t Off = Pts > FTarget ? Pts - FTarget : FTarget - Pts;
    if (Off <= Near || ++FReports >= GiveUpAfter) FWaiting = false;
    return !FWaiting;
  }

 private:
  int64_t FTarget = 0;
  bool FWaiting = false;
  int FReports = 0;
};

// Whether a position report may move the bar at all: never for a negative time or an unknown
// duration.
bool ReportMovesSeekBar(int64_t Pts, int64_t Duration);
// The bar position of Pts on a bar of 0..Max: Pts * Max / Duration in 64-bit integers,
// truncated, kept within 0..Max.
int SeekBarPosition(int64_t Pts, int Max, int64_t Duration);
// The media time of bar position Position: Duration * Position / Max in 64-bit integers.
int64_t SeekBarTime(int Position, int Max, int64_t Duration);

// The time labels' text: the hh:mm:ss part of the time text of Microseconds.
std::string PlayTimeCaption(int64_t Microseconds);
// Playback ends when the elapsed label reads what the duration label reads (so up to a second
// early, and at the first report when both read "00:00:00").
inline bool EndOfMediaReached(const std::string& ElapsedCaption,
                              const std::string& DurationCaption) {
  return ElapsedCaption == DurationCaption;
}
// The log line of an opened file.
std::string FileOpenLine(int64_t Duration, int FrameWidth, int FrameHeight);

// The proportion list: its captions in order, and the player's AspectRatio for an index (0 for
// any index outside the list).
inline constexpr int ProportionCount = 6;
const std::array<const char*, ProportionCount>& ProportionCaptions();
float ProportionAspect(int Index);

// Changing items stops the player unless it is stepping or has run to the end.
bool ItemChangeStopsPlayer(TPlayState State);

// The control image list: stop, pause, play, snapshot, muted, sound on.
namespace PlayImage {
constexpr int Stop = 0;
constexpr int Pause = 1;
constexpr int Play = 2;
constexpr int Snapshot = 3;
constexpr int Muted = 4;
constexpr int Sound = 5;
}  // namespace PlayImage
// Play/pause toggled: the pause image becomes the play image, anything else the pause image.
inline int NextPlayPauseImage(int Current) {
  return Current == PlayImage::Pause ? PlayImage::Play : PlayImage::Pause;
}
