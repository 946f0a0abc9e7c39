#include "bar_chart.h"

#include "chart_tip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <numbers>

namespace {

QFont ChartFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

QPainterPath Wedge(const QPoint& centre, int radius, double start, double sweep) {
    QPainterPath path;
    path.moveTo(centre);
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius),
               Degrees(start), Degrees(sweep));
    path.closeSubpath();
    return path;
}

} // namespace

CBarChart::CBarChart() : m_titleFont(ChartFont(16, true)), m_boldFont(ChartFont(12, true)) {
    SetBkColor(QColor(240, 240, 240));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CBarChart::Create(QWidget* parent, const QRect& rect, const QString& title) {
    if (m_created)
        return false;
    m_title = title;
    setParent(parent);
    setGeometry(rect);
    m_created = true;
    m_tip = new CChartTip(this);
    show();
    return true;
}

void CBarChart::SetBkColor(const QColor& color) {
    m_bkColor = color;
    m_frameColor = ShadeColor(color, 100);
    m_gridColor = ShadeColor(color, 50);
    update();
}

void CBarChart::AddBar(const QString& label, const QColor& color, bool redraw, double value) {
    m_calc.AddBar(label, color, value);
    if (redraw) {
        RebuildPicture();
        update();
    }
}

void CBarChart::RemoveAll() {
    m_calc.RemoveAll();
    RebuildPicture();
}

void CBarChart::FitBarWidth() {
    m_calc.FitBarWidth(m_drawingRect.width());
}

void CBarChart::RebuildPicture() {
    if (!m_created)
        return;
    m_drawingRect = rect();
    m_picture = QImage(size(), QImage::Format_RGB32);
    FitBarWidth();
    Redraw();
}

bool CBarChart::Redraw() {
    if (!m_created || m_picture.isNull())
        return false;
    ++m_redrawCount;
    QPainter p(&m_picture);
    p.fillRect(m_drawingRect, m_bkColor);
    if (m_showGrid) {
        p.setPen(m_gridColor);
        for (const QLine& line : ChartGridLines(m_drawingRect, m_calc.ShowLabels))
            p.drawLine(line);
    }
    m_calc.EdgeColor = m_bkColor;
    m_calc.PrepareDrawing(m_drawingRect);
    if (m_calc.PieMode)
        DrawPie(p);
    else
        DrawBars(p);
    DrawTitleBand(p);
    p.setPen(m_frameColor);
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_drawingRect.adjusted(0, 0, -1, -1));
    update();
    return true;
}

void CBarChart::DrawBars(QPainter& p) {
    if (m_calc.ShowLabels) {
        const int bottom = m_drawingRect.top() + m_drawingRect.height();
        p.fillRect(QRect(m_drawingRect.left(), bottom - 51, m_drawingRect.width(), 51),
                   m_calc.EdgeColor);
    }
    const int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    p.setFont(m_boldFont);
    for (const BarShape& bar : m_calc.LayoutBars(m_drawingRect)) {
        // With more bars than the width holds, a bar is no wider than nothing.
        if (!bar.Body.isEmpty())
            p.fillRect(bar.Body, bar.BodyColor);
        for (const BarColumn& column : bar.Columns)
            p.fillRect(QRect(column.X, column.Top, 1, column.Height), column.Color);
        for (const ChartPixel& pixel : bar.Corners)
            p.fillRect(QRect(pixel.Point, QSize(1, 1)), pixel.Color);
        p.setPen(Qt::black);
        if (!bar.ValueRect.isNull())
            p.drawText(bar.ValueRect, textFlags, bar.ValueText);
        if (!bar.LabelRect.isNull())
            p.drawText(bar.LabelRect, textFlags, bar.LabelText);
    }
}

void CBarChart::DrawPie(QPainter& p) {
    p.setFont(m_boldFont);
    // Two lines of a CJK font need a little more than the 30 pixels.
    const int textFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;
    const PieLayout pie = m_calc.LayoutPie(m_drawingRect, [&p, textFlags](const QString& text) {
        return p.boundingRect(QRect(0, 0, 60, 30), textFlags, text).size();
    });
    // A window too small for any circle shows no pie.
    if (pie.Radius <= 0)
        return;
    const QRect circle(pie.Centre.x() - pie.Radius, pie.Centre.y() - pie.Radius, 2 * pie.Radius - 1,
                       2 * pie.Radius - 1);
    const QPen black(Qt::black, 1);
    const bool flat = !m_calc.GradientFill;
    auto drawOutline = [&](const QBrush& brush) {
        p.setPen(black);
        p.setBrush(brush);
        p.drawEllipse(circle);
        p.drawLine(pie.Centre, pie.ZeroPoint);
    };
    if (flat)
        drawOutline(Qt::white);

    for (const PieSlice& slice : pie.Slices) {
        if (flat) {
            // Each slice filled up to its black borders, as a flood fill would.
            p.fillPath(Wedge(pie.Centre, pie.Radius, slice.Start, slice.Sweep), slice.Color);
            p.setPen(black);
            p.drawLine(pie.Centre, slice.EndPoint);
            continue;
        }
        for (const PieWedge& wedge : CChartGCalc::ShadedWedges(slice))
            p.fillPath(Wedge(pie.Centre, pie.Radius, wedge.Start, wedge.Sweep), wedge.Color);
    }
    if (flat)
        drawOutline(Qt::NoBrush);

    if (!m_calc.ShowValues)
        return;
    p.setFont(m_boldFont);
    for (const PieSlice& slice : pie.Slices) {
        p.setPen(black);
        p.drawLine(slice.LeaderStart, slice.LeaderElbow);
        p.drawLine(slice.LeaderElbow, slice.LeaderEnd);
        p.fillRect(slice.LabelRect, m_bkColor);
        p.drawText(slice.LabelRect, textFlags, slice.LabelText);
    }
}

void CBarChart::DrawTitleBand(QPainter& p) {
    const QRect band(m_drawingRect.left(), m_drawingRect.top() + m_drawingRect.height() - 30,
                     m_drawingRect.width(), 30);
    p.fillRect(band, m_bkColor);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    p.setFont(m_titleFont);
    p.setPen(QColor(200, 200, 200));
    p.drawText(band.translated(2, 2), flags, m_title);
    p.setPen(Qt::black);
    p.drawText(band, flags, m_title);
}

void CBarChart::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        RebuildPicture();
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void CBarChart::resizeEvent(QResizeEvent*) {
    RebuildPicture();
}

void CBarChart::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (!m_drawingRect.contains(pos)) {
        if (m_tip)
            m_tip->HideTip();
        return;
    }
    m_tipText = m_calc.TipText(m_calc.HitTest(pos));
    if (!m_tip)
        return;
    if (m_tipText.isEmpty())
        m_tip->HideTip();
    else if (m_showTips)
        m_tip->ShowTip(m_tipText, event->globalPosition().toPoint());
}

void CBarChart::leaveEvent(QEvent*) {
    // Moving onto the tip itself is not leaving: the tip steps aside.
    if (m_tip && !m_tip->geometry().contains(QCursor::pos()))
        m_tip->HideTip();
}
