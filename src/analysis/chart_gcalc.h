#pragma once
// The chart's series and all of its arithmetic: bar and pie geometry, the
// shaded colours, the grid lines, hit testing and the hover text. The chart
// widget only paints what this class computes, so the numbers are tested
// without painting.

#include <QColor>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <vector>

struct ChartBar {
    QString Label;
    double Value = 0;
    QColor Color;
};

// Shade n of c: per channel the distance |channel − n|.
QColor ShadeColor(const QColor& c, int n);
// blend(a → b, p): per channel (a × 100 + (b − a) × p) / 100, p in 0..100.
QColor BlendColor(const QColor& a, const QColor& b, int p);

// One 1-pixel column of a shaded bar.
struct BarColumn {
    int X = 0;
    int Top = 0;
    int Height = 0;
    QColor Color;
};

struct ChartPixel {
    QPoint Point;
    QColor Color;
};

// Everything drawn for one bar.
struct BarShape {
    QRect Body; // filled with shade 100 of the bar colour
    QColor BodyColor;
    std::vector<BarColumn> Columns;  // shading, empty in the flat look
    std::vector<ChartPixel> Corners; // softened top corners, shaded look only
    QRect ValueRect;
    QString ValueText;
    QRect LabelRect;
    QString LabelText;
};

// One shaded wedge of a pie slice (angles in radians, counter-clockwise from
// 3 o'clock).
struct PieWedge {
    double Start = 0;
    double Sweep = 0;
    QColor Color;
};

// One drawn pie slice with its leader line and label.
struct PieSlice {
    int Index = 0;
    double Start = 0;
    double Sweep = 0;
    QColor Color;
    QPoint EndPoint;    // on the circle at the slice's end angle
    QPoint LeaderStart; // on the circle at the middle angle
    QPoint LeaderElbow; // at 1.2 r on the middle angle
    QPoint LeaderEnd;   // 40 pixels to the side of the elbow
    QRect LabelRect;    // 60 × 30 centred on LeaderEnd, or the measured text kept inside
    QString LabelText;
};

struct PieLayout {
    QPoint Centre;
    int Radius = 0;
    QPoint ZeroPoint; // on the circle at angle 0
    std::vector<PieSlice> Slices;
};

class CChartGCalc {
public:
    static constexpr int kMaxBars = 100;
    static constexpr double kWedgeStep = 0.0174444;

    void AddBar(const QString& label, const QColor& color, double value);
    void RemoveAll();
    // Fits BarWidth and BarGap to the drawing width when AutoFit is set.
    void FitBarWidth(int drawingWidth);

    const std::vector<ChartBar>& Bars() const { return m_bars; }
    double MaxValue() const { return m_maxValue; }
    double Total() const { return m_total; }
    int BarAreaWidth() const { return m_barAreaWidth; }
    int DrawingHeight() const { return m_drawingHeight; }

    // Refreshes the drawing height and bar area width before a drawing.
    void PrepareDrawing(const QRect& drawingRect);
    // Bar shapes of the first hundred bars; sets the hit rectangles.
    std::vector<BarShape> LayoutBars(const QRect& drawingRect);
    // The size a label's text takes when drawn.
    using MeasureText = std::function<QSize(const QString& text)>;
    // Centre, radius and the drawn slices; sets the pie's hit geometry. With
    // measure, each label's rectangle is its text's, moved where needed to
    // stay inside the drawing rectangle and above the title band.
    PieLayout LayoutPie(const QRect& drawingRect, const MeasureText& measure = {});
    // Shaded wedges covering one slice.
    static std::vector<PieWedge> ShadedWedges(const PieSlice& slice);

    // False when the series' total or largest value is not a finite number;
    // such a series is drawn as nothing.
    bool HasDrawableValues() const;

    // Index of the bar or slice under the point, −1 for none.
    int HitTest(const QPoint& point) const;
    // "label\nvalue\nshare%\n" of a bar, empty for −1.
    QString TipText(int index) const;

    // Dropped by RemoveAll and the next bar drawing.
    const std::array<QRect, kMaxBars>& HitRects() const { return m_hitRects; }

    int ShowLabels = 1;
    int ShowValues = 1;
    int PieMode = 1;
    int GradientFill = 1;
    int ValueMode = 1; // 0: value labels show the share, 1: the value
    int BarWidth = 24;
    int BarGap = 4;
    int AutoFit = 1;
    QColor EdgeColor = QColor(255, 255, 255);

private:
    double TotalOrOne() const { return m_total == 0 ? 1.0 : m_total; }
    BarShape LayoutBar(int index, double availableHeight, int left0);

    std::vector<ChartBar> m_bars;
    double m_maxValue = 0;
    double m_total = 0;
    int m_barAreaWidth = 0;
    int m_drawingHeight = 0;
    QPoint m_pieCentre;
    double m_pieRadius = 0;
    // The drawn slices' angular ranges, in drawing order.
    struct SliceRange {
        int Index = 0;
        double Start = 0;
        double Sweep = 0;
    };
    std::vector<SliceRange> m_pieRanges;
    std::array<QRect, kMaxBars> m_hitRects{};
};

// Height of the title band along the chart's bottom edge.
inline constexpr int kChartTitleBand = 30;

// A label's text rectangle: text size, centred horizontally on the anchor's
// centre, top at the anchor's top, then moved into area (to its left and top
// edges when the text is larger than the area).
QRect FitLabelInside(const QRect& anchor, const QSize& text, const QRect& area);

// Grid lines 10 pixels apart over the drawing rectangle less the label and
// title bands at the bottom.
std::vector<QLine> ChartGridLines(const QRect& drawingRect, int showLabels);

// Where the 120 × 100 tip goes for a pointer at global position pointer on a
// screen with the given geometry.
QRect PlaceChartTip(const QPoint& pointer, const QRect& screen);
