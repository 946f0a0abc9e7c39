#include "ui_escapes.h"

QString EscapeMnemonics(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString PlainToolTip(const QString& text) {
    if (text.isEmpty())
        return QString();
    // pre-wrap keeps the user's blanks and line breaks as typed.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}
