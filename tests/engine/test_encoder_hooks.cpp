// The frame hooks: what the handler gets, what comes back into the picture (only the changed
// rectangle), one call at a time, and failures of the handler. Lossless outputs (FFV1) make the
// pictures comparable bit for bit.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/FFEncoder.h"
#include "engine/FFLogger.h"
#include "support_convert.h"
#include "support_media.h"

using namespace EngineMedia;

namespace {
// The tests convert a short clip with handlers attached to a converter, then compare either the
// decoded pictures or the recorded calls with what is expected. Reference() gives the pictures
// without hooks and WithHooks() those with them, both through the same FFV1 settings and the same
// raw yuv420p read-back, so the two can be compared byte by byte. W, H and Frames must agree with
// the clip made in SetUp: 0.4 s at 25 pictures a second gives 10.
constexpr int W = 64, H = 48, Frames = 10;

class EncoderHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareEngine();
    // Pictures only: exactly ten of them.
    In = Clip("hooks.avi",
              "-f lavfi -i testsrc=size=64x48:rate=25:duration=0.4 -c:v mpeg4 -q:v 3 OUT");
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with an empty
    // path.
    ASSERT_FALSE(In.empty());
  }
  // Sets both hook switches alike; a test that wants only one of them clears the other in the
  // returned record.
  TOutputOptions Lossless(bool Hooks) {
    TOutputOptions O = OutputRecord();
    O.VideoEncoder = "ffv1";
    O.DisableAudio = true;
    O.EnableVideoInputHook = Hooks;
    O.EnableVideoOutputHook = Hooks;
    return O;
  }
  // The pictures (yuv420p, all frames) of In converted without hooks.
  std::string Reference() {
    const std::string Out = Tmp.Path("reference.mkv");
    const auto R = Convert(In, InputRecord(), Out, Lossless(false));
    // EXPECT rather than ASSERT: a fatal assertion needs a function returning void, and this one
    // returns the pictures.
    EXPECT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    return RawFrames(Out, "yuv420p");
  }
  // Takes the converter by reference, so a test can swap the handlers and run the same one again.
  std::string WithHooks(TFFEncoder& E, const std::string& Name, TOutputOptions O) {
    const std::string Out = Tmp.Path(Name);
    const auto R = Convert(E, In, InputRecord(), Out, O);
    EXPECT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
    return RawFrames(Out, "yuv420p");
  }
  TTempDir Tmp;
  std::string In;
};

// Reports an empty changed rectangle. Leaving HasChangedRect unset would bring the whole bitmap
// back, and the trip through RGB would alter samples by rounding even where nothing was drawn.
void NothingDrawn(TVideoHookInfo& I) {
  I.HasChangedRect = true;
  I.ChangedRect = THookRect{};
}
}  // namespace

TEST_F(EncoderHooksTest, AHandlerThatDrawsNothingLeavesThePicturesUntouched) {
  const std::string Ref = Reference();
  // 64 x 48 x 3/2 is 4608 bytes a picture, 46080 for ten. Without this check two empty results
  // would compare as equal.
  ASSERT_EQ(Ref.size(), static_cast<size_t>(W * H * 3 / 2 * Frames));
  TFFEncoder E;
  int Calls = 0;
  E.OnVideoInputHook = [&](TVideoHookInfo& I) {
    ++Calls;
    NothingDrawn(I);
  };
  E.OnVideoOutputHook = [&](TVideoHookInfo& I) {
    ++Calls;
    NothingDrawn(I);
  };
  EXPECT_EQ(WithHooks(E, "untouched.mkv", Lossless(true)), Ref);
  // Each hook is called once a picture: 10 at the input and 10 at the output.
  EXPECT_EQ(Calls, 2 * Frames);
  // Update false: whatever the handler did to the bitmap stays out of the picture.
  E.OnVideoInputHook = nullptr;
  E.OnVideoOutputHook = [](TVideoHookInfo& I) {
    std::fill(I.Bitmap->Pixels.begin(), I.Bitmap->Pixels.end(), 255);
    // No rectangle is set here, so this flag alone keeps the white bitmap out of the picture.
    I.Update = false;
  };
  EXPECT_EQ(WithHooks(E, "no-update.mkv", Lossless(true)), Ref);
}

