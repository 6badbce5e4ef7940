/*
 * Translates between the subtitle list's rows and an item's subtitle choice, and writes the rows'
 * texts. Row 0 is no subtitle, rows 1 to Count are the tracks, and row Count + 1 stands for all of
 * them. SubtitleEntries, SubtitleChoiceOf and SubtitleRowOf share this numbering and must change
 * together.
 */
#include "views/UnitSubtitleChoice.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "conversion/SubtitleSources.h"

namespace {
QString LanguageName(const std::string& Code) {
  if (Code.empty()) return QCoreApplication::translate("TParamCommenFrm", "未定语言");
  if (Code == "chi" || Code == "zho") return QCoreApplication::translate("TParamCommenFrm", "中文");
  if (Code == "eng") return QCoreApplication::translate("TParamCommenFrm", "英文");
  if (Code == "jpn") return QCoreApplication::translate("TParamCommenFrm", "日文");
  if (Code == "kor") return QCoreApplication::translate("TParamCommenFrm", "韩文");
  return QString::fromStdString(Code);
}
}  // namespace

std::optional<TSubtitleTrack> PreviewSubtitleOf(const TMediaInfo& Item) {
  TOutputOptions O;
  // Filling throwaway output options lets the preview take its track from the same rule that sets
  // the output's burnt-in one.
  ApplySubtitleChoice(Item, O);
  if (!O.BurnSubtitle) return std::nullopt;
  return O.BurnTrack;
}

QString SubtitleTrackText(const TSubtitleSource& S, int Number, bool KeepsPictures) {
  QString Text = QString::number(Number) + ": ";
  if (!S.FileName.empty())
    Text += QFileInfo(QString::fromStdString(S.FileName)).fileName() + " (" +
            LanguageName(S.Language) + ")";
  else
    Text += LanguageName(S.Language) +
            (S.Title.empty() ? QString() : " " + QString::fromStdString(S.Title)) + " (" +
            QString::fromStdString(S.Codec) + ")";
  if (!S.Text) {
    Text += QCoreApplication::translate("TParamCommenFrm", " - 图形字幕");
    if (!KeepsPictures) Text += QCoreApplication::translate("TParamCommenFrm", " - 此格式只能烧录");
  }
  return Text;
}

QStringList SubtitleEntries(const TMediaInfo& Item, bool Soft) {
  QStringList List{QCoreApplication::translate("TParamCommenFrm", "无")};
  const int Count = static_cast<int>(Item.Subtitles.size());
  for (int I = 0; I < Count; ++I) {
    // Where nothing is kept as a stream, every row already says so.
    QString Text = SubtitleTrackText(Item.Subtitles[I], I + 1,
                                     !Soft || ExtensionTakesPictureSubtitles(Item.OutputExt));
    if (!Soft)
      Text += QCoreApplication::translate("TParamCommenFrm", " - 此格式只能烧录");
    List << Text;
  }
  // This row exists only under the condition SubtitleChoiceOf tests for row Count + 1.
  if (Soft && Count > 1) List << QCoreApplication::translate("TParamCommenFrm", "全部");
  return List;
}

TSubtitleChoice SubtitleChoiceOf(int Row, bool Burn, int Count, bool Soft) {
  TSubtitleChoice C;
  if (Row >= 1 && Row <= Count) {
    // Without stream support a picked track is burnt in even when the box is not ticked.
    if (Burn || !Soft)
      C.Burnt = Row - 1;
    else
      C.Kept = {Row - 1};
  } else if (Row == Count + 1 && Soft && Count > 1) {
    // Only one track can be drawn into the pictures: the first; the others stay as streams, so
    // no track the user asked for is lost.
    for (int I = Burn ? 1 : 0; I < Count; ++I) C.Kept.push_back(I);
    // With three tracks, row 4 and the box ticked, Burnt is 0 and Kept is 1, 2; unticked, Kept is
    // 0, 1, 2.
    if (Burn) C.Burnt = 0;
  }
  return C;
}

int SubtitleRowOf(const TSubtitleChoice& Choice, int Count) {
  // This must come before the plain Burnt test, which would show the same choice as row 1. The
  // kept tracks have to be exactly 1 to Count - 1 in order.
  if (Count > 1 && Choice.Burnt == 0 && static_cast<int>(Choice.Kept.size()) == Count - 1) {
    bool Others = true;
    for (int I = 0; I < Count - 1; ++I) Others = Others && Choice.Kept[I] == I + 1;
    if (Others) return Count + 1;
  }
  if (Choice.Burnt >= 0 && Choice.Burnt < Count) return Choice.Burnt + 1;
  if (Count > 1 && static_cast<int>(Choice.Kept.size()) == Count) return Count + 1;
  if (Choice.Kept.size() == 1 && Choice.Kept[0] < Count) return Choice.Kept[0] + 1;
  // A choice that no single row can express also ends here, such as tracks 0 and 2 kept out of
  // three with none burnt.
  return 0;
}
