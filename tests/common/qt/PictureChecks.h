#pragma once
// What a test can tell from a decoded picture without a reference frame.

#include <QImage>

// How often the colour changes along the middle row, every fourth pixel: testsrc gives several,
// a blank or black picture (nothing decoded, or memory that was freed) none.
int ColourChangesAcross(const QImage& Picture);
