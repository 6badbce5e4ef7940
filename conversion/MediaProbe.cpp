/*
 * Reads what a new list row needs from one short-lived decoder: ProbeMedia copies the facts out
 * and, when there is video, has ReadFirstPicture decode one picture. A file that does not open
 * yields nothing, while a failed picture still yields the facts, with the reason in PictureError.
 */
#include "conversion/MediaProbe.h"

#include <QCoreApplication>
#include <memory>

#include "conversion/SubtitleSources.h"
#include "engine/FFDecoder.h"
#include "engine/MediaLibraries.h"

namespace {

// The decoder's current picture as an image that owns its pixels (no copy of them).
QImage OwningImage(TBitmap24&& Picture) {
  // The bitmap moves to the heap so that its address and pixels outlive this call; the image only
  // points at them.
  auto Owned = std::make_unique<TBitmap24>(std::move(Picture));
  TBitmap24* Raw = Owned.get();
  QImage Image(
      Raw->Pixels.data(), Raw->Width, Raw->Height, Raw->Stride, QImage::Format_RGB888,
      [](void* Info) { delete static_cast<TBitmap24*>(Info); }, Raw);
  // From here the image's cleanup function deletes the bitmap, when the last QImage sharing the
  // pixels goes. Keeping the unique_ptr as owner too would free it twice.
  Owned.release();
  return Image;
}

void ReadFirstPicture(TFFDecoder& Decoder, TProbedMedia& Media) {
  if (!Decoder.DecodeFrame(-1)) {
    Media.PictureError = QCoreApplication::translate("Conversion", "***解码出现错误: %1")
                             .arg(QString::fromStdString(Decoder.LastErrorText()))
                             .toStdString();
    return;
  }
  TBitmap24 Bitmap;
  if (!Decoder.CopyFrameToBitmap(Bitmap) || Bitmap.Empty()) {
    Media.PictureError = QCoreApplication::translate("Conversion", "***添加到位图失败, 错误: %1")
                             .arg(QString::fromStdString(Decoder.LastErrorText()))
                             .toStdString();
    return;
  }
  Media.FirstPicture = OwningImage(std::move(Bitmap));
}

}  // namespace

bool EnsureMediaLibraries(const std::string& Folder, std::string& ErrorText) {
  // When the libraries are already loaded, Folder is ignored and ErrorText stays untouched.
  return LibrariesLoaded() || LoadLibraries(Folder, ErrorText);
}

std::optional<TProbedMedia> ProbeMedia(const std::string& FileName, std::string* ErrorText) {
  TFFDecoder Decoder;
  if (!Decoder.LoadFile(FileName, std::string())) {
    if (ErrorText) *ErrorText = Decoder.LastErrorText();
    return std::nullopt;
  }
  TProbedMedia Media;
  Media.FilePath = Decoder.ProbeFileName();
  Media.InfoText = Decoder.FileInfoText();
  TFileStreamInfo Info = Decoder.GetFileStreamInfo();
  Media.DurationUs = Info.Duration;
  // Info is a local object, so its tags can be moved out instead of copied.
  Media.Tags = std::move(Info.Tags);
  Media.HasVideo = Decoder.VideoStreamCount() > 0;
  Media.Streams = Decoder.GetStreamFacts();
  Media.Subtitles = ProbeSubtitles(Decoder);
  Media.SoundTracks = Decoder.GetSoundTracks();
  if (Media.HasVideo) ReadFirstPicture(Decoder, Media);
  return Media;
}
