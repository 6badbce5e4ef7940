#pragma once
// The collapsible bar of the parameter pages (sfrmbrParams): one title per item above its page;
// a click on a title opens or closes that page, several may be open at once and all may be
// closed. An item's page is made the first time the item is opened.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QToolButton;
class QVBoxLayout;

class TFrameBar : public QWidget {
  Q_OBJECT

 public:
  // Makes the item's page; the bar takes it over.
  using TCreateFrame = std::function<QWidget*()>;

  explicit TFrameBar(QWidget* Parent);

  // Appends an item with Caption as its title (closed; shown when Visible). Returns its index.
  int AddItem(const QString& Caption, TCreateFrame CreateFrame, bool Visible);
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  QToolButton* ItemTitle(int Index) const { return FItems.at(Index).Title; }
  // The whole caption; the title shows it cut with "…" (and whole as its tooltip) when the bar
  // is too narrow for it.
  QString ItemCaption(int Index) const { return FItems.at(Index).Caption; }
  // The item's page, nullptr until the item was first opened.
  QWidget* ItemFrame(int Index) const { return FItems.at(Index).Frame; }
  bool ItemVisible(int Index) const { return FItems.at(Index).Visible; }
  void SetItemVisible(int Index, bool Visible);
  bool ItemOpen(int Index) const { return FItems.at(Index).Open; }
  void SetItemOpen(int Index, bool Open);

  // Told with each page the bar makes.
  std::function<void(QWidget* Frame)> OnFrameCreated;

  static constexpr int TitleHeight = 26;
  // The title's padding, the space after its arrow and the frame, in pixels.
  static constexpr int TitleTextInset = 16;

 private:
  struct TItem {
    QToolButton* Title = nullptr;
    QString Caption;
    QWidget* Frame = nullptr;
    TCreateFrame Create;
    bool Visible = true;
    bool Open = false;
  };
  void ShowItem(const TItem& Item);
  void FitTitle(const TItem& Item);

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  std::vector<TItem> FItems;
  QVBoxLayout* FColumn = nullptr;
};
