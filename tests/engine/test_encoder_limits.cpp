// Values the encoders cannot take are refused at set-up with a text naming the field, and no
// file is made; values within their range go through.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/FFEncoder.h"
#include "support_convert.h"
#include "support_media.h"

using namespace EngineMedia;
namespace fs = std::filesystem;

namespace {

// Runs a table of conversions, each row giving the encoders, the values to try and the outcome.
// The loop copies a row into an output record and converts one shared clip with it. A row with a
// refusal text must fail at set-up with a message that starts with that text, and leave no output
// file; a row without one must be accepted and run to its end.
struct TLimitCase {
  const char* Label;
  const char* Ext;
  const char* VideoEncoder;
  const char* AudioEncoder;
  int32_t VideoBits;  // -1: not given
  int32_t AudioBits;
  const char* Rate;  // empty: not given
  const char* Size;
  const char* Refusal;  // the start of the refusal; nullptr: accepted
};

TEST(EncoderLimits, ValuesOutsideTheEncodersRangeAreRefusedNamingTheField) {
  PrepareEngine();
  const std::string In = AviClip(0.2);
  // Several limits are tried from both sides: MP3 at 448000 is refused and at 320000 accepted,
  // H.263 at 320x240 refused and at 176x144 accepted.
  const TLimitCase Cases[] = {
      {"VideoBitRateZero", "mp4", "mpeg4", "aac", 0, -1, "", "", "Video bit rate 0 kbit/s"},
      {"VideoBitRateNegative", "mp4", "mpeg4", "aac", -5000, -1, "", "", "Video bit rate"},
      {"AudioBitRateZero", "mp4", "mpeg4", "aac", -1, 0, "", "", "Audio bit rate 0 kbit/s"},
      {"AacAboveItsMost", "mp4", "mpeg4", "aac", -1, 999000000, "", "", "Audio bit rate"},
      {"Mp3AboveItsMost", "mp3", "", "libmp3lame", -1, 448000, "", "", "Audio bit rate 448"},
      {"Mp3AtItsMost", "mp3", "", "libmp3lame", -1, 320000, "", "", nullptr},
      {"FrameRateBelowOne", "mp4", "mpeg4", "aac", -1, -1, "0.001", "", "Frame rate 0.001"},
      {"Mpeg4ClockTooFine", "avi", "mpeg4", "libmp3lame", -1, -1, "100000", "",
       "Frame rate 100000"},
      {"Mpeg2RateNotInItsList", "mpg", "mpeg2video", "mp2", -1, -1, "12.5", "",
       "Frame rate 12.5"},
      {"Mpeg2ListedRate", "mpg", "mpeg2video", "mp2", -1, -1, "30000/1001", "", nullptr},
      {"SizeTooLargeToHold", "mp4", "mpeg4", "aac", -1, -1, "", "99998x99998",
       "Frame size 99998x99998"},
      {"Mpeg2SideTooLong", "mpg", "mpeg2video", "mp2", -1, -1, "", "4096x2160",
       "Frame size 4096x2160"},
      {"H263SizeNotItsOwn", "3gp", "h263", "aac", -1, -1, "", "320x240", "Frame size 320x240"},
      {"H263OwnSize", "3gp", "h263", "aac", -1, -1, "", "176x144", nullptr},
      {"WithinEverything", "mp4", "mpeg4", "aac", 300000, 96000, "25", "64x48", nullptr},
  };
  for (const TLimitCase& C : Cases) {
    SCOPED_TRACE(C.Label);
    // A new folder for each row, so the check for a missing file cannot meet the output of an
    // earlier one.
    TTempDir Tmp;
    TOutputOptions O = OutputRecord();
    O.VideoEncoder = C.VideoEncoder;
    O.AudioEncoder = C.AudioEncoder;
    O.VideoBitsPerSec = C.VideoBits;
    // The record holds bits a second while the refusal speaks of kbit/s: 448000 is matched by
    // "Audio bit rate 448".
    O.AudioBitsPerSec = C.AudioBits;
    O.VideoFrameRate = C.Rate;
    O.VideoFrameSize = C.Size;
    // The comma joins both assignments under the one condition; other containers keep the sound
    // settings of OutputRecord().
    if (std::string(C.Ext) == "3gp") O.AudioSampleRate = 8000, O.AudioChannels = 1;
    const std::string Out = Tmp.Path(std::string("out.") + C.Ext);
    const TConvertResult R = Convert(In, InputRecord(), Out, O);
    if (C.Refusal) {
      EXPECT_FALSE(R.Accepted);
      // rfind with position 0 can match only at the start, so this is a prefix test; the text
      // after the prefix is left open.
      EXPECT_EQ(R.SetupError.rfind(C.Refusal, 0), 0u) << R.SetupError;
      EXPECT_NE(R.SetupError.find("outside what the encoder takes"), std::string::npos);
      EXPECT_FALSE(fs::exists(Out));
    } else {
      // Ends the whole test when a valid row is refused, whereas the EXPECT checks let the
      // remaining rows run.
      ASSERT_TRUE(R.Accepted) << R.SetupError;
      EXPECT_TRUE(R.Task.Finished) << R.Task.ErrorText;
    }
  }
}

}  // namespace
