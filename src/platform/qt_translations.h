#pragma once
// Qt's own Chinese texts for its standard dialogs and buttons (message box
// buttons, the file dialog), so a Chinese program does not show English
// ones. Installed for as long as the object lives; both executables hold one.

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
    QTranslator m_translator;
    bool m_installed = false;
};
