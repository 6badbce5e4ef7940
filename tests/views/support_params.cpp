/*
 * Writes a small catalogue of XML files into a temporary folder, loads a hub from it and builds
 * the media list, the quick panel and the pages on top, publishing each through its global. Tests
 * then add rows, press on one, choose a profile by index and pick entries in combo boxes. The
 * steps of the constructor depend on each other, and the destructor undoes them in reverse while
 * the hub is still alive.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <filesystem>
#include <fstream>

#include "ParamsFixture.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/FRMAllParams.h"
#include "views/FRMQuickParams.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

// A file stream creates no folders, so the parents are made first. The temporary stream closes at
// the end of its statement, so the file is complete on return.
void WriteFile(const std::string& Path, const std::string& Text) {
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
  std::ofstream(Path, std::ios::binary) << Text;
}

// The arguments go into the XML unescaped: Ext, Codecs and Extra must be whole elements, and Id
// and Name free of markup characters.
std::string Profile(const std::string& Id, const std::string& Name, const std::string& Ext,
                    const std::string& Codecs, const std::string& Extra = std::string()) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<profile unique_id=\"" + Id + "\"><name>" +
         Name + "</name><full_name>测试 " + Name + "</full_name><desc>小测试方案 " + Name +
         "</desc><icon>1</icon><catalog>test</catalog>" + Ext + Codecs + Extra + "</profile>\n";
}

const char* const Mp4Ext = "<ext_name items=\"mp4,m4v,mov\">mp4</ext_name>";
const char* const Mp4Audio =
    "<acodec default=\"AAC\"><entry href=\"audio/aac.xml\" name=\"AAC\"/>"
    "<entry href=\"audio/mp3.xml\" name=\"MP3\"/></acodec>";

}  // namespace

void WriteParamsCatalogue(const std::string& Folder) {
  const std::string P = Folder + "/Profile/";
  WriteFile(P + "general.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<general><name>general.xml</name>"
            "<catalog><cat name=\"test\" icon=\"1\" viewname=\"测试\">"
            "<profile href=\"mp4.xml\"/><profile href=\"tagged.xml\"/>"
            "<profile href=\"sound.xml\"/></cat></catalog></general>\n");
  // The bit rate sits in the MPEG4 entry because video/mpeg4.xml has none. Mp4Audio is wrapped in
  // a std::string since a literal and a char pointer cannot be added.
  WriteFile(P + "mp4.xml",
            Profile("p1", "MP4", Mp4Ext,
                    "<vcodec default=\"H264\"><entry href=\"video/h264.xml\" name=\"H264\"/>"
                    "<entry href=\"video/mpeg4.xml\" name=\"MPEG4\"><bitrate>1000K</bitrate>"
                    "</entry></vcodec>" +
                        std::string(Mp4Audio)));
  // Uses the same h264.xml as the first profile; the bit rate inside the entry stands in for that
  // file's 256K,512K,768K.
  WriteFile(P + "tagged.xml",
            Profile("p2", "Tagged", Mp4Ext,
                    "<vcodec default=\"H264\"><entry href=\"video/h264.xml\" name=\"H264\">"
                    "<bitrate items=\"300K\">300K</bitrate></entry></vcodec>" +
                        std::string(Mp4Audio),
                    "<metadata/>"));
  WriteFile(P + "sound.xml",
            Profile("p3", "Sound", "<ext_name items=\"m4a\">m4a</ext_name>",
                    "<acodec default=\"AAC\"><entry href=\"audio/aac.xml\" name=\"AAC\"/>"
                    "</acodec>"));
  // items holds the shown texts and item_data the values, paired by position: CIF goes with
  // 320x240. The element's own text is the value in use, so zoom says fit, not 适应.
  WriteFile(P + "video/h264.xml",
            "<f><vcodec><codec>libx264</codec>"
            "<size items=\"QCIF,CIF\" item_data=\"176x144,320x240\">176x144</size>"
            "<bitrate items=\"256K,512K,768K\">512K</bitrate>"
            "<frame_rate items=\"25,30\" item_data=\"25,30\">25</frame_rate>"
            "<zoom items=\"适应,全屏\" item_data=\"fit,full\">fit</zoom>"
            "<aspect items=\"4:3,16:9\" item_data=\"4:3,16:9\">4:3</aspect></vcodec></f>");
  WriteFile(P + "video/mpeg4.xml",
            "<f><vcodec><codec>mpeg4</codec>"
            "<size items=\"VGA\" item_data=\"640x480\">640x480</size>"
            "<frame_rate items=\"15\" item_data=\"15\">15</frame_rate>"
            "<zoom items=\"全屏\" item_data=\"full\">full</zoom>"
            "<aspect items=\"16:9\" item_data=\"16:9\">16:9</aspect></vcodec></f>");
  WriteFile(P + "audio/aac.xml",
            "<f><acodec><codec>aac</codec><bitrate items=\"64K,128K\">128K</bitrate>"
            "<sample_rate items=\"44100,48000\">44100</sample_rate>"
            "<channels items=\"单声道,立体声\" item_data=\"1,2\">2</channels></acodec></f>");
  WriteFile(P + "audio/mp3.xml",
            "<f><acodec><codec>libmp3lame</codec><bitrate items=\"96K,192K\">192K</bitrate>"
            "<sample_rate items=\"44100\">44100</sample_rate>"
            "<channels items=\"立体声\" item_data=\"2\">2</channels></acodec></f>");
}

// The catalogue must be on disk before the hub is made, as Loaded is checked straight after. The
// log view is set later still, so lines from loading do not reach Log.
TParamsWorld::TParamsWorld() {
  WriteParamsCatalogue(FFolder.Path());
  FHub = std::make_unique<TPfDataAdapter>(FFolder.Path());
  EXPECT_TRUE(FHub->Loaded) << FHub->LoadErrorText;
  FHub->SetLogView([this](const std::string& Text, bool Replace) {
    if (Replace) Log.clear();
    Log.push_back(Text);
  });
  PfDataAdapter = FHub.get();
  List = std::make_unique<TVideoListFrm>(nullptr);
  List->resize(730, 300);
  VideoListFrm = List.get();
  Quick = std::make_unique<TQuickParamsFrm>(nullptr);
  QuickParamsFrm = Quick.get();
  Pages = std::make_unique<TAllParamsFrm>(nullptr);
  AllParamsFrm = Pages.get();
}

// Each global is cleared before its widget goes, so nothing can reach a dying widget through it.
TParamsWorld::~TParamsWorld() {
  AllParamsFrm = nullptr;
  Pages.reset();
  QuickParamsFrm = nullptr;
  Quick.reset();
  VideoListFrm = nullptr;
  List.reset();
  // Runs the deletions left by deleteLater, which would otherwise wait for an event loop, while
  // the hub and its global still exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  PfDataAdapter = nullptr;
}

// Null when the catalogue is not found. The hub's list keeps ownership of the profile.
TProfile* TParamsWorld::Profile(int Index) {
  const TProfileList* Profiles = FHub->FindCatalogProfiles("test");
  return Profiles ? Profiles->at(Index).get() : nullptr;
}

// Returns the whole list, earlier rows included: two rows present and one file added give three.
std::vector<TVidoeItemFrm*> TParamsWorld::Add(const std::vector<std::string>& Files) {
  List->AddFiles(Files);
  std::vector<TVidoeItemFrm*> Rows;
  for (int I = 0; I < List->RowCount(); ++I) Rows.push_back(List->RowAt(I));
  return Rows;
}

// The press goes to the row's name label and is delivered before sendEvent returns.
void TParamsWorld::Select(TVidoeItemFrm* Row) {
  QWidget* W = Row->lblSourceName;
  QMouseEvent Down(QEvent::MouseButtonPress, QPointF(3, 3), W->mapToGlobal(QPointF(3, 3)),
                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(W, &Down);
}

void TParamsWorld::ChooseProfile(int Index) { FHub->SetCurrentProfile(Profile(Index)); }

// setCurrentIndex does not emit activated, which Qt keeps for user choices, so it is emitted by
// hand, after the index has changed. Picking the current entry again still emits it.
bool Pick(QComboBox* List, const QString& Text) {
  const int At = List->findText(Text, Qt::MatchExactly);
  if (!List->isEnabled() || At < 0) return false;
  List->setCurrentIndex(At);
  emit List->activated(At);
  return true;
}

std::vector<std::string> Entries(const QComboBox* List) {
  std::vector<std::string> Texts;
  for (int I = 0; I < List->count(); ++I) Texts.push_back(List->itemText(I).toStdString());
  return Texts;
}
