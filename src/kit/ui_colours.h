#pragma once
// The program's own colours (cream grid cells, blue headers, the blue-grey
// boxes and their gradients) in the light form they were made in and a
// dark partner for each, used when the desktop's palette is dark. Every
// fixed colour has its partner, background and text alike, so text stays
// readable whichever form shows. The form is chosen from the application's
// palette each time a colour is painted, so a scheme changed while the
// program runs takes effect at the next repaint.

#include <QColor>

class QEvent;
class QPalette;

// A palette whose window is darker than its text is a dark one.
bool IsDarkPalette(const QPalette& palette);
// The application's palette is dark.
bool DarkSchemeActive();
// A desktop scheme switched while the program runs reaches a widget as a
// change of its palette: true when event is one and the scheme is no longer
// the one its colours were chosen for (darkShown).
bool SchemeSwitchedBy(const QEvent& event, bool darkShown);

// The colour to paint for one of the program's light colours: the colour
// itself under a light palette, its dark partner under a dark one. A
// colour without a partner is returned as it is.
QColor SchemeColour(const QColor& light, bool dark);
QColor SchemeColour(const QColor& light);

// The program's text colours by what they are written on.
namespace UiColour {
inline const QColor CellBackground(255, 255, 224); // grid cells
inline const QColor CellText(0, 0, 0);             // text on the cells
inline const QColor HeaderText(0, 0, 255);         // blue header texts
inline const QColor ViewBackground(214, 228, 238); // the main view, boxes' strips
inline const QColor CaptionText(0, 0, 0);          // text on the boxes
inline const QColor DimText(132, 132, 132);        // the summary's grey caption
} // namespace UiColour

// The program's text colour that reads best on a background: black, or
// its light partner on a dark background.
QColor ReadableTextOn(const QColor& background);

// Body text must reach this contrast with its background.
inline constexpr double kBodyTextContrast = 4.5;

// The text colour moved towards black or white (whichever the background
// contrasts with more) just far enough to reach body-text contrast; a
// colour that reads already is returned as it is. Faint texts the pages
// chose (grey estimates, orange "due soon") keep their hue.
// contrast: the ratio to reach, body-text contrast unless given.
QColor LegibleOn(const QColor& text, const QColor& background, double contrast = kBodyTextContrast);

// The WCAG contrast ratio of two colours, 1 to 21; body text needs 4.5.
double ContrastRatio(const QColor& a, const QColor& b);
