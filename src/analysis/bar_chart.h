#pragma once
// The program's own chart window: one series of labelled, coloured values as
// bars or as a pie, with an optional grid, value labels, a shaded look, a
// title band and a hover tip. Everything is drawn into an off-screen picture
// that is rebuilt only when the data, the size or the options change; a paint
// only copies it.

#include "chart_gcalc.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class CChartTip;

class CBarChart : public QWidget {
    Q_OBJECT
public:
    CBarChart();

    // Makes the chart a visible child of parent at rect with its tip; false
    // when it was created already.
    bool Create(QWidget* parent, const QRect& rect, const QString& title);

    void SetTitle(const QString& title) { m_title = title; }
    const QString& Title() const { return m_title; }
    // Also derives the frame (shade 100) and grid (shade 50) colours.
    void SetBkColor(const QColor& color);
    QColor BkColor() const { return m_bkColor; }
    QColor FrameColor() const { return m_frameColor; }
    QColor GridColor() const { return m_gridColor; }

    // redraw: rebuild the picture and repaint at once.
    void AddBar(const QString& label, const QColor& color, bool redraw, double value);
    void RemoveAll();
    void FitBarWidth();
    // Draws the series into the off-screen picture; false when there is no
    // window or picture yet.
    bool Redraw();

    // Read at the next drawing (tips: at the next hover).
    void SetShowGrid(bool on) { m_showGrid = on; }
    void SetShowTips(bool on) { m_showTips = on; }
    void SetPieMode(bool on) { m_calc.PieMode = on; }
    void SetGradientFill(bool on) { m_calc.GradientFill = on; }
    bool ShowGrid() const { return m_showGrid; }
    bool ShowTips() const { return m_showTips; }
    bool PieMode() const { return m_calc.PieMode; }
    bool GradientFill() const { return m_calc.GradientFill; }

    const CChartGCalc& Calc() const { return m_calc; }
    const QImage& Picture() const { return m_picture; }
    // Counts the drawings of the series, so callers can tell a repaint from a
    // redraw.
    int RedrawCount() const { return m_redrawCount; }
    const QString& CurrentTipText() const { return m_tipText; }
    CChartTip* Tip() const { return m_tip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void RebuildPicture();

    CChartGCalc m_calc;
    bool m_created = false;
    QColor m_bkColor;
    QColor m_frameColor;
    QColor m_gridColor;
    bool m_showGrid = true;
    bool m_showTips = true;
    QString m_title;
    QString m_tipText;
    CChartTip* m_tip = nullptr;
    QImage m_picture;
    QRect m_drawingRect;
    int m_redrawCount = 0;
};
