#pragma once
// The parameter panel and pages over a small catalogue of their own: a hub over a temporary
// folder with that catalogue, the media list, the quick panel and the page bar, reachable through
// the globals as in the program.

#include <QComboBox>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "views/ViewsFixture.h"

class TAllParamsFrm;
class TMediaInfo;
class TPfDataAdapter;
class TProfile;
class TQuickParamsFrm;
class TVideoListFrm;
class TVidoeItemFrm;

// The catalogue "test" (files below Folder/Profile/), in this order:
// 0 "MP4": video H264 (default; libx264, sizes QCIF 176x144 / CIF 320x240, bit rates
//   256K,512K,768K with 512K in use, frame rates 25/30, zoom 适应 fit / 全屏 full, aspects
//   4:3 / 16:9) and MPEG4 (mpeg4, 640x480 only, bit rate 1000K without a list, 15, full, 16:9);
//   audio AAC (default; aac, 64K,128K with 128K, 44100/48000, 单声道 1 / 立体声 2 with 2) and MP3
//   (libmp3lame, 96K,192K with 192K, 44100, 立体声 2); extensions mp4, m4v, mov (mp4).
// 1 "Tagged": as MP4 with a metadata element, one video choice whose bit-rate list is 300K alone.
// 2 "Sound": audio AAC only, no video codecs; extension m4a.
void WriteParamsCatalogue(const std::string& Folder);

class TParamsWorld {
 public:
  TParamsWorld();
  ~TParamsWorld();

  TPfDataAdapter& Hub() { return *FHub; }
  TProfile* Profile(int Index);
  // Adds the files (one row each) and returns the rows top to bottom.
  std::vector<TVidoeItemFrm*> Add(const std::vector<std::string>& Files);
  // A plain press on the row: it alone is selected and its item current.
  void Select(TVidoeItemFrm* Row);
  // What the floating window does when a profile is clicked.
  void ChooseProfile(int Index);

  std::unique_ptr<TVideoListFrm> List;
  std::unique_ptr<TQuickParamsFrm> Quick;
  std::unique_ptr<TAllParamsFrm> Pages;
  std::vector<std::string> Log;

 private:
  TTempFolder FFolder;
  std::unique_ptr<TPfDataAdapter> FHub;
};

// The user picks the entry Text (first of that text) in List, as a click in the opened list does.
// False when the list is disabled or has no such entry.
bool Pick(QComboBox* List, const QString& Text);
std::vector<std::string> Entries(const QComboBox* List);
