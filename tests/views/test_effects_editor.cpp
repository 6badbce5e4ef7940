// The effects editor as a user drives it over a real 10 s 640x480 clip: a trim set through the
// seek bar and the two buttons, the crop frame's edges dragged, a watermark typed, "完成", then a
// conversion of the item. ffprobe and the decoded pictures check what the output got.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "catalogue/UnitPfDataAdapter.h"
#include "common/Mp4Profile.h"
#include "conversion/ConversionQueue.h"
#include "conversion/QtDispatcher.h"
#include "engine/FFDecoder.h"
#include "engine/MediaLibraries.h"
#include "views/FMEffects.h"
#include "views/FMEffectsParts.h"
#include "views/ViewsFixture.h"

namespace {

void WaitUntil(const std::function<bool()>& Done) {
  while (!Done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void SendMouse(QWidget* W, QEvent::Type Type, QPoint At, Qt::MouseButton Button,
               Qt::MouseButtons Held) {
  QMouseEvent E(Type, QPointF(At), W->mapToGlobal(QPointF(At)), Button, Held, Qt::NoModifier);
  QApplication::sendEvent(W, &E);
}

// A left-button drag inside the crop frame, from and to frame coordinates.
void DragFrame(QWidget* Frame, QPoint From, QPoint To) {
  SendMouse(Frame, QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton);
  SendMouse(Frame, QEvent::MouseMove, (From + To) / 2, Qt::NoButton, Qt::LeftButton);
  SendMouse(Frame, QEvent::MouseMove, To, Qt::NoButton, Qt::LeftButton);
  SendMouse(Frame, QEvent::MouseButtonRelease, To, Qt::LeftButton, Qt::NoButton);
}

std::string Output(const std::string& Command) {
  std::string Text;
  if (FILE* P = popen(Command.c_str(), "r")) {
    char Buffer[256];
    while (fgets(Buffer, sizeof Buffer, P)) Text += Buffer;
    pclose(P);
  }
  return Text;
}

struct TVideoFacts {
  int Width = 0;
  int Height = 0;
  double Duration = 0;
};

TVideoFacts ProbeVideo(const std::string& File) {
  std::istringstream In(
      Output("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,duration "
             "-of default=nw=1 '" +
             File + "'"));
  TVideoFacts F;
  for (std::string Line; std::getline(In, Line);) {
    const size_t Eq = Line.find('=');
    if (Eq == std::string::npos) continue;
    const std::string Key = Line.substr(0, Eq), Value = Line.substr(Eq + 1);
    if (Key == "width") F.Width = std::atoi(Value.c_str());
    if (Key == "height") F.Height = std::atoi(Value.c_str());
    if (Key == "duration") F.Duration = std::atof(Value.c_str());
  }
  return F;
}

// Pictures 0, 1 and 40 of a file as 24-bit RGB, one after the other.
std::vector<unsigned char> DecodePictures(const std::string& File, const std::string& Raw) {
  const std::string Command = "ffmpeg -hide_banner -loglevel error -nostdin -y -i '" + File +
                              "' -vf \"select='eq(n,0)+eq(n,1)+eq(n,40)'\" -fps_mode passthrough "
                              "-f rawvideo -pix_fmt rgb24 '" +
                              Raw + "'";
  if (std::system(Command.c_str()) != 0) return {};
  std::ifstream In(Raw, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// The box around the pixels where two pictures clearly differ (the text's pixels).
QRect DifferenceBox(const unsigned char* A, const unsigned char* B, int W, int H, int& Count) {
  QRect Box;
  Count = 0;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const int I = (Y * W + X) * 3;
      int D = 0;
      for (int C = 0; C < 3; ++C) D = std::max(D, std::abs(A[I + C] - B[I + C]));
      if (D < 100) continue;
      ++Count;
      Box = Box.united(QRect(X, Y, 1, 1));
    }
  return Box;
}

// Converts Item into Folder through the conversion queue; the output's name.
std::string Convert(TMediaItemData& Item, const std::string& Folder) {
  bool Ended = false;
  TQueueEvents Events;
  Events.RunEnded = [&] { Ended = true; };
  TFFEncoder Encoder;
  TConversionQueue Queue(Encoder, Events);
  TTaskOptionsEnv Env;
  Env.OutputPath = Folder;
  if (!Queue.QueueItem(Item, Env)) return {};
  const std::string Out = Queue.LastOutputFile();
  Queue.StartTasks();
  WaitUntil([&] { return Ended; });
  return Out;
}

class EffectsEditor : public testing::Test {
 protected:
  void SetUp() override {
    InstallDispatcher(&Dispatcher);
    std::string Error;
    ASSERT_TRUE(LoadLibraries("", Error)) << Error;
  }
  void TearDown() override { InstallDispatcher(nullptr); }

  TQtDispatcher Dispatcher;
  THubFixture Hub;
};

}  // namespace

TEST_F(EffectsEditor, ATrimCropAndWatermarkSetInTheWindowReachTheConvertedFile) {
  TTempFolder Dir;
  const std::string Clip = Dir.File("clip.mkv");
  ASSERT_TRUE(MakeClip(Clip, 640, 480, 10));
  TMp4Profile Profile{"", "3000K"};
  TMediaItemData Data;
  TFFDecoder Decoder;
  ASSERT_TRUE(Decoder.LoadFile(Clip, ""));
  Data.LoadMedia(Decoder);
  Data.ApplyProfile(&Profile.P);
  Hub.Hub().SetCurrentItem(&Data.Info());

  TEffectForm Form(nullptr);
  Form.show();
  WaitUntil([&] { return Form.Item() != nullptr; });
  ASSERT_EQ(Form.Item(), &Data.Info());
  EXPECT_EQ(Form.windowTitle(), QStringLiteral("编辑影片效果"));
  EXPECT_TRUE(Form.btnStop->isEnabled());  // playing at once
  EXPECT_EQ(Form.strckbrProcess->maximum(), 717);
  EXPECT_EQ(Form.lblDuration->text(), QStringLiteral("00:00:10"));
  // 640x480 in 345x260 at its own proportions: 345x259, the last line left black.
  const TCropRect Picture = Form.CropPage().Geometry.Picture();
  EXPECT_EQ(Picture, (TCropRect{0, 0, 345, 259}));

  // Trim 2 s .. 6 s: pause, put the thumb there, press the buttons.
  Form.btnPlayPauseClick();
  EXPECT_EQ(Form.PlayPauseImage(), 2);
  Form.strckbrProcess->setValue(143);  // 143 / 717 of 10 s
  Form.btnSetBegin->click();
  Form.strckbrProcess->setValue(430);
  Form.btnSetEnd->click();
  EXPECT_EQ(Form.sTimePickerStart->text(), QStringLiteral("00:00:01"));  // 1.994 s
  EXPECT_EQ(Form.sTimePickerEnd->text(), QStringLiteral("00:00:05"));    // 5.997 s
  EXPECT_EQ(Form.strckbrProcess->SelStart(), 143);
  EXPECT_EQ(Form.strckbrProcess->SelEnd(), 430);
  EXPECT_TRUE(Form.sbtbtnDuraOK->isEnabled());

  // Crop: the top edge 40 down, the left edge 50 right, the bottom-right corner in by 30, 20.
  Form.lTSPageEffect->setCurrentIndex(1);
  QWidget* Frame = Form.pbPreview;
  DragFrame(Frame, {Frame->width() / 2, 2}, {Frame->width() / 2, 42});
  EXPECT_EQ(Frame->y(), 40);
  DragFrame(Frame, {2, Frame->height() / 2}, {52, Frame->height() / 2});
  EXPECT_EQ(Frame->x(), 50);
  DragFrame(Frame, {Frame->width() - 2, Frame->height() - 2},
            {Frame->width() - 32, Frame->height() - 22});
  EXPECT_EQ(Frame->geometry(), QRect(50, 40, 265, 199));
  // The masks lie on the picture's cut parts.
  EXPECT_EQ(Form.spnlhideTop->geometry(), QRect(0, 0, 345, 40));
  EXPECT_EQ(Form.spnlhideLeft->geometry(), QRect(0, 0, 50, 259));
  EXPECT_EQ(Form.spnlhideRight->geometry(), QRect(315, 0, 30, 259));
  EXPECT_EQ(Form.spnlhideBtm->geometry(), QRect(0, 239, 345, 20));
  EXPECT_EQ(Form.editTop->text(), QStringLiteral("15.4"));  // 40 of 259
  EXPECT_EQ(Form.editBtm->text(), QStringLiteral("7.72"));  // 20 of 259
  EXPECT_TRUE(Form.sbtbtnMarOK->isEnabled());

  // Watermark at 20 % from the top and 10 % from the left of what is kept.
  Form.lTSPageEffect->setCurrentIndex(2);
  EXPECT_TRUE(Form.chkAlowWM->isChecked());
  Form.editWMContent->setText(QStringLiteral("Mevrano"));
  Form.editWRTop->setValue(20);
  Form.editWRLeft->setValue(10);
  const QRect Sample = Form.lblWMInfo->geometry();
  EXPECT_EQ(Sample.topLeft(), QPoint(50 + 26, 40 + 39));
  EXPECT_TRUE(Form.lblWMInfo->isVisible());

  Form.btnAllEffect->click();
  WaitUntil([&] { return !Form.isVisible(); });
  EXPECT_EQ(Form.Player(), nullptr);
  const TMediaInfo& Item = Data.Info();
  ASSERT_TRUE(Item.DurationEft && Item.CropEft && Item.WaterMarkEft);
  EXPECT_TRUE(Item.DurationEft->Applied);
  EXPECT_EQ(Item.DurationEft->StartMark, 143);
  EXPECT_EQ(Item.WaterMarkEft->Text, "Mevrano");

  // The output: 4 s (one picture either way), cut as the masks showed, the text where the
  // sample sat from the first picture on.
  const std::string Marked = Convert(Data, Dir.Path());
  ASSERT_FALSE(Marked.empty());
  auto Mark = std::move(Data.Info().WaterMarkEft);
  const std::string Plain = Convert(Data, Dir.Path());
  Data.Info().WaterMarkEft = std::move(Mark);
  ASSERT_FALSE(Plain.empty());

  const TVideoFacts F = ProbeVideo(Marked);
  EXPECT_NEAR(F.Duration, 4.0, 0.041);
  const double KeptW = 640.0 * 265 / 345, KeptH = 480.0 * 199 / 259;
  EXPECT_NEAR(F.Width, KeptW, 5);
  EXPECT_NEAR(F.Height, KeptH, 5);
  ASSERT_EQ(ProbeVideo(Plain).Width, F.Width);

  const auto A = DecodePictures(Marked, Dir.File("marked.rgb"));
  const auto B = DecodePictures(Plain, Dir.File("plain.rgb"));
  const size_t PictureBytes = static_cast<size_t>(F.Width) * F.Height * 3;
  ASSERT_EQ(A.size(), 3 * PictureBytes);
  ASSERT_EQ(B.size(), 3 * PictureBytes);
  // Where the sample sat inside the frame, in the output's pixels.
  const double ExpX = (Sample.x() - 50) / 265.0 * F.Width;
  const double ExpY = (Sample.y() - 40) / 199.0 * F.Height;
  for (int P = 0; P < 3; ++P) {
    int Count = 0;
    const QRect Text = DifferenceBox(A.data() + P * PictureBytes, B.data() + P * PictureBytes,
                                     F.Width, F.Height, Count);
    EXPECT_GT(Count, 40) << "picture " << P;
    // The glyphs start a little right of and below the text's corner.
    EXPECT_GE(Text.left(), ExpX - 3) << "picture " << P;
    EXPECT_LE(Text.left(), ExpX + 12) << "picture " << P;
    EXPECT_GE(Text.top(), ExpY - 3) << "picture " << P;
    EXPECT_LE(Text.top(), ExpY + 16) << "picture " << P;
  }
}
