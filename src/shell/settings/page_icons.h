#pragma once
// The program's own small pictures for the settings sheet: the icon of each
// page in the tree and the product picture of the about page, drawn with
// QPainter so no image files are needed.

#include "settings_sheet.h"

#include <QIcon>
#include <QPixmap>

// The 16 x 16 tree icon of a settings page.
QIcon SettingsPageIcon(SettingsPage page);

// The product picture: a car on a rounded tile, size x size pixels.
QPixmap ProductPicture(int size);