TEST_F(EncoderHooksTest, WithoutARectangleTheWholeBitmapComesBack) {
  TFFEncoder E;
  E.OnVideoOutputHook = [](TVideoHookInfo& I) {
    for (int Y = 0; Y < I.Bitmap->Height; ++Y)
      for (int X = 0; X < I.Bitmap->Width; ++X) {
        // Three bytes a pixel; going through Row() leaves the layout of the rows to the bitmap.
        uint8_t* P = I.Bitmap->Row(Y) + X * 3;
        P[0] = 255, P[1] = 0, P[2] = 0;
      }
  };
  TOutputOptions O = Lossless(true);
  O.EnableVideoInputHook = false;
  O.VideoFrameSize = "32x24";
  const std::string Out = Tmp.Path("red.mkv");
  const auto R = Convert(E, In, InputRecord(), Out, O);
  ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
  const std::string Rgb = RawFrames(Out, "rgb24");
  ASSERT_EQ(Rgb.size(), static_cast<size_t>(32 * 24 * 3 * Frames));
  // One pixel per step. The margins on red and blue allow for rounding in the conversion to the
  // output's format and back.
  for (size_t P = 0; P < Rgb.size(); P += 3) {
    ASSERT_GT(static_cast<uint8_t>(Rgb[P]), 230) << P;
    ASSERT_LT(static_cast<uint8_t>(Rgb[P + 2]), 25) << P;
  }
}

TEST_F(EncoderHooksTest, OnlyTheChangedRectangleIsConvertedBack) {
  const std::string Ref = Reference();
  TFFEncoder E;
  // From the second picture on, a white block over columns 21..30 and rows 11..16 (odd edges:
  // the converter widens them to whole chroma samples, 20..31 and 10..17).
  E.OnVideoOutputHook = [](TVideoHookInfo& I) {
    // Must come before the early return: picture 1 then reports an empty rectangle instead of
    // none, which would mean the whole bitmap.
    NothingDrawn(I);
    if (I.FrameNumber < 2) return;
    for (int Y = 11; Y < 17; ++Y)
      for (int X = 21; X < 31; ++X) {
        uint8_t* P = I.Bitmap->Row(Y) + X * 3;
        P[0] = P[1] = P[2] = 255;
      }
    // Right and bottom are exclusive, as in the loops: 21 to 31 covers columns 21..30.
    I.ChangedRect = THookRect{21, 11, 31, 17};
  };
  const std::string Out = WithHooks(E, "block.mkv", Lossless(true));
  ASSERT_EQ(Out.size(), Ref.size());
  const size_t FrameSize = W * H * 3 / 2;
  for (int F = 0; F < Frames; ++F) {
    SCOPED_TRACE(F);
    const char* A = Out.data() + F * FrameSize;
    const char* B = Ref.data() + F * FrameSize;
    int Changed = 0;
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) {
        // The widened area is converted back as a whole, so its border around the block may differ
        // from the reference too; only samples outside it must match exactly.
        const bool Inside = X >= 20 && X < 32 && Y >= 10 && Y < 18;
        const uint8_t Got = A[Y * W + X], Was = B[Y * W + X];
        if (!Inside) ASSERT_EQ(Got, Was) << X << "," << Y;
        // F counts from 0 and FrameNumber from 1, so F > 0 selects the pictures that were drawn
        // on.
        if (X >= 21 && X < 31 && Y >= 11 && Y < 17 && F > 0) EXPECT_GE(Got, 230);
        Changed += Got != Was;
      }
    // Chroma planes outside the rectangle's samples are untouched too.
    for (int Plane = 0; Plane < 2; ++Plane)
      for (int Y = 0; Y < H / 2; ++Y)
        for (int X = 0; X < W / 2; ++X) {
          // The luma plane takes 3072 bytes and each chroma plane 768. Plane 1, row 5, column 10
          // is at 3072 + 768 + 160 + 10 = 4010.
          const size_t Off = W * H + Plane * (W * H / 4) + Y * (W / 2) + X;
          // The widened rectangle at half size: columns 20..31 become 10..15 and rows 10..17
          // become 5..8.
          const bool Inside = X >= 10 && X < 16 && Y >= 5 && Y < 9;
          if (!Inside) ASSERT_EQ(A[Off], B[Off]) << Plane << ":" << X << "," << Y;
        }
    // The block paints 10 x 6 = 60 pixels; the lower bound leaves room for samples that already
    // had the drawn value.
    if (F == 0)
      EXPECT_EQ(Changed, 0);  // nothing drawn on the first picture
    else
      EXPECT_GT(Changed, 30);
  }
}

