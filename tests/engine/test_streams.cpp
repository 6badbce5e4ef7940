// Choosing the streams to decode and opening their decoders, as the prober, the converter and
// the player do.

#include <gtest/gtest.h>

#include <string>

#include "engine/FFRaii.h"
#include "engine/FFStreams.h"
#include "support_media.h"

using namespace EngineMedia;

namespace {
// Hands back an opened input with its stream details read, or null when either step fails.
// avformat_open_input frees its own context on failure, so Raw passes to the owner only after it
// succeeds; from then on an early return closes the input.
TAVInputContextPtr OpenInput(const std::string& File) {
  AVFormatContext* Raw = nullptr;
  if (avformat_open_input(&Raw, File.c_str(), nullptr, nullptr) < 0) return nullptr;
  TAVInputContextPtr Input(Raw);
  if (avformat_find_stream_info(Raw, nullptr) < 0) return nullptr;
  return Input;
}

// Gives the index of the first stream whose type matches and whose attached-picture flag equals
// CoverArt, or -1. It reads the flags directly, so the expected indexes do not depend on
// ChooseStream, the function being checked.
int StreamOfType(const AVFormatContext* Ic, AVMediaType Type, bool CoverArt) {
  for (unsigned I = 0; I < Ic->nb_streams; ++I) {
    const AVStream* St = Ic->streams[I];
    const bool IsCover = St->disposition & AV_DISPOSITION_ATTACHED_PIC;
    if (St->codecpar->codec_type == Type && IsCover == CoverArt) return static_cast<int>(I);
  }
  return -1;
}
}  // namespace

TEST(StreamsTest, CoverArtCountsAsVideoOnlyWhenAskedFor) {
  // A tone with a picture attached as cover art, and the picture stream placed first.
  const std::string Sound = Clip("tone.mp3", "-f lavfi -i sine=frequency=440:duration=1 OUT");
  const std::string Cover = Clip("cover.png", "-f lavfi -i color=c=red:size=32x32 -frames:v 1 OUT");
  const std::string File =
      Clip("covered.mp3", "-i " + Quote(Cover) + " -i " + Quote(Sound) +
                              " -map 0 -map 1 -c:v png -c:a copy -disposition:v attached_pic "
                              "-id3v2_version 3 OUT");
  ASSERT_FALSE(File.empty());
  TAVInputContextPtr In = OpenInput(File);
  ASSERT_TRUE(In);
  // Both indexes are looked up in the file as it was read back, not assumed from the -map order.
  const int CoverIndex = StreamOfType(In.get(), AVMEDIA_TYPE_VIDEO, true);
  const int AudioIndex = StreamOfType(In.get(), AVMEDIA_TYPE_AUDIO, false);
  ASSERT_GE(CoverIndex, 0);
  ASSERT_GE(AudioIndex, 0);

  // The cover is the file's one picture stream, so the default options must report -1 and not fall
  // back to it.
  EXPECT_EQ(ChooseStream(In.get(), AVMEDIA_TYPE_VIDEO), -1);  // converter and player
  EXPECT_EQ(ChooseStream(In.get(), AVMEDIA_TYPE_VIDEO, {.CoverArt = true}), CoverIndex);  // prober
  EXPECT_EQ(ChooseStream(In.get(), AVMEDIA_TYPE_AUDIO), AudioIndex);
  EXPECT_EQ(ChooseStream(In.get(), AVMEDIA_TYPE_SUBTITLE), -1);
}

TEST(StreamsTest, AProgramLimitsTheChoice) {
  // Two programs of one stream pair each in a transport stream.
  const std::string File = Clip(
      "programs.ts",
      "-f lavfi -i testsrc=size=64x48:rate=25:duration=1 -f lavfi -i testsrc=size=32x24:rate=25:"
      "duration=1 -map 0 -map 1 -c:v mpeg2video -program title=A:st=0 -program title=B:st=1 OUT");
  ASSERT_FALSE(File.empty());
  TAVInputContextPtr In = OpenInput(File);
  ASSERT_TRUE(In);
  ASSERT_EQ(In->nb_programs, 2u);
  for (unsigned P = 0; P < 2; ++P) {
    const AVProgram* Program = In->programs[P];
    ASSERT_EQ(Program->nb_stream_indexes, 1u);
    SCOPED_TRACE(P);
    // Each program holds one video stream of its own. A choice that ignored the program would
    // return the same index in both rounds and fail one of them.
    EXPECT_EQ(ChooseStream(In.get(), AVMEDIA_TYPE_VIDEO, {.Program = Program}),
              static_cast<int>(Program->stream_index[0]));
  }
}

TEST(StreamsTest, DecodersOpenOnTheStreamsClockOrSayWhyNot) {
  const std::string File = AviClip(1.0);
  TAVInputContextPtr In = OpenInput(File);
  ASSERT_TRUE(In);
  const int Video = ChooseStream(In.get(), AVMEDIA_TYPE_VIDEO);
  ASSERT_GE(Video, 0);
  const AVStream* St = In->streams[Video];
  {
    TAVCodecContextPtr Decoder;
    ASSERT_EQ(OpenStreamDecoder(St, 2, Decoder), 0);
    ASSERT_TRUE(Decoder);
    EXPECT_EQ(Decoder->width, 64);
    EXPECT_EQ(Decoder->height, 48);
    // av_cmp_q compares values and gives 0 for equal ones, so 1/25 would match 2/50. The decoder
    // needs this time base to interpret the timestamps of the packets it is fed.
    EXPECT_EQ(av_cmp_q(Decoder->pkt_timebase, St->time_base), 0);
    EXPECT_EQ(Decoder->thread_count, 2);
  }

  // A stream of a codec nobody decodes: no decoder, and the caller's owner stays empty.
  TAVOutputContextPtr Empty(avformat_alloc_context());
  // The stream belongs to Empty and is freed with it, so Empty has to outlive each use of Unknown.
  AVStream* Unknown = avformat_new_stream(Empty.get(), nullptr);
  ASSERT_NE(Unknown, nullptr);
  Unknown->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
  Unknown->codecpar->codec_id = AV_CODEC_ID_NONE;
  TAVCodecContextPtr Decoder;
  EXPECT_EQ(OpenStreamDecoder(Unknown, 1, Decoder), AVERROR_DECODER_NOT_FOUND);
  EXPECT_FALSE(Decoder);
}
