#pragma once
// A user's text placed where Qt reads markup: a label's "&" shortcut mark or
// a tooltip's rich text. Escaped here, it shows exactly as typed.

#include <QString>

// A user's text (a car name, a remembered input, a file name, a server's
// text) for a place that would read "&" as a shortcut mark: every "&" doubled.
QString EscapeMnemonics(const QString& text);

// A user's text for a tooltip, which Qt may read as rich text: escaped and
// marked as rich text, so it shows literally (and wraps when long).
QString PlainToolTip(const QString& text);
