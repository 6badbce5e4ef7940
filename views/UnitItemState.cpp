/*
 * Translates a state code into the changes a row needs; the optional fields a case leaves unset
 * tell the caller to keep what the row has.
 */
#include "views/UnitItemState.h"

TItemStateLook ItemStateLook(int Code, int Percent) {
  TItemStateLook L;
  L.Known = true;
  switch (Code) {
    case iscFinished:
      L.StatusText = "转换完成";
      L.GaugeVisible = false;
      L.PictureEnabled = true;
      L.Converting = false;
      break;
    case iscConverting:
      L.StatusText = "转换中...";
      L.GaugeVisible = true;
      L.GaugeValue = Percent;
      L.PictureEnabled = false;
      L.Converting = true;
      break;
    case iscPaused:
      // Pausing and resuming set only the text, so the gauge keeps its value and the converting
      // flag stays as it was.
      L.StatusText = "暂停中";
      break;
    case iscResumed:
      L.StatusText = "转换中...";
      break;
    case iscStopped:
      L.StatusText = "已终止";
      L.GaugeValue = 0;
      L.GaugeVisible = false;
      L.PictureEnabled = true;
      L.Converting = false;
      L.Stopping = false;
      break;
    case iscStopping:
      L.StatusText = "正在终止...";
      L.GaugeValue = 0;
      L.GaugeVisible = false;
      break;
    default:
      L.Known = false;
      break;
  }
  return L;
}
