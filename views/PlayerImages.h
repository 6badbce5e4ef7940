#pragma once
// The player controls' pictures in Resource/ below the program's folder (the hub's AppPath):
// the 16-pixel control list (see PlayImage in UnitPlayRules.h) and the large start button. A
// missing picture gives an empty icon; the buttons then show their hints alone.

#include <QIcon>

QIcon PlayControlImage(int Index);
QIcon PlayStartImage();
