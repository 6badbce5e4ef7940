#include "app/UnitOpenFilter.h"

#include <QStringList>

const char* const MainOpenFilter =
    "Video/Audio/Picture Files|*.3GP;*.ASF;*.AVI;*.AVM;*.AVS;*.DAT;*.FLV;*.MKV;*.MOV;*.MP4;*.MPEG;"
    "*.MPG;*.NSV;*.OGM;*.RM;*.RMVB;*.TP;*.TS;*.VOB;*.WMV;*.MTS;*.M2TS;*.AAC;*.AC3;*.APE;*.DTS;"
    "*.FLAC;*.M4A;*.MKA;*.MP2;*.MP3;*.MPA;*.MPC;*.OFR;*.OGG;*.RA;*.TTA;*.WAV;*.WMA;*.BMP;*.GIF;"
    "*.JPEG;*.JPG;*.PNG;|Video Files|*.3GP;*.ASF;*.AVI;*.AVM;*.AVS;*.DAT;*.FLV;*.MKV;*.MOV;*.MP4;"
    "*.MPEG;*.MPG;*.NSV;*.OGM;*.RM;*.RMVB;*.TP;*.TS;*.VOB;*.WMV;*.MTS;*.M2TS;|Audio Files|*.AAC;"
    "*.AC3;*.APE;*.DTS;*.FLAC;*.M4A;*.MKA;*.MP2;*.MP3;*.MPA;*.MPC;*.OFR;*.OGG;*.RA;*.TTA;*.WAV;"
    "*.WMA;|Picture Files|*.BMP;*.GIF;*.JPEG;*.JPG;*.PNG;|All Files|*.*";

QString QtOpenFilter(const QString& DialogFilter) {
  const QStringList Parts = DialogFilter.split('|');
  QStringList Filters;
  for (int I = 0; I + 1 < Parts.size(); I += 2) {
    QStringList Patterns;
    for (const QString& Pattern : Parts[I + 1].split(';', Qt::SkipEmptyParts)) {
      if (Pattern == "*.*") {
        Patterns << "*";
        continue;
      }
      Patterns << Pattern.toUpper();
      if (Pattern.toLower() != Pattern.toUpper()) Patterns << Pattern.toLower();
    }
    Patterns.removeDuplicates();
    Filters << Parts[I] + " (" + Patterns.join(' ') + ")";
  }
  return Filters.join(";;");
}
