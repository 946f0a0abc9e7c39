#pragma once
// Opens an address or a file in the desktop's default program by running
// an opener (xdg-open) and reading how it ended: an opener that starts may
// still find no program for the address, which only its exit status tells.

#include <QString>
#include <QUrl>
#include <functional>

// The desktop's opener.
inline const QString kDesktopOpener = QStringLiteral("xdg-open");

// Runs program with the address. False when the program could not be
// started; otherwise failed is called later, on this thread, if the program
// ends unsuccessfully. The program is left running when this one ends first.
bool OpenWithProgram(const QString& program, const QUrl& url, std::function<void()> failed);
