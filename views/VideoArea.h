#pragma once
// The black screen a player paints into. The player's thread converts its pictures, already
// scaled to their place, straight into the widget's next image; the widget keeps the latest one
// and paints it unscaled at that place, with a centred text instead while it has none. Used by the preview panel and the effects editor.

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <atomic>
#include <mutex>

#include "engine/PlayerDisplay.h"

class TVideoArea : public QWidget, public TDisplaySink {
  Q_OBJECT

 public:
  explicit TVideoArea(QWidget* Parent = nullptr);

  // The text shown in the middle while there is no picture (empty: plain black).
  void SetIdleText(const QString& Text);
  QString IdleText() const { return FIdleText; }
  // A picture shown, fitted into the middle, while the player gives none (a sound file's
  // picture); a null image: none.
  void SetStillPicture(const QImage& Picture);
  bool HasStillPicture() const { return !FStill.isNull(); }

  // Where the latest picture is drawn, in widget pixels; empty without a picture.
  QRect PictureRect() const;
  bool HasPicture() const { return !PictureRect().isEmpty(); }

  // TDisplaySink: ScreenSize, ShowPicture, PictureBuffer and PresentBuffer run on the player's
  // thread.
  void ScreenSize(int& Width, int& Height) override;
  void ShowPicture(const TBitmap24& Picture, const TDisplayRect& Target) override;
  // The player converts its pictures straight into the widget's next image.
  TPictureBuffer PictureBuffer(int Width, int Height) override;
  void PresentBuffer(const TDisplayRect& Target) override;
  void ClearPicture() override;

 signals:
  // The widget changed size; the owner asks its player to show the picture again.
  void Resized();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // On the UI thread: takes the picture the player left, if a newer one is there.
  void TakeLatest();

  QString FIdleText;
  QImage FStill;
  std::atomic<int> FScreenWidth{0};
  std::atomic<int> FScreenHeight{0};
  std::atomic<bool> FRepaintQueued{false};

  // Three buffers go round: the player's thread fills FWork and swaps it with FBack under the
  // lock; the UI thread swaps FBack with FFront, which it paints. The lock guards swaps only,
  // and a steady stream of pictures allocates nothing.
  QImage FWork;  // the player's thread
  mutable std::mutex FLock;
  QImage FBack;         // under FLock
  QRect FBackRect;      // under FLock
  bool FFresh = false;  // under FLock: FBack is newer than FFront
  QImage FFront;        // UI thread
  QRect FFrontRect;
};
