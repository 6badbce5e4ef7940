#pragma once
// Running whole conversions in the converter tests: one task from records to its end report.

#include <string>
#include <vector>

#include "engine/FFEncoder.h"

namespace EngineMedia {
struct TConvertResult {
  bool Accepted = false;  // AddTask and SetOutputFile succeeded
  std::string SetupError;
  std::vector<TTerminateInfo> Reports;  // every OnTerminate report, in order
  TTerminateInfo Task;                  // the task's own report
};

// Converts In to Out with the records (the file names given to AddTask/SetOutputFile), waiting
// on this thread for the end-of-run report. Encoder may carry handlers set by the caller.
TConvertResult Convert(TFFEncoder& Encoder, const std::string& In, const TInputOptions& InOpts,
                       const std::string& Out, const TOutputOptions& OutOpts);
TConvertResult Convert(const std::string& In, const TInputOptions& InOpts, const std::string& Out,
                       const TOutputOptions& OutOpts);

TInputOptions InputRecord();
TOutputOptions OutputRecord();
// A phone's kind of output at a tiny size: H.264 48x32 at 30 fps, 200 kbit/s, AAC 22.05 kHz
// stereo at 64 kbit/s.
TOutputOptions SmallPhoneRecord();
}  // namespace EngineMedia
