/*
 * Fills option records on top of the engine's defaults and takes one encoder task through adding,
 * output setup, start and wait. A failed setup step returns early with the encoder's error text
 * and Accepted still false.
 */
#include "support_convert.h"

#include "support_media.h"

namespace EngineMedia {
TInputOptions InputRecord() {
  TInputOptions O;
  InitInputOptions(O);
  return O;
}

TOutputOptions OutputRecord() {
  TOutputOptions O;
  InitOutputOptions(O);
  return O;
}

TOutputOptions SmallPhoneRecord() {
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "libx264";
  O.AudioEncoder = "aac";
  O.VideoFrameSize = "48x32";
  O.VideoFrameRate = "30";
  O.VideoBitsPerSec = 200000;
  O.AudioBitsPerSec = 64000;
  O.AudioSampleRate = 22050;
  O.AudioChannels = 2;
  return O;
}

TConvertResult Convert(TFFEncoder& Encoder, const std::string& In, const TInputOptions& InOpts,
                       const std::string& Out, const TOutputOptions& OutOpts) {
  TConvertResult R;
  const int Index = Encoder.AddTask(In, InOpts);
  if (Index < 0) {
    R.SetupError = Encoder.LastErrorText();
    return R;
  }
  if (!Encoder.SetOutputFile(Index, Out, OutOpts)) {
    R.SetupError = Encoder.LastErrorText();
    // Without this, an encoder the caller uses again would keep the task that has no accepted
    // output.
    Encoder.RemoveTask(Index);
    return R;
  }
  R.Accepted = true;
  bool Ended = false;
  auto Previous = Encoder.OnTerminate;
  // Captures locals by reference, so the previous handler must be back before this function
  // returns.
  Encoder.OnTerminate = [&](const TTerminateInfo& T) {
    R.Reports.push_back(T);
    if (T.TaskIndex == Index) R.Task = T;
    // A negative index ends the whole run, not one task.
    if (T.TaskIndex < 0) Ended = true;
    if (Previous) Previous(T);
  };
  // A refused start skips the wait, yet Accepted stays true.
  if (Encoder.Start(1)) PumpUntil([&] { return Ended; });
  Encoder.ClearTasks();
  Encoder.OnTerminate = Previous;
  return R;
}

TConvertResult Convert(const std::string& In, const TInputOptions& InOpts, const std::string& Out,
                       const TOutputOptions& OutOpts) {
  TFFEncoder Encoder;
  return Convert(Encoder, In, InOpts, Out, OutOpts);
}
}  // namespace EngineMedia
