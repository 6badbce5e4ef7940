// The whole road through the parameter views: a profile picked for an item, its frame size,
// video quality, audio codec and volume changed in the panels, then the item converted; ffprobe
// and ffmpeg's volume meter check the outputs independently of our own prober.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ParamsFixture.h"
#include "conversion/ConversionQueue.h"
#include "conversion/QtDispatcher.h"
#include "engine/FFEncoder.h"
#include "views/FRMAllParams.h"
#include "views/FRMParamAudio.h"
#include "views/FRMParamFrameBar.h"
#include "views/FRMParamMetadata.h"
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

// The items converted one after the other, as the convert command queues them; their outputs.
std::vector<std::string> ConvertItems(const std::vector<TVidoeItemFrm*>& Rows,
                                      const std::string& Folder) {
  TRun Run;
  TQueueEvents Events;
  Events.TaskEnded = [&](TMediaItemData&, bool, bool, const std::string&) { ++Run.Ended; };
  Events.RunEnded = [&] { Run.RunOver = true; };
  TFFEncoder Encoder;
  TConversionQueue Queue(Encoder, Events);
  TTaskOptionsEnv Env;
  Env.OutputPath = Folder;
  std::vector<std::string> Outputs;
  for (TVidoeItemFrm* Row : Rows) {
    if (!Queue.QueueItem(Row->Item(), Env)) return {};
    Outputs.push_back(Queue.LastOutputFile());
  }
  if (!Queue.StartTasks()) return {};
  while (!Run.RunOver) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return Run.Ended == static_cast<int>(Rows.size()) ? Outputs : std::vector<std::string>{};
}

// The container's tag Name of File as ffprobe reads it.
std::string FormatTag(const std::string& File, const char* Name) {
  return Output(std::string("ffprobe -v error -show_entries format_tags=") + Name +
                " -of default=nw=1:nk=1 '" + File + "'");
}

// Key presses into the edit, as a user types (an edit's text set by code reaches no handler).
void Type(QLineEdit* Edit, const QString& Text) {
  for (const QChar C : Text) {
    QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
    QApplication::sendEvent(Edit, &Press);
  }
}
void Erase(QLineEdit* Edit) {
  Edit->end(false);
  while (!Edit->text().isEmpty()) {
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(Edit, &Press);
  }
}

TEST(ParamConversion, SourceTagsAndTagsTypedOnThePageReachTheOutput) {
  TTempFolder Media;
  for (const char* Name : {"typed.mp4", "kept.mp4"})
    ASSERT_TRUE(
        RunFfmpeg("-f lavfi -i testsrc=size=64x48:rate=25:duration=1 -f lavfi -i "
                  "sine=duration=1 -pix_fmt yuv420p -shortest -metadata title=Source "
                  "-metadata artist=Singer -metadata date=2019-06-01",
                  Media.File(Name)));
  TQtDispatcher Dispatcher;
  InstallDispatcher(&Dispatcher);
  {
    TParamsWorld W;
    std::vector<TVidoeItemFrm*> Rows = W.Add({Media.File("typed.mp4"), Media.File("kept.mp4")});
    ASSERT_EQ(Rows.size(), 2u);
    TVidoeItemFrm* Typed = Rows[0]->Info().FileName == "typed.mp4" ? Rows[0] : Rows[1];
    TVidoeItemFrm* Kept = Typed == Rows[0] ? Rows[1] : Rows[0];
    W.Select(Kept);
    W.ChooseProfile(1);
    W.Select(Typed);
    W.ChooseProfile(1);
    ASSERT_TRUE(W.Pages->sfrmbrParams->ItemVisible(TAllParamsFrm::ItemTagData));
    W.Pages->sfrmbrParams->SetItemOpen(TAllParamsFrm::ItemTagData, true);
    TParamMetadataFrm* Page = W.Pages->TagDataPage();
    ASSERT_NE(Page, nullptr);
    auto EditNamed = [Page](const char* Name) { return Page->findChild<QLineEdit*>(Name); };
    // Filled from the source's own tags when the file was added; the date keeps its year.
    EXPECT_EQ(EditNamed("edtTitle")->text(), QStringLiteral("Source"));
    EXPECT_EQ(EditNamed("edtArtist")->text(), QStringLiteral("Singer"));
    EXPECT_EQ(EditNamed("edtYear")->text(), QStringLiteral("2019"));
    ASSERT_TRUE(EditNamed("edtAlbum")->isEnabled());

    Erase(EditNamed("edtTitle"));
    Type(EditNamed("edtTitle"), QStringLiteral("新的标题"));
    Type(EditNamed("edtAlbum"), QStringLiteral("Album"));
    Erase(EditNamed("edtYear"));
    // The year takes digits only.
    Type(EditNamed("edtYear"), QStringLiteral("20x07"));
    Type(EditNamed("edtTrack"), QStringLiteral("4"));
    EXPECT_EQ(EditNamed("edtYear")->text(), QStringLiteral("2007"));
    // Another row shows its own tags, and the typed ones are still there on coming back.
    W.Select(Kept);
    EXPECT_EQ(EditNamed("edtTitle")->text(), QStringLiteral("Source"));
    EXPECT_TRUE(EditNamed("edtAlbum")->text().isEmpty());
    W.Select(Typed);
    EXPECT_EQ(EditNamed("edtTitle")->text(), QStringLiteral("新的标题"));

    const std::vector<std::string> Out = ConvertItems({Typed, Kept}, Media.Path());
    ASSERT_EQ(Out.size(), 2u);
    struct TCase {
      int Output;
      const char* Tag;
      const char* Want;
    };
    for (const TCase& C : std::vector<TCase>{{0, "title", "新的标题"},
                                             {0, "artist", "Singer"},
                                             {0, "album", "Album"},
                                             {0, "date", "2007"},
                                             {0, "track", "4"},
                                             {1, "title", "Source"},
                                             {1, "artist", "Singer"},
                                             {1, "date", "2019"},
                                             {1, "album", ""}})
      EXPECT_EQ(FormatTag(Out[C.Output], C.Tag), C.Want) << Out[C.Output] << " " << C.Tag;
  }
  InstallDispatcher(nullptr);
}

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
