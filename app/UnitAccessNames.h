#pragma once
// Names for screen readers (AT-SPI): every button, list and field that shows no text of its own
// gets its hint as accessible name, or else a short Chinese name for its control; buttons with
// a text keep it, since that is what a reader says anyway.

#include <QStringList>

class QWidget;

// Names the controls under Root (Root included) that have neither text nor accessible name.
void GiveAccessibleNames(QWidget* Root);
// The object names (or class names) of the controls under Root a reader could not tell apart.
QStringList UnnamedControls(QWidget* Root);