TEST_F(EncoderHooksTest, HookInfoCountsPicturesAtEachStagesSize) {
  TFFEncoder E;
  std::vector<TVideoHookInfo> Input, Output;
  // Sizes are noted during the call, because a copied hook info carries only a pointer to the
  // bitmap.
  std::vector<std::pair<int, int>> InSizes, OutSizes;
  const TBitmap24* OutBitmap = nullptr;
  bool SameBitmap = true;
  E.OnVideoInputHook = [&](TVideoHookInfo& I) {
    // The values a handler finds on entry: the bitmap will be used and the hook goes on unless it
    // says otherwise.
    EXPECT_TRUE(I.Update);
    EXPECT_FALSE(I.StopHook);
    Input.push_back(I);
    InSizes.emplace_back(I.Bitmap->Width, I.Bitmap->Height);
    NothingDrawn(I);
  };
  E.OnVideoOutputHook = [&](TVideoHookInfo& I) {
    // The first call has nothing to compare with; each later one must get the same bitmap object.
    if (OutBitmap && OutBitmap != I.Bitmap) SameBitmap = false;
    OutBitmap = I.Bitmap;
    Output.push_back(I);
    OutSizes.emplace_back(I.Bitmap->Width, I.Bitmap->Height);
    NothingDrawn(I);
  };
  TOutputOptions O = Lossless(true);
  O.VideoFrameSize = "32x24";
  O.VideoFrameRate = "50";  // twice the source's pictures at the output
  WithHooks(E, "sizes.mkv", O);
  ASSERT_EQ(Input.size(), static_cast<size_t>(Frames));
  ASSERT_EQ(Output.size(), static_cast<size_t>(2 * Frames));
  for (size_t I = 0; I < Input.size(); ++I) {
    EXPECT_EQ(Input[I].FrameNumber, static_cast<int>(I) + 1);
    // Times are in microseconds: at 25 pictures a second the third picture (I = 2) is at 80000.
    EXPECT_EQ(Input[I].FramePTS, static_cast<int64_t>(I) * 40000);
    EXPECT_EQ(InSizes[I], std::make_pair(W, H));
    EXPECT_EQ(Input[I].TaskIndex, 0);
  }
  for (size_t I = 0; I < Output.size(); ++I) {
    EXPECT_EQ(Output[I].FrameNumber, static_cast<int>(I) + 1);
    // The output stage counts its own pictures at 50 a second, so the last (I = 19) has number 20
    // and time 380000.
    EXPECT_EQ(Output[I].FramePTS, static_cast<int64_t>(I) * 20000);
    EXPECT_EQ(OutSizes[I], std::make_pair(32, 24));
  }
  EXPECT_TRUE(SameBitmap);
}

TEST_F(EncoderHooksTest, StopHookEndsTheCallsOfThatHook) {
  TFFEncoder E;
  int InCalls = 0, OutCalls = 0;
  E.OnVideoInputHook = [&](TVideoHookInfo& I) {
    NothingDrawn(I);
    // The third call still completes; the input hook is silent from the fourth picture on, while
    // the output hook sees all ten.
    if (++InCalls == 3) I.StopHook = true;
  };
  E.OnVideoOutputHook = [&](TVideoHookInfo& I) {
    NothingDrawn(I);
    ++OutCalls;
  };
  WithHooks(E, "stophook.mkv", Lossless(true));
  EXPECT_EQ(InCalls, 3);
  EXPECT_EQ(OutCalls, Frames);
}

