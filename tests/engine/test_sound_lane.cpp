// Sound encoded on a lane of its own makes the same file, byte for byte, as sound encoded on the
// thread that feeds the picture's encoder, whichever stream ends first; and the lane is really
// another thread.

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/FFEncoder.h"
#include "support_convert.h"
#include "support_media.h"

using namespace EngineMedia;

namespace {

class SoundLane : public testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }
  void TearDown() override { unsetenv("MEVRANO_SOUND_LANE"); }
  TTempDir Tmp;
};

std::string FileText(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// The converted file's bytes, the sound lane on or off; empty when the task did not finish.
std::string ConvertedWith(bool Lane, TFFEncoder& E, const std::string& In, const TInputOptions& I,
                          const std::string& Out, const TOutputOptions& O) {
  setenv("MEVRANO_SOUND_LANE", Lane ? "1" : "0", 1);
  const TConvertResult R = Convert(E, In, I, Out, O);
  EXPECT_TRUE(R.Accepted) << R.SetupError;
  EXPECT_TRUE(R.Task.Finished) << R.Task.ErrorText;
  return R.Task.Finished ? FileText(Out) : std::string();
}


struct TLaneCase {
  const char* Label;
  std::string Source;
  const char* Ext;
  TOutputOptions Options;
  int64_t InputStart = UnsetTime;
  const char* SoundCodec;
  double SoundSeconds;  // how long the output's sound lasts
};

TEST_F(SoundLane, TheLaneMakesTheSameBytesAsOneEncodingThread) {
  const std::string Clip = AviClip(2.5);
  // One stream ends long before the other.
  const std::string ShortSound = EngineMedia::Clip(
      "lane-short-sound.avi",
      "-f lavfi -i testsrc=size=64x48:rate=25:duration=2.5 -f lavfi -i sine=duration=0.4 "
      "-c:v mpeg4 -c:a libmp3lame OUT");
  const std::string ShortPicture = EngineMedia::Clip(
      "lane-short-picture.avi",
      "-f lavfi -i testsrc=size=64x48:rate=25:duration=0.4 -f lavfi -i sine=duration=2.5 "
      "-c:v mpeg4 -c:a libmp3lame OUT");
  ASSERT_FALSE(Clip.empty() || ShortSound.empty() || ShortPicture.empty());
  TOutputOptions AviMp3 = OutputRecord();
  AviMp3.VideoEncoder = "mpeg4";
  AviMp3.AudioEncoder = "libmp3lame";
  TOutputOptions Trim = SmallPhoneRecord();
  Trim.RecordingTime = 1200000;
  TOutputOptions SoundAlone = OutputRecord();
  SoundAlone.DisableVideo = true;
  SoundAlone.AudioEncoder = "aac";
  const TLaneCase Cases[] = {
      {"PhoneMp4", Clip, ".mp4", SmallPhoneRecord(), UnsetTime, "aac", 2.5},
      {"AviWithMp3", Clip, ".avi", AviMp3, UnsetTime, "mp3", 2.5},
      {"Trimmed", Clip, ".mp4", Trim, 500000, "aac", 1.2},
      {"SoundAlone", Clip, ".m4a", SoundAlone, UnsetTime, "aac", 2.5},
      {"SoundEndsFirst", ShortSound, ".mp4", SmallPhoneRecord(), UnsetTime, "aac", 0.4},
      {"PictureEndsFirst", ShortPicture, ".mp4", SmallPhoneRecord(), UnsetTime, "aac", 2.5},
  };
  for (const TLaneCase& C : Cases) {
    SCOPED_TRACE(C.Label);
    TInputOptions I = InputRecord();
    I.StartOffset = C.InputStart;
    TFFEncoder E;
    const std::string Off = Tmp.Path(std::string(C.Label) + "-off" + C.Ext);
    const std::string On = Tmp.Path(std::string(C.Label) + "-on" + C.Ext);
    const std::string Without = ConvertedWith(false, E, C.Source, I, Off, C.Options);
    const std::string With = ConvertedWith(true, E, C.Source, I, On, C.Options);
    ASSERT_FALSE(Without.empty());
    EXPECT_TRUE(With == Without) << "sizes " << With.size() << " and " << Without.size();
    const auto P = Probe(On);
    EXPECT_EQ(P.count("video.codec_name"), C.Options.DisableVideo ? 0u : 1u);
    ASSERT_EQ(P.count("audio.codec_name"), 1u);
    EXPECT_EQ(P.at("audio.codec_name"), C.SoundCodec);
    EXPECT_NEAR(ProbeDouble(P, "audio.duration"), C.SoundSeconds, 0.1);
  }
}

// With the lane, the sound hook runs on a thread that never runs the picture's output hook; the
// bytes are the same both ways with the hooks bound too.
TEST_F(SoundLane, SoundIsEncodedOffThePictureEncodersThread) {
  const std::string Clip = AviClip(1.0);
  TOutputOptions O = SmallPhoneRecord();
  O.EnableAudioHook = true;
  O.EnableVideoOutputHook = true;
  std::string Bytes[2];
  for (bool Lane : {false, true}) {
    SCOPED_TRACE(Lane ? "lane" : "no lane");
    std::mutex Lock;
    std::set<std::thread::id> SoundThreads, PictureThreads;
    TFFEncoder E;
    E.OnAudioHook = [&](const TAudioHookInfo&) {
      std::lock_guard<std::mutex> L(Lock);
      SoundThreads.insert(std::this_thread::get_id());
    };
    E.OnVideoOutputHook = [&](TVideoHookInfo&) {
      std::lock_guard<std::mutex> L(Lock);
      PictureThreads.insert(std::this_thread::get_id());
    };
    const std::string Out = Tmp.Path(std::string("hooks-") + (Lane ? "on" : "off") + ".mp4");
    Bytes[Lane] = ConvertedWith(Lane, E, Clip, InputRecord(), Out, O);
    ASSERT_EQ(SoundThreads.size(), 1u);
    ASSERT_EQ(PictureThreads.size(), 1u);
    EXPECT_EQ(*SoundThreads.begin() != *PictureThreads.begin(), Lane);
  }
  EXPECT_FALSE(Bytes[0].empty());
  EXPECT_TRUE(Bytes[0] == Bytes[1]);
}

// Sound that turns infinite half-way: the AAC encoder refuses it. Its failure, on whichever
// thread it encodes, fails the task with its message and leaves no file.
TEST_F(SoundLane, TheSoundEncodersFailureFailsTheTaskWithItsMessage) {
  const std::string Bad = EngineMedia::Clip(
      "lane-infinite-sound.avi",
      "-f lavfi -i testsrc=size=64x48:rate=25:duration=2.5 "
      "-f lavfi -i \"aevalsrc=exprs='if(gt(t,1),1/0,sin(440*2*PI*t))':s=44100:d=2.5\" "
      "-c:v mpeg4 -c:a pcm_f32le OUT");
  ASSERT_FALSE(Bad.empty());
  for (bool Lane : {false, true}) {
    SCOPED_TRACE(Lane ? "lane" : "no lane");
    setenv("MEVRANO_SOUND_LANE", Lane ? "1" : "0", 1);
    const std::string Out = Tmp.Path(std::string("bad-") + (Lane ? "on" : "off") + ".mp4");
    const TConvertResult R = Convert(Bad, InputRecord(), Out, SmallPhoneRecord());
    ASSERT_TRUE(R.Accepted) << R.SetupError;
    EXPECT_FALSE(R.Task.Finished);
    EXPECT_TRUE(R.Task.Failed);
    EXPECT_NE(R.Task.ErrorText.find("Error while encoding"), std::string::npos) << R.Task.ErrorText;
    EXPECT_FALSE(std::filesystem::exists(Out));
  }
}

// A stop asked for while the sound lane is held up (the others waiting for it, the queue
// between the stages full) ends the task and the run.
TEST_F(SoundLane, AStopWhileTheLaneIsBusyEndsTheRun) {
  setenv("MEVRANO_SOUND_LANE", "1", 1);
  const std::string Clip = AviClip(2.5);
  TOutputOptions O = SmallPhoneRecord();
  O.EnableAudioHook = true;
  TFFEncoder E;
  std::promise<void> Reached, Release;
  std::shared_future<void> Released = Release.get_future().share();
  std::atomic<int> Calls{0};
  E.OnAudioHook = [&](const TAudioHookInfo&) {
    if (++Calls != 5) return;
    Reached.set_value();
    Released.wait();
  };
  std::future<void> Held = Reached.get_future();
  const int Index = E.AddTask(Clip, InputRecord());
  ASSERT_GE(Index, 0);
  ASSERT_TRUE(E.SetOutputFile(Index, Tmp.Path("stopped.mp4"), O)) << E.LastErrorText();
  std::vector<TTerminateInfo> Reports;
  E.OnTerminate = [&](const TTerminateInfo& T) { Reports.push_back(T); };
  ASSERT_TRUE(E.Start(1));
  ASSERT_TRUE(PumpUntil([&] {
    return Held.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }));
  E.Stop(false);
  Release.set_value();
  ASSERT_TRUE(PumpUntil([&] { return !Reports.empty() && Reports.back().TaskIndex < 0; }));
  ASSERT_EQ(Reports.size(), 2u);
  EXPECT_EQ(Reports[0].TaskIndex, Index);
  EXPECT_FALSE(Reports[0].Finished);
  EXPECT_FALSE(Reports[0].Failed) << Reports[0].ErrorText;
  E.ClearTasks();
}

}  // namespace

