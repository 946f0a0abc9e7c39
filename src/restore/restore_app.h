#pragma once
// The application object of torvo-restore: a program without a main window
// that restores the backup point named on its command line, reports the
// outcome in a message box and starts the main program again.

#include "platform/qt_translations.h"

#include <QApplication>

class CRestoreApp : public QApplication {
public:
    CRestoreApp(int& argc, char** argv);

    // Does all the work; returns the process exit code.
    int Run();

private:
    // A message box with the tool's caption; without a screen (offscreen
    // platform) nobody could answer it, so the text goes to stdout instead.
    void Report(const QString& text, bool success);

    // Qt's Chinese button texts for the report (installed after the base
    // class, once the application exists).
    CQtTranslations m_translations;
};
