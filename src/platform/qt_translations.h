#pragma once
// Qt's own Chinese texts for its standard dialogs and buttons (message box
// buttons, the file dialog) and the Chinese locale for its widgets
// (calendar, dates, numbers), so a Chinese program does not show English
// ones on a desktop of another language. Installed for as long as the
// object lives; both executables hold one.

#include <QLocale>
#include <QString>
#include <QTranslator>

class CQtTranslations {
public:
    // Loads Qt's base catalogue from Qt's translations folder and installs it.
    CQtTranslations();
    ~CQtTranslations();
    CQtTranslations(const CQtTranslations&) = delete;
    CQtTranslations& operator=(const CQtTranslations&) = delete;

    // False when the catalogue is missing (Qt's English texts show then).
    bool IsInstalled() const { return m_installed; }

private:
    QLocale m_previousLocale;
    QTranslator m_translator;
    bool m_installed = false;
};
