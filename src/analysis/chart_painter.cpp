/*
 * Paints one chart from CChartGCalc's layouts onto any QPainter. PaintChart fixes the order: the
 * background and grid come first. EdgeColor and PrepareDrawing are set next, ahead of the bar or
 * pie layout that depends on them. The title band and frame go last, so they lie over anything
 * that runs into the bottom band or edge. The drawing helpers only fill the rectangles, paths and
 * text the calculator produced, and the layout they trigger also refreshes the calculator's
 * hit-test state.
 */
#include "chart_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <numbers>

QFont ChartFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

namespace {

double Degrees(double radians) {
    // QPainterPath measures arcs in degrees, counter-clockwise from 3 o'clock, the same direction
    // as the calculator's radians.
    return radians * 180 / std::numbers::pi;
}

QPainterPath Wedge(const QPoint& centre, int radius, double start, double sweep) {
    // A pie-slice path: from the centre, a line to the arc's start, then the arc, then back to the
    // centre.
    QPainterPath path;
    path.moveTo(centre);
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius),
               Degrees(start), Degrees(sweep));
    path.closeSubpath();
    return path;
}

void DrawBars(QPainter& p, CChartGCalc& calc, const QRect& drawingRect, const QColor& edge) {
    if (calc.ShowLabels) {
        const int bottom = drawingRect.top() + drawingRect.height();
        // Blanks the bottom 51 pixels in the background colour so grid lines do not run under the
        // bar labels and title.
        p.fillRect(QRect(drawingRect.left(), bottom - 51, drawingRect.width(), 51), edge);
    }
    const int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    p.setFont(ChartFont(12, true));
    for (const BarShape& bar : calc.LayoutBars(drawingRect)) {
        // With more bars than the width holds, a bar is no wider than nothing.
        if (!bar.Body.isEmpty())
            p.fillRect(bar.Body, bar.BodyColor);
        for (const BarColumn& column : bar.Columns)
            p.fillRect(QRect(column.X, column.Top, 1, column.Height), column.Color);
        for (const ChartPixel& pixel : bar.Corners)
            p.fillRect(QRect(pixel.Point, QSize(1, 1)), pixel.Color);
        p.setPen(Qt::black);
        // A null rectangle marks text the layout left out because ShowValues or ShowLabels is off.
        if (!bar.ValueRect.isNull())
            p.drawText(bar.ValueRect, textFlags, bar.ValueText);
        if (!bar.LabelRect.isNull())
            p.drawText(bar.LabelRect, textFlags, bar.LabelText);
    }
}

void DrawPie(QPainter& p, CChartGCalc& calc, const QRect& drawingRect, const QColor& background) {
    p.setFont(ChartFont(12, true));
    // Two lines of a CJK font need a little more than the 30 pixels.
    constexpr int textFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;
    // Measured with the same flags used for drawing, so the box LayoutPie fits inside the frame
    // matches the drawn text.
    const PieLayout pie = calc.LayoutPie(drawingRect, [&p](const QString& text) {
        return p.boundingRect(QRect(0, 0, 60, 30), textFlags, text).size();
    });
    // A window too small for any circle shows no pie.
    if (pie.Radius <= 0)
        return;
    const QRect circle(pie.Centre.x() - pie.Radius, pie.Centre.y() - pie.Radius, 2 * pie.Radius - 1,
                       2 * pie.Radius - 1);
    const QPen black(Qt::black, 1);
    const bool flat = !calc.GradientFill;
    auto drawOutline = [&](const QBrush& brush) {
        p.setPen(black);
        p.setBrush(brush);
        p.drawEllipse(circle);
        p.drawLine(pie.Centre, pie.ZeroPoint);
    };
    // The flat look paints a white disc with its outline and zero line before the slices. It then
    // redraws the outline without a brush after them, since the slice fills cover the border
    // pixels.
    if (flat)
        drawOutline(Qt::white);

    for (const PieSlice& slice : pie.Slices) {
        if (flat) {
            // Each slice filled up to its black borders, as a flood fill would.
            p.fillPath(Wedge(pie.Centre, pie.Radius, slice.Start, slice.Sweep), slice.Color);
            p.setPen(black);
            // The black line at the slice's end separates it from the next slice.
            p.drawLine(pie.Centre, slice.EndPoint);
            continue;
        }
        // The shaded look has no outlines; many thin wedges per slice make the gradient.
        for (const PieWedge& wedge : CChartGCalc::ShadedWedges(slice))
            p.fillPath(Wedge(pie.Centre, pie.Radius, wedge.Start, wedge.Sweep), wedge.Color);
    }
    if (flat)
        drawOutline(Qt::NoBrush);

    // Without values, neither leader lines nor labels are drawn.
    if (!calc.ShowValues)
        return;
    p.setFont(ChartFont(12, true));
    for (const PieSlice& slice : pie.Slices) {
        p.setPen(black);
        p.drawLine(slice.LeaderStart, slice.LeaderElbow);
        p.drawLine(slice.LeaderElbow, slice.LeaderEnd);
        // Labels come after all wedges and fill their box with the background, so no slice shows
        // through the text.
        p.fillRect(slice.LabelRect, background);
        p.drawText(slice.LabelRect, textFlags, slice.LabelText);
    }
}

} // namespace

QColor ChartGridColor(const QColor& background) {
    // On a white background the grid is (205, 205, 205) and the frame (155, 155, 155).
    return ShadeColor(background, 50);
}

QColor ChartFrameColor(const QColor& background) {
    return ShadeColor(background, 100);
}

void PaintChart(QPainter& p, CChartGCalc& calc, const QRect& drawingRect, const ChartLook& look) {
    p.fillRect(drawingRect, look.Background);
    if (look.ShowGrid) {
        p.setPen(ChartGridColor(look.Background));
        for (const QLine& line : ChartGridLines(drawingRect, calc.ShowLabels))
            p.drawLine(line);
    }
    // Set before the layout so the bars' corner pixels blend into this background.
    calc.EdgeColor = look.Background;
    calc.PrepareDrawing(drawingRect);
    if (calc.PieMode)
        DrawPie(p, calc, drawingRect, look.Background);
    else
        DrawBars(p, calc, drawingRect, calc.EdgeColor);
    // Drawn after the series so anything reaching into the bottom 30 pixels is covered. The frame
    // then goes over everything, its rectangle shrunk by one because a 1-pixel drawRect outline
    // covers width + 1 pixels.
    PaintTitleBand(p, drawingRect, look.Background, look.Title);
    p.setPen(ChartFrameColor(look.Background));
    p.setBrush(Qt::NoBrush);
    p.drawRect(drawingRect.adjusted(0, 0, -1, -1));
}

void PaintTitleBand(QPainter& p, const QRect& drawingRect, const QColor& background,
                    const QString& title) {
    const QRect band(drawingRect.left(), drawingRect.top() + drawingRect.height() - 30,
                     drawingRect.width(), 30);
    p.fillRect(band, background);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    p.setFont(ChartFont(16, true));
    p.setPen(QColor(200, 200, 200));
    // A light-grey copy offset by 2 pixels behind the black text gives it a shadow.
    p.drawText(band.translated(2, 2), flags, title);
    p.setPen(Qt::black);
    p.drawText(band, flags, title);
}
