// Inputs whose clock restarts (transport streams joined end to end, as recorders and joiners
// make them): their times are joined into one clock, so that the output lasts as long as the
// parts together, whether the streams are encoded or copied.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/FFRaii.h"
#include "engine/FFTimestampJoin.h"
#include "support_convert.h"
#include "support_media.h"

extern "C" {
#include <libavformat/avformat.h>
}

using namespace EngineMedia;

namespace {

constexpr int64_t Tick = 90000;  // one second in a transport stream's time base
constexpr int64_t Frame = Tick / 25;

// A demuxer context without a file: the format's flags and the streams' time bases are all the
// joiner reads.
struct TFakeInput {
  AVFormatContext* Ic = avformat_alloc_context();
  explicit TFakeInput(const char* Format, int Streams = 1) {
    Ic->iformat = av_find_input_format(Format);
    for (int I = 0; I < Streams; ++I) {
      AVStream* St = avformat_new_stream(Ic, nullptr);
      St->time_base = AVRational{1, 90000};
      St->codecpar->codec_type = I == 0 ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
      St->avg_frame_rate = AVRational{25, 1};
    }
  }
  ~TFakeInput() {
    Ic->iformat = nullptr;
    avformat_free_context(Ic);
  }
};

struct TPacketIn {
  int Stream;
  int64_t Dts;
};

struct TJoinCase {
  const char* Label;
  const char* Format;
  std::vector<TPacketIn> In;
  std::vector<int64_t> Out;  // the decoding times after joining
};

TEST(RestartingClock, DecodingTimesAreJoinedWhereTheClockRestarts) {
  const int64_t T0 = 10 * Tick;
  const TJoinCase Cases[] = {
      {"RestartBackwards", "mpegts",
       {{0, T0}, {0, T0 + Tick}, {0, T0}, {0, T0 + Frame}},
       {T0, T0 + Tick, T0 + Tick + Frame, T0 + Tick + 2 * Frame}},
      {"FarJumpForwards", "mpegts",
       {{0, T0}, {0, T0 + Frame}, {0, T0 + 60 * Tick}},
       {T0, T0 + Frame, T0 + 2 * Frame}},
      // A gap under the threshold is a real gap in the recording and stays.
      {"ShortGapKept", "mpegts",
       {{0, T0}, {0, T0 + Frame}, {0, T0 + 3 * Tick}},
       {T0, T0 + Frame, T0 + 3 * Tick}},
      {"SmallStepBackKept", "mpegts",
       {{0, T0}, {0, T0 + Frame}, {0, T0 + Frame / 2}},
       {T0, T0 + Frame, T0 + Frame / 2}},
      // The offset found on one stream carries the other stream across the same restart.
      {"OtherStreamFollows", "mpegts",
       {{0, T0}, {1, T0}, {0, T0 + Tick}, {1, T0 + Tick}, {0, T0}, {1, T0}},
       {T0, T0, T0 + Tick, T0 + Tick, T0 + Tick + Frame, T0 + Tick + Frame}},
      // A stream that first appears far from the others' clock is brought to it.
      {"LateStreamFarAway", "mpegts",
       {{0, T0}, {0, T0 + Frame}, {1, T0 + 100 * Tick}},
       {T0, T0 + Frame, T0 + Frame}},
      // Formats with a steady clock keep their times.
      {"SteadyFormatUntouched", "matroska",
       {{0, T0}, {0, T0 + Tick}, {0, T0}},
       {T0, T0 + Tick, T0}},
  };
  for (const TJoinCase& C : Cases) {
    SCOPED_TRACE(C.Label);
    TFakeInput Input(C.Format, 2);
    ASSERT_NE(Input.Ic->iformat, nullptr);
    TTimestampJoiner Joiner(Input.Ic);
    ASSERT_EQ(C.In.size(), C.Out.size());
    for (size_t I = 0; I < C.In.size(); ++I) {
      TAVPacketPtr P = MakePacket();
      P->stream_index = C.In[I].Stream;
      P->dts = C.In[I].Dts;
      P->pts = C.In[I].Dts + Frame;
      P->duration = Frame;
      Joiner.Join(P.get());
      EXPECT_EQ(P->dts, C.Out[I]) << "packet " << I;
      EXPECT_EQ(P->pts, C.Out[I] + Frame) << "packet " << I;
    }
  }
}

class RestartingClockFiles : public testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }
  // Three copies of Part end to end, as `cat a.ts a.ts a.ts` makes them.
  std::string Thrice(const std::string& Part, const std::string& Name) {
    std::ifstream In(Part, std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), {});
    const std::string Path = Tmp.Path(Name);
    std::ofstream Out(Path, std::ios::binary);
    for (int I = 0; I < 3; ++I) Out << Bytes;
    return Path;
  }
  TTempDir Tmp;
};

struct TFileCase {
  const char* Label;
  bool Copy;               // the pictures copied as they are, the sound encoded
  const char* VideoCodec;  // what the output holds: encoded anew, or the part's own
};

TEST_F(RestartingClockFiles, ThreeJoinedPartsGiveThreeSeconds) {
  const std::string Part =
      Clip("restart-part.ts",
           "-f lavfi -i testsrc=size=64x48:rate=25:duration=1 -f lavfi -i sine=duration=1 "
           "-c:v mpeg2video -c:a mp2 -f mpegts OUT");
  ASSERT_FALSE(Part.empty());
  const TFileCase Cases[] = {
      {"Encoded", false, "h264"},
      {"Copied", true, "mpeg2video"},
  };
  for (const TFileCase& C : Cases) {
    SCOPED_TRACE(C.Label);
    const std::string In = Thrice(Part, std::string(C.Label) + ".ts");
    TOutputOptions O = OutputRecord();
    O.VideoCopy = C.Copy;
    const std::string Out = Tmp.Path(std::string(C.Label) + ".mp4");
    const TConvertResult R = Convert(In, InputRecord(), Out, O);
    ASSERT_TRUE(R.Accepted) << R.SetupError;
    ASSERT_TRUE(R.Task.Finished) << R.Task.ErrorText;
    const auto P = Probe(Out);
    EXPECT_EQ(P.at("video.codec_name"), C.VideoCodec);
    EXPECT_NEAR(ProbeDouble(P, "video.duration"), 3.0, 0.15);
    EXPECT_NEAR(ProbeDouble(P, "audio.duration"), 3.0, 0.15);
    int Code = -1;
    const std::string Frames = EngineMedia::Run("ffprobe -v error -count_packets -select_streams v "
                                   "-show_entries stream=nb_read_packets -of csv=p=0 " +
                                       Quote(Out), &Code);
    EXPECT_EQ(Code, 0);
    EXPECT_EQ(std::stoi(Frames), 75);
  }
}

}  // namespace
