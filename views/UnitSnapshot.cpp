#include "views/UnitSnapshot.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>

#include "catalogue/UnitTools.h"

namespace {

constexpr int JpegQuality = 90;
// 52^16 names: a clash is all but impossible, but a folder full of them must not hang us.
constexpr int NameAttempts = 100;

std::string DefaultName() {
  std::string Name;
  TPFTools().RandomName16(Name);
  return Name;
}

}  // namespace

TSnapshotResult SaveSnapshot(const TBitmap24& Picture, const std::string& Folder,
                             const std::function<std::string()>& DrawName) {
  TSnapshotResult R;
  if (Picture.Width <= 0 || Picture.Height <= 0) return R;
  // A view over the copy's rows; the JPEG writer converts from it.
  const QImage Image(Picture.Pixels.data(), Picture.Width, Picture.Height, Picture.Stride,
                     QImage::Format_RGB888);
  const std::string Base = !Folder.empty() && Folder.back() == '/' ? Folder : Folder + "/";
  for (int Attempt = 0; Attempt < NameAttempts; ++Attempt) {
    const std::string Path = Base + (DrawName ? DrawName() : DefaultName()) + ".jpg";
    QFile File(QString::fromStdString(Path));
    // NewOnly fails when the name exists, so another snapshot's file is never replaced.
    if (!File.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (File.exists()) continue;
      R.Error = File.errorString().toStdString() + ": " + Path;
      return R;
    }
    QImageWriter Writer(&File, "jpeg");
    Writer.setQuality(JpegQuality);
    if (!Writer.write(Image)) {
      R.Error = Writer.errorString().toStdString() + ": " + Path;
      File.close();
      File.remove();
      return R;
    }
    if (!File.flush()) {
      R.Error = File.errorString().toStdString() + ": " + Path;
      File.close();
      File.remove();
      return R;
    }
    File.close();
    R.Written = true;
    R.Path = Path;
    return R;
  }
  R.Error = "No free file name in " + Folder;
  return R;
}
