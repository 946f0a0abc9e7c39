#include "ui_colours.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QtMath>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// Light colour → dark partner. Backgrounds turn into dark tones of the
// same hue; texts into light ones.
const std::array<std::pair<QRgb, QRgb>, 21> kPartners{{
    {qRgb(255, 255, 224), qRgb(54, 50, 36)},    // cream cell → dark warm tone
    {qRgb(0, 0, 0), qRgb(236, 232, 220)},       // black text → warm white
    {qRgb(0, 0, 255), qRgb(140, 180, 255)},     // blue header text → light blue
    {qRgb(214, 228, 238), qRgb(38, 48, 58)},    // view, strip, band, tab
    {qRgb(234, 248, 255), qRgb(52, 66, 78)},    // strip under the mouse
    {qRgb(199, 216, 235), qRgb(33, 44, 58)},    // upper gradient top
    {qRgb(226, 234, 243), qRgb(46, 56, 68)},    // upper bottom, lower top
    {qRgb(209, 226, 245), qRgb(40, 52, 66)},    // upper top under the mouse
    {qRgb(236, 244, 253), qRgb(54, 64, 76)},    // upper bottom / lower top, mouse
    {qRgb(224, 238, 248), qRgb(46, 58, 70)},    // lower bottom / band, mouse
    {qRgb(190, 210, 230), qRgb(78, 100, 124)},  // tab and page-area border
    {qRgb(201, 216, 235), qRgb(36, 48, 64)},    // the summary's reading label
    {qRgb(132, 132, 132), qRgb(176, 176, 176)}, // grey caption text
    {qRgb(255, 0, 0), qRgb(255, 120, 110)},     // red text
    {qRgb(210, 0, 0), qRgb(255, 130, 120)},     // the summary's due reminders
    {qRgb(255, 255, 255), qRgb(30, 30, 30)},    // white behind a car's name
    {qRgb(0, 128, 0), qRgb(120, 210, 120)},     // green text
    {qRgb(128, 0, 0), qRgb(230, 130, 130)},     // dark red text
    {qRgb(0, 0, 128), qRgb(150, 170, 240)},     // navy text
    {qRgb(255, 255, 220), qRgb(56, 52, 34)},    // pale yellow behind tips
    {qRgb(240, 240, 240), qRgb(44, 44, 44)},    // pale grey panel
}};

double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Channel(rgb.red()) + 0.7152 * Channel(rgb.green()) +
           0.0722 * Channel(rgb.blue());
}

} // namespace

bool IsDarkPalette(const QPalette& palette) {
    return Luminance(palette.color(QPalette::Window)) <
           Luminance(palette.color(QPalette::WindowText));
}

bool DarkSchemeActive() {
    return IsDarkPalette(QGuiApplication::palette());
}

bool SchemeSwitchedBy(const QEvent& event, bool darkShown) {
    return (event.type() == QEvent::PaletteChange ||
            event.type() == QEvent::ApplicationPaletteChange) &&
           DarkSchemeActive() != darkShown;
}

QColor SchemeColour(const QColor& light, bool dark) {
    if (!dark || !light.isValid())
        return light;
    const QRgb rgb = light.rgb();
    for (const auto& [from, to] : kPartners)
        if (from == rgb)
            return QColor(to);
    return light;
}

QColor SchemeColour(const QColor& light) {
    return SchemeColour(light, DarkSchemeActive());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextOn(const QColor& background) {
    const QColor light = SchemeColour(UiColour::CellText, true);
    return ContrastRatio(background, UiColour::CellText) >= ContrastRatio(background, light)
               ? UiColour::CellText
               : light;
}

QColor LegibleOn(const QColor& text, const QColor& background, double contrast) {
    if (ContrastRatio(text, background) >= contrast)
        return text;
    const QColor target =
        ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background)
            ? QColor(Qt::black)
            : QColor(Qt::white);
    constexpr int kSteps = 20;
    for (int step = 1; step < kSteps; ++step) {
        const auto mix = [step](int from, int to) { return from + (to - from) * step / kSteps; };
        const QColor blended(mix(text.red(), target.red()), mix(text.green(), target.green()),
                             mix(text.blue(), target.blue()));
        if (ContrastRatio(blended, background) >= contrast)
            return blended;
    }
    return target;
}