TEST_F(EncoderHooksTest, AFailingHandlerIsLoggedAndItsPictureStaysUnchanged) {
  const std::string Ref = Reference();
  TFFLogger Logger;
  std::vector<std::string> Lines;
  Logger.OnLog = [&](uint64_t, TLogLevel, const std::string& M) { Lines.push_back(M); };
  TFFEncoder E;
  int Calls = 0;
  E.OnVideoOutputHook = [&](TVideoHookInfo& I) {
    ++Calls;
    std::fill(I.Bitmap->Pixels.begin(), I.Bitmap->Pixels.end(), 0);  // drawn, then it fails
    // Even pictures fail before any rectangle is reported, so the failure itself must keep the
    // blackened bitmap out.
    if (I.FrameNumber % 2 == 0) throw std::runtime_error("no font");
    NothingDrawn(I);
  };
  TOutputOptions O = Lossless(true);
  O.EnableVideoInputHook = false;
  EXPECT_EQ(WithHooks(E, "failing.mkv", O), Ref);
  EXPECT_EQ(Calls, Frames);  // called again after each failure
  DeliverQueued();           // the run has ended: every line was queued as it was logged
  int Logged = 0;
  // Each comparison adds 0 or 1, so unrelated log lines do not count. Pictures 2, 4, 6, 8 and 10
  // give 5.
  for (const auto& L : Lines) Logged += L == "Error occurs VideoHook event: no font";
  EXPECT_EQ(Logged, Frames / 2);
}

TEST_F(EncoderHooksTest, OneHookCallAtATimeAcrossTasks) {
  TFFEncoder E;
  std::atomic<int> Inside{0}, MostInside{0}, Calls{0};
  auto Handler = [&](TVideoHookInfo& I) {
    // The count includes this call, so a value of 2 means that two handlers overlapped.
    const int Now = ++Inside;
    MostInside = std::max(MostInside.load(), Now);
    // Stretches each call, so that calls from tasks running together would overlap if nothing kept
    // them apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++Calls;
    --Inside;
    NothingDrawn(I);
  };
  E.OnVideoInputHook = Handler;
  E.OnVideoOutputHook = Handler;
  for (int T = 0; T < 3; ++T) {
    ASSERT_EQ(E.AddTask(In, InputRecord()), T);
    ASSERT_TRUE(E.SetOutputFile(T, Tmp.Path("par" + std::to_string(T) + ".mkv"), Lossless(true)));
  }
  bool Ended = false;
  // A negative index marks the end of the run; the reports of single tasks leave Ended as it was.
  E.OnTerminate = [&](const TTerminateInfo& T) { Ended = Ended || T.TaskIndex < 0; };
  ASSERT_TRUE(E.Start(3));
  ASSERT_TRUE(PumpUntil([&] { return Ended; }));
  EXPECT_EQ(Calls, 3 * 2 * Frames);
  EXPECT_EQ(MostInside, 1);
  E.ClearTasks();
}

TEST_F(EncoderHooksTest, AudioHookOnlyWhenSwitchedOn) {
  TFFEncoder E;
  std::vector<TAudioHookInfo> Calls;
  int64_t Bytes = 0;
  E.OnAudioHook = [&](const TAudioHookInfo& A) {
    Calls.push_back(A);
    Bytes += A.Size;
    EXPECT_NE(A.Buffer, nullptr);
  };
  TOutputOptions O = OutputRecord();
  O.AudioEncoder = "pcm_s16le";
  O.AudioSampleRate = 22050;
  // Replaces the clip from SetUp, which has pictures only, with one that has sound.
  In = AviClip(0.4);
  // The measured length sets the expected byte count. For 0.4 s that would be 0.4 x 22050 x 2 =
  // 17640 bytes, with a tolerance of 1323 bytes, or 30 ms.
  const double Seconds = ProbeDouble(Probe(In), "audio.duration");
  // The handler is already attached here, so only the switch in the options can keep it from being
  // called.
  auto R = Convert(E, In, InputRecord(), Tmp.Path("off.wav"), O);
  ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
  EXPECT_TRUE(Calls.empty());
  O.EnableAudioHook = true;
  R = Convert(E, In, InputRecord(), Tmp.Path("on.wav"), O);
  ASSERT_TRUE(R.Task.Finished) << R.SetupError << R.Task.ErrorText;
  ASSERT_FALSE(Calls.empty());
  EXPECT_EQ(Calls[0].SampleRate, 22050);
  EXPECT_EQ(Calls[0].Channels, 1);
  EXPECT_EQ(Calls[0].PTS, 0);
  // All of the sound, 16-bit mono at 22.05 kHz, went through the hook.
  EXPECT_NEAR(static_cast<double>(Bytes), Seconds * 22050 * 2, 22050 * 2 * 0.03);
}
