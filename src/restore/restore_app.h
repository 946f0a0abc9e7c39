#pragma once
// The application object of torvo-restore: a program without a main window
// that restores the backup point named on its command line, reports the
// outcome in a message box and starts the main program again. A point made
// under a login password is restored after its password or recovery code
// was typed.

#include "platform/qt_translations.h"

#include <QApplication>
#include <optional>

class CRestoreApp : public QApplication {
public:
    CRestoreApp(int& argc, char** argv);

    // Does all the work; returns the process exit code.
    int Run();

private:
    // A message box with the tool's caption; without a screen (offscreen
    // platform) nobody could answer it, so the text goes to stdout instead.
    void Report(const QString& text, bool success);
    // The password or recovery code of a backup point, typed into a
    // password field (a line of standard input without a screen); nothing
    // when cancelled.
    std::optional<QString> Ask(const QString& question);

    // Qt's Chinese button texts for the report (installed after the base
    // class, once the application exists).
    CQtTranslations m_translations;
};
