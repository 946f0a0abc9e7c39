#pragma once
// How the desktop knows both programs: the organisation and application
// names (the profile's place, and the X11 window class that the desktop
// entry's StartupWMClass names), the desktop entry's name (the Wayland app id,
// so docks group the windows under the menu entry) and the icon.

#include <QIcon>
#include <QString>

inline const QString kOrganizationName = QStringLiteral("TorvoCars");
inline const QString kApplicationName = QStringLiteral("Torvo");

// The program's art at each size a window, dialog or tray icon draws
// (16 to 64 px).
QIcon ProgramIcon();

// Sets the names, the desktop entry's name and the windows' default icon on
// the running application object.
void ApplyProgramIdentity();
