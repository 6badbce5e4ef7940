// The whole road through the parameter views: a profile picked for an item, its frame size,
// video quality, audio codec and volume changed in the panels, then the item converted; ffprobe
// and ffmpeg's volume meter check the outputs independently of our own prober.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ParamsFixture.h"
#include "conversion/ConversionQueue.h"
#include "conversion/QtDispatcher.h"
#include "engine/FFEncoder.h"
#include "views/FRMAllParams.h"
#include "views/FRMParamAudio.h"
#include "views/FRMQuickParams.h"
#include "views/FRMVideoItem.h"

namespace {

std::string Output(const std::string& Command) {
  std::string Text;
  if (FILE* P = popen(Command.c_str(), "r")) {
    char Buffer[512];
    while (fgets(Buffer, sizeof Buffer, P)) Text += Buffer;
    pclose(P);
  }
  while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
  return Text;
}

std::string Probe(const std::string& File, const char* Stream, const char* Entries) {
  return Output(std::string("ffprobe -v error -select_streams ") + Stream +
                " -show_entries stream=" + Entries + " -of csv=p=0 '" + File + "'");
}

// The mean volume in dB that ffmpeg's volumedetect filter measures over the whole file.
double MeanVolume(const std::string& File) {
  const std::string Text = Output("ffmpeg -hide_banner -nostdin -i '" + File +
                                  "' -af volumedetect -vn -f null - 2>&1 | grep mean_volume");
  const size_t At = Text.find("mean_volume:");
  return At == std::string::npos ? 0.0 : std::stod(Text.substr(At + 12));
}

// A clip the encoder cannot squeeze below the bit rates picked here: noise over the test
// picture, 160x120, five seconds, with a tone.
bool MakeNoisyClip(const std::string& Path) {
  return RunFfmpeg(
      "-f lavfi -i testsrc=size=160x120:rate=25:duration=5 -f lavfi -i "
      "sine=frequency=440:duration=5 -vf noise=alls=60:allf=t+u -pix_fmt yuv420p -shortest",
      Path);
}

struct TRun {
  int Ended = 0;
  bool RunOver = false;
  std::vector<std::string> Log;
};

TEST(ParamConversion, TheConvertedItemFollowsWhatThePanelsChanged) {
  TTempFolder Media;
  ASSERT_TRUE(MakeNoisyClip(Media.File("edited.mp4")));
  std::filesystem::copy_file(Media.File("edited.mp4"), Media.File("plain.mp4"));
  TQtDispatcher Dispatcher;
  InstallDispatcher(&Dispatcher);
  {
    TParamsWorld W;
    std::vector<TVidoeItemFrm*> Rows = W.Add({Media.File("edited.mp4"), Media.File("plain.mp4")});
    ASSERT_EQ(Rows.size(), 2u);
    TVidoeItemFrm* Edited = Rows[0]->Info().FileName == "edited.mp4" ? Rows[0] : Rows[1];
    TVidoeItemFrm* Plain = Edited == Rows[0] ? Rows[1] : Rows[0];
    TParamAudioFrm& Audio = *W.Pages->AudioPage();

    // The same audio codec on both, so that only the volume tells them apart.
    W.Select(Plain);
    W.ChooseProfile(0);
    ASSERT_TRUE(Pick(Audio.cbbACdc, QStringLiteral("MP3")));
    W.Select(Edited);
    W.ChooseProfile(0);
    ASSERT_TRUE(Pick(W.Quick->cbbFrmSize, QStringLiteral("CIF")));
    ASSERT_TRUE(Pick(W.Quick->cbbVQuality, QStringLiteral("高(输出文件大)")));
    ASSERT_TRUE(Pick(Audio.cbbACdc, QStringLiteral("MP3")));
    ASSERT_TRUE(Pick(Audio.cbbVolumn, QStringLiteral("50%")));
    ASSERT_EQ(Edited->Info().VideoBitrate, "768K");

    TRun Run;
    TQueueEvents Events;
    Events.Log = [&](const std::string& L) { Run.Log.push_back(L); };
    Events.TaskEnded = [&](TMediaItemData&, bool, bool, const std::string&) { ++Run.Ended; };
    Events.RunEnded = [&] { Run.RunOver = true; };
    TFFEncoder Encoder;
    TConversionQueue Queue(Encoder, Events);
    TTaskOptionsEnv Env;
    Env.OutputPath = Media.Path();
    ASSERT_TRUE(Queue.QueueItem(Edited->Item(), Env));
    const std::string EditedOut = Queue.LastOutputFile();
    ASSERT_TRUE(Queue.QueueItem(Plain->Item(), Env));
    const std::string PlainOut = Queue.LastOutputFile();
    ASSERT_TRUE(Queue.StartTasks());
    while (!Run.RunOver) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(Run.Ended, 2);

    EXPECT_EQ(Probe(EditedOut, "v:0", "width,height"), "320,240");
    EXPECT_EQ(Probe(PlainOut, "v:0", "width,height"), "176,144");
    const std::string Bitrate = Probe(EditedOut, "v:0", "bit_rate");
    ASSERT_FALSE(Bitrate.empty());
    EXPECT_NEAR(std::stod(Bitrate), 768000, 768000 * 0.2) << Bitrate;
    EXPECT_EQ(Probe(EditedOut, "a:0", "codec_name"), "mp3");
    const double PlainVolume = MeanVolume(PlainOut), EditedVolume = MeanVolume(EditedOut);
    EXPECT_LT(PlainVolume, 0.0);                        // measured at all
    EXPECT_NEAR(PlainVolume - EditedVolume, 6.02, 1.0)  // 20 log10(2)
        << PlainVolume << " dB unchanged, " << EditedVolume << " dB at 50%";
  }
  InstallDispatcher(nullptr);
}

}  // namespace
