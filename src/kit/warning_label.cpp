#include "warning_label.h"

#include "ui_colours.h"

#include <QEvent>

CWarningLabel::CWarningLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    Colour();
}

void CWarningLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        Colour();
}

void CWarningLabel::Colour() {
    // A little above body-text contrast: a group box shades what is behind
    // the text slightly off the palette's window colour.
    constexpr double kContrast = kBodyTextContrast + 0.3;
    const QColor wanted =
        LegibleOn(SchemeColour(kRed), palette().color(backgroundRole()), kContrast);
    // Setting the same colour again would announce another palette change.
    if (palette().color(foregroundRole()) == wanted)
        return;
    QPalette own = palette();
    own.setColor(foregroundRole(), wanted);
    setPalette(own);
}
