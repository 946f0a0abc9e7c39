#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

CQtTranslations::CQtTranslations() {
    // The program speaks Chinese whatever the desktop's language is.
    m_installed = m_translator.load(QStringLiteral("qtbase_zh_CN"),
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                  QCoreApplication::installTranslator(&m_translator);
}

CQtTranslations::~CQtTranslations() {
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}