namespace {

// The threads that ran each task's sound hook and picture output hook.
struct THookThreads {
  std::map<int, std::set<std::thread::id>> Sound, Picture;
};

// Two tasks of Clip at once, on the processors in Cpus; the hooks' threads per task.
THookThreads TwoTasksAtOnce(const std::string& Clip, const cpu_set_t& Cpus, TTempDir& Tmp,
                            const std::string& Name) {
  THookThreads T;
  cpu_set_t Before;
  sched_getaffinity(0, sizeof Before, &Before);
  EXPECT_EQ(sched_setaffinity(0, sizeof Cpus, &Cpus), 0);
  std::mutex Lock;
  TFFEncoder E;
  E.OnAudioHook = [&](const TAudioHookInfo& H) {
    std::lock_guard<std::mutex> L(Lock);
    T.Sound[H.TaskIndex].insert(std::this_thread::get_id());
  };
  E.OnVideoOutputHook = [&](TVideoHookInfo& H) {
    std::lock_guard<std::mutex> L(Lock);
    T.Picture[H.TaskIndex].insert(std::this_thread::get_id());
  };
  TOutputOptions O = SmallPhoneRecord();
  O.EnableAudioHook = true;
  O.EnableVideoOutputHook = true;
  int Finished = 0;
  bool Ended = false;
  E.OnTerminate = [&](const TTerminateInfo& Info) {
    if (Info.TaskIndex < 0) Ended = true;
    else if (Info.Finished) ++Finished;
  };
  for (int K = 0; K < 2; ++K) {
    const int Index = E.AddTask(Clip, InputRecord());
    EXPECT_TRUE(E.SetOutputFile(Index, Tmp.Path(Name + std::to_string(K) + ".mp4"), O));
  }
  if (E.Start(2)) PumpUntil([&] { return Ended; });
  EXPECT_EQ(Finished, 2);
  sched_setaffinity(0, sizeof Before, &Before);
  return T;
}

}  // namespace

