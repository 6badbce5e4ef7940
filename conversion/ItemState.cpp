/*
 * Maps a state to what it changes in a row and in the item's flags. ItemStateLook is the one
 * table; StateText and SetItemFlags each take their part of its result.
 */
#include "conversion/ItemState.h"

#include <QCoreApplication>
TItemStateLook ItemStateLook(TItemState State, int Percent) {
  // The optional fields start empty, meaning "leave as it is"; each case fills only what its state
  // changes.
  TItemStateLook L;
  L.Known = true;
  switch (State) {
    case TItemState::Finished:
      L.StatusText = QCoreApplication::translate("Conversion", "转换完成").toStdString();
      L.GaugeVisible = false;
      L.PictureEnabled = true;
      L.Converting = false;
      break;
    case TItemState::Converting:
      L.StatusText = QCoreApplication::translate("Conversion", "转换中...").toStdString();
      L.GaugeVisible = true;
      L.GaugeValue = Percent;
      L.PictureEnabled = false;
      L.Converting = true;
      break;
    // Only the text changes, so a paused item keeps its gauge value and its Converting flag.
    case TItemState::Paused:
      L.StatusText = QCoreApplication::translate("Conversion", "暂停中").toStdString();
      break;
    case TItemState::Resumed:
      L.StatusText = QCoreApplication::translate("Conversion", "转换中...").toStdString();
      break;
    case TItemState::Stopped:
      L.StatusText = QCoreApplication::translate("Conversion", "已终止").toStdString();
      L.GaugeValue = 0;
      L.GaugeVisible = false;
      L.PictureEnabled = true;
      L.Converting = false;
      L.Stopping = false;
      break;
    case TItemState::Stopping:
      L.StatusText = QCoreApplication::translate("Conversion", "正在终止...").toStdString();
      L.GaugeValue = 0;
      L.GaugeVisible = false;
      break;
    case TItemState::Waiting:
      L.StatusText = QCoreApplication::translate("Conversion", "等待中").toStdString();
      L.GaugeValue = 0;
      L.GaugeVisible = false;
      L.PictureEnabled = false;
      // A waiting item already counts as converting, although its task has not started.
      L.Converting = true;
      break;
    default:
      // The text stays empty and no field is set, so SetItemFlags changes nothing for such a
      // value.
      L.Known = false;
      break;
  }
  return L;
}

std::string StateText(TItemState State) { return ItemStateLook(State, 0).StatusText; }

void SetItemFlags(TMediaInfo& Item, TItemState State) {
  const TItemStateLook L = ItemStateLook(State, 0);
  // Tests whether a value is present, not whether it is true: Finished carries false, and that
  // must be written too.
  if (L.Converting) Item.Converting = *L.Converting;
  if (L.Stopping) Item.Stopping = *L.Stopping;
}
