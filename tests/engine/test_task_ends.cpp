// Conversions that cannot end well: a trim past the input's end, an output taken away during
// the run, an input that cannot be read half-way. Each fails with its reason, and only the files
// the user had before remain.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/FFEncoder.h"
#include "engine/FFOutputFile.h"
#include "engine/FFOutputPlan.h"
#include "engine/FFRaii.h"
#include "engine/FFTranscoder.h"
#include "support_convert.h"
#include "support_media.h"

extern "C" {
#include <libavformat/avformat.h>
}

using namespace EngineMedia;
namespace fs = std::filesystem;

namespace {

class TaskEnds : public testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }
  TTempDir Tmp;
};

struct TTrimCase {
  const char* Label;
  int64_t InputStart;   // -ss before the input, microseconds (UnsetTime: none)
  int64_t OutputStart;  // -ss after the input
  bool Refused;
};

// The clip lasts one second.
TEST_F(TaskEnds, ATrimFromTheEndOnIsRefusedBeforeAnyFileIsMade) {
  const std::string In = AviClip(1.0);
  const TTrimCase Cases[] = {
      {"InputStartPastTheEnd", 5000000, UnsetTime, true},
      {"InputStartJustPastTheEnd", 1200000, UnsetTime, true},
      {"OutputStartPastTheEnd", UnsetTime, 3000000, true},
      {"BothAddUpPastTheEnd", 600000, 600000, true},
      {"StartWithin", 400000, UnsetTime, false},
  };
  for (const TTrimCase& C : Cases) {
    SCOPED_TRACE(C.Label);
    TInputOptions I = InputRecord();
    I.StartOffset = C.InputStart;
    TOutputOptions O = OutputRecord();
    O.VideoEncoder = "mpeg4";
    O.StartOffset = C.OutputStart;
    const std::string Out = Tmp.Path(std::string(C.Label) + ".avi");
    const TConvertResult R = Convert(In, I, Out, O);
    if (C.Refused) {
      EXPECT_FALSE(R.Accepted);
      EXPECT_EQ(R.SetupError, StartPastEndText);
      EXPECT_FALSE(fs::exists(Out));
    } else {
      ASSERT_TRUE(R.Accepted) << R.SetupError;
      EXPECT_TRUE(R.Task.Finished) << R.Task.ErrorText;
    }
  }
}

enum class TTakeAway { Name, Folder, UserFileMovedOnto };

// At the first picture, the output is taken away: the task fails with the reason, and a file the
// user moved onto the output's name stays as the user left it.
TEST_F(TaskEnds, AnOutputTakenAwayDuringTheRunFailsTheTask) {
  const std::string In = AviClip(2.0);
  for (TTakeAway Way : {TTakeAway::Name, TTakeAway::Folder, TTakeAway::UserFileMovedOnto}) {
    const std::string Folder = Tmp.Path("out" + std::to_string(static_cast<int>(Way)));
    fs::create_directories(Folder);
    const std::string Out = Folder + "/clip.avi";
    const std::string Mine = Tmp.Path("mine" + std::to_string(static_cast<int>(Way)) + ".txt");
    std::ofstream(Mine) << "the user's own file";
    TFFEncoder E;
    bool Done = false;
    E.OnVideoOutputHook = [&](TVideoHookInfo&) {
      if (Done) return;
      Done = true;
      if (Way == TTakeAway::Name) fs::remove(Out);
      if (Way == TTakeAway::Folder) fs::remove_all(Folder);
      if (Way == TTakeAway::UserFileMovedOnto) fs::rename(Mine, Out);
    };
    TOutputOptions O = OutputRecord();
    O.VideoEncoder = "mpeg4";
    O.EnableVideoOutputHook = true;
    const TConvertResult R = Convert(E, In, InputRecord(), Out, O);
    SCOPED_TRACE(static_cast<int>(Way));
    ASSERT_TRUE(R.Accepted) << R.SetupError;
    EXPECT_TRUE(Done);
    EXPECT_FALSE(R.Task.Finished);
    EXPECT_TRUE(R.Task.Failed);
    EXPECT_NE(R.Task.ErrorText.find("was removed during the conversion"), std::string::npos)
        << R.Task.ErrorText;
    if (Way == TTakeAway::UserFileMovedOnto) {
      std::ifstream Back(Out);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Back), {}), "the user's own file");
    } else {
      EXPECT_FALSE(fs::exists(Out));
    }
  }
}