// With as many tasks at once as processors, every processor is busy already: a task's sound
// stays on its encoding thread and the lane's memory is saved; with processors to spare the
// lane is used.
TEST_F(SoundLane, TasksThatFillTheProcessorsKeepTheSoundOnTheEncodingThread) {
  cpu_set_t Mine;
  ASSERT_EQ(sched_getaffinity(0, sizeof Mine, &Mine), 0);
  if (CPU_COUNT(&Mine) < 4) GTEST_SKIP() << "needs four processors to choose from";
  cpu_set_t Two, Four;
  CPU_ZERO(&Two);
  CPU_ZERO(&Four);
  for (int C = 0, Taken = 0; C < CPU_SETSIZE && Taken < 4; ++C)
    if (CPU_ISSET(C, &Mine)) {
      if (Taken < 2) CPU_SET(C, &Two);
      CPU_SET(C, &Four);
      ++Taken;
    }
  const std::string Clip = AviClip(1.0);
  for (const bool Spare : {false, true}) {
    SCOPED_TRACE(Spare ? "four processors" : "two processors");
    const THookThreads T = TwoTasksAtOnce(Clip, Spare ? Four : Two, Tmp, Spare ? "spare" : "busy");
    ASSERT_EQ(T.Sound.size(), 2u);
    for (const auto& [Task, Threads] : T.Sound) {
      ASSERT_EQ(Threads.size(), 1u);
      ASSERT_EQ(T.Picture.at(Task).size(), 1u);
      EXPECT_EQ(*Threads.begin() != *T.Picture.at(Task).begin(), Spare) << "task " << Task;
    }
  }
}
