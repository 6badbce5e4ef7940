#pragma once
// The pictures of Resource/ below the program's folder: the main window's image lists, the
// category icons, the splash picture and the program's icon. A picture that cannot be read gives
// an empty icon or pixmap; the controls then show their texts alone.

#include <QIcon>
#include <QPixmap>
#include <QString>

#include "views/UnitResources.h"

// The 43-pixel image list of the actions and the toolbar (with its disabled-state pictures).
inline constexpr int MainImageCount = 11;
QIcon MainImage(int Index);
// The 16-pixel image list of the control panel.
QIcon SmallImage(int Index);
// The nine category icons of the floating convert window.
inline constexpr int CategoryImageCount = 9;
QPixmap CategoryImage(int Index);
QPixmap SplashPicture();
QIcon ProgramIcon();