// An input read through a reader that fails with EIO after FailAfter bytes (0: never).
struct TFailingReader {
  std::string Bytes;
  size_t At = 0;
  size_t FailAfter = 0;

  static int Read(void* Opaque, uint8_t* Buffer, int Size) {
    auto* R = static_cast<TFailingReader*>(Opaque);
    if (R->FailAfter > 0 && R->At >= R->FailAfter) return AVERROR(EIO);
    size_t Left = R->Bytes.size() - R->At;
    if (R->FailAfter > 0) Left = std::min(Left, R->FailAfter - R->At);
    if (Left == 0) return AVERROR_EOF;
    const size_t N = std::min(Left, static_cast<size_t>(Size));
    std::memcpy(Buffer, R->Bytes.data() + R->At, N);
    R->At += N;
    return static_cast<int>(N);
  }
};

struct TReadResult {
  bool Ok = false;
  std::string Error;
};

TReadResult TranscodeThrough(TFailingReader& Reader, const std::string& Out) {
  TReadResult Result;
  auto* Buffer = static_cast<unsigned char*>(av_malloc(4096));
  AVIOContext* Io =
      avio_alloc_context(Buffer, 4096, 0, &Reader, TFailingReader::Read, nullptr, nullptr);
  AVFormatContext* Raw = avformat_alloc_context();
  Raw->pb = Io;
  Raw->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (avformat_open_input(&Raw, nullptr, nullptr, nullptr) < 0) return Result;
  TAVInputContextPtr Input(Raw);
  EXPECT_GE(avformat_find_stream_info(Raw, nullptr), 0);
  const int Video = av_find_best_stream(Raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "mpeg4";
  TInputFacts Facts;
  Facts.HasVideo = true;
  Facts.Width = Raw->streams[Video]->codecpar->width;
  Facts.Height = Raw->streams[Video]->codecpar->height;
  Facts.FrameRate = av_guess_frame_rate(Raw, Raw->streams[Video], nullptr);
  TOutputPlan Plan;
  std::string Error;
  EXPECT_TRUE(BuildOutputPlan(O, Out, Facts, Plan, Error)) << Error;
  AVFormatContext* OutRaw = nullptr;
  EXPECT_GE(avformat_alloc_output_context2(&OutRaw, Plan.Format, nullptr, Out.c_str()), 0);
  TAVOutputContextPtr Output(OutRaw);
  TOutputFile File;
  EXPECT_EQ(File.Create(Out, false), 0);
  OutRaw->pb = File.Io();
  OutRaw->flags |= AVFMT_FLAG_CUSTOM_IO;
  TTranscoder X(Raw, Video, -1, Plan, OutRaw, TTranscodeEnv{});
  Result.Ok = X.Run(Result.Error);
  Output.reset();
  File.Close(!Result.Ok);
  av_freep(&Io->buffer);
  avio_context_free(&Io);
  Input->pb = nullptr;
  return Result;
}

// A read error half-way (a failing disk, a network share gone) is a failure, not a shorter file
// reported as finished; the same input read whole converts.
TEST_F(TaskEnds, AReadErrorHalfWayFailsTheTask) {
  std::ifstream In(AviClip(2.0), std::ios::binary);
  const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  for (size_t FailAfter : {Bytes.size() / 2, size_t{0}}) {
    SCOPED_TRACE(FailAfter);
    TFailingReader Reader{Bytes, 0, FailAfter};
    const std::string Out = Tmp.Path("read" + std::to_string(FailAfter) + ".avi");
    const TReadResult R = TranscodeThrough(Reader, Out);
    if (FailAfter > 0) {
      EXPECT_FALSE(R.Ok);
      EXPECT_NE(R.Error.find("Error reading the input"), std::string::npos) << R.Error;
      EXPECT_FALSE(fs::exists(Out));
    } else {
      EXPECT_TRUE(R.Ok) << R.Error;
      EXPECT_TRUE(fs::exists(Out));
    }
  }
}

}  // namespace
