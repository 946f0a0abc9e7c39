#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

CQtTranslations::CQtTranslations() : m_previousLocale(QLocale()) {
    // The program speaks Chinese whatever the desktop's language is: Qt's
    // widgets too show dates, month and day names and numbers the Chinese way.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    m_installed = m_translator.load(QStringLiteral("qtbase_zh_CN"),
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                  QCoreApplication::installTranslator(&m_translator);
}

CQtTranslations::~CQtTranslations() {
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
    QLocale::setDefault(m_previousLocale);
}
