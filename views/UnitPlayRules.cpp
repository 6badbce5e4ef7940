/*
 * Maps media time to seek bar positions and back, and supplies the preview player's captions,
 * aspect values and stop rule. The functions keep no playback state, so the caller passes in time,
 * duration and bar range each time.
 */
#include "views/UnitPlayRules.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>

#include "catalogue/UnitTools.h"

bool ReportMovesSeekBar(int64_t Pts, int64_t Duration) { return Pts >= 0 && Duration > 0; }

int SeekBarPosition(int64_t Pts, int Max, int64_t Duration) {
  // Also keeps the division below away from zero. For example, 30 s of 120 s on a bar of 1000
  // gives 250.
  if (Duration <= 0 || Max <= 0 || Pts <= 0) return 0;
  // Reports may run a little past the duration; the thumb stays at the end.
  const int64_t Position = Pts * static_cast<int64_t>(Max) / Duration;
  return static_cast<int>(std::min<int64_t>(Position, Max));
}

int64_t SeekBarTime(int Position, int Max, int64_t Duration) {
  if (Max <= 0) return 0;
  // Multiplying before dividing keeps the fraction that integer division would drop: position 250
  // of 1000 in 120 s gives 30 s.
  return Duration * static_cast<int64_t>(Position) / Max;
}

std::string PlayTimeCaption(int64_t Microseconds) {
  // Eight characters are exactly "hh:mm:ss"; EndOfMediaReached compares captions cut this way.
  return TPFTools().TimeText(Microseconds).substr(0, 8);
}

std::string FileOpenLine(int64_t Duration, int FrameWidth, int FrameHeight) {
  char Buf[128];
  std::snprintf(Buf, sizeof Buf, "Duration: %s, Resolution: %dx%d",
                PlayTimeCaption(Duration).c_str(), FrameWidth, FrameHeight);
  return Buf;
}

const std::array<const char*, ProportionCount>& ProportionCaptions() {
  static const std::array<const char*, ProportionCount> Captions = {
      QT_TRANSLATE_NOOP("Preview", "原始比例"),    QT_TRANSLATE_NOOP("Preview", "适应屏幕"),
      QT_TRANSLATE_NOOP("Preview", "4:3 视图"),    QT_TRANSLATE_NOOP("Preview", "16:9 视图"),
      QT_TRANSLATE_NOOP("Preview", "1.85:1 视图"), QT_TRANSLATE_NOOP("Preview", "2.35:1 视图")};
  return Captions;
}

float ProportionAspect(int Index) {
  // Same order as ProportionCaptions, so one list index serves both.
  static const float Values[ProportionCount] = {0.0f,         -1.0f, 4.0f / 3.0f,
                                                16.0f / 9.0f, 1.85f, 2.35f};
  return Index >= 0 && Index < ProportionCount ? Values[Index] : 0.0f;
}

bool ItemChangeStopsPlayer(TPlayState State) {
  return State == TPlayState::psPlay || State == TPlayState::psPause ||
         State == TPlayState::psResume || State == TPlayState::psStop;
}
