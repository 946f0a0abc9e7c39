#pragma once
// Paints a chart's series as bars or a pie with its grid, title band and
// frame onto any painter: the chart window's off-screen picture, a printed
// or PDF page. The geometry comes from CChartGCalc.

#include "chart_gcalc.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

struct ChartLook {
    QColor Background;
    bool ShowGrid = true;
    QString Title;
};

// The charts' font: "宋体" at a pixel size.
QFont ChartFont(int pixelSize, bool bold);

// The grid colour and frame colour that go with a background.
QColor ChartGridColor(const QColor& background);
QColor ChartFrameColor(const QColor& background);

// The title centred in the band along the bottom edge of the drawing.
void PaintTitleBand(QPainter& p, const QRect& drawingRect, const QColor& background,
                    const QString& title);

void PaintChart(QPainter& p, CChartGCalc& calc, const QRect& drawingRect, const ChartLook& look);
