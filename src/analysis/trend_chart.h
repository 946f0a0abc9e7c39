#pragma once
// The trend chart window: series of figures against their dates, each with
// its moving average and overall average, in the look of the cost charts
// (background, grid, shading, title band) and with the same hover tip,
// which names the point under the pointer. Drawn into an off-screen picture
// when the data, the size or an option changes; a paint only copies it.

#include "trend_chart_layout.h"

#include <QImage>
#include <QWidget>

class CChartTip;

class CTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit CTrendChart(QWidget* parent = nullptr);

    // The series over the dates first to last (from the points when invalid).
    void SetSeries(std::vector<TrendSeries> series, const QDate& first, const QDate& last);
    void SetTitle(const QString& title) { m_look.Title = title; }
    void SetBkColor(const QColor& color) { m_look.Background = color; }
    void SetShowGrid(bool on) { m_look.ShowGrid = on; }
    void SetGradientFill(bool on) { m_look.GradientFill = on; }
    // Read at the next hover.
    void SetShowTips(bool on) { m_showTips = on; }
    bool ShowTips() const { return m_showTips; }
    void Redraw();

    const std::vector<TrendSeries>& Series() const { return m_series; }
    const TrendChartLayout& Layout() const { return m_layout; }
    const QImage& Picture() const { return m_picture; }
    const QString& CurrentTipText() const { return m_tipText; }
    CChartTip* Tip() const { return m_tip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::vector<TrendSeries> m_series;
    QDate m_first;
    QDate m_last;
    TrendLook m_look;
    bool m_showTips = true;
    TrendChartLayout m_layout;
    QImage m_picture;
    QString m_tipText;
    CChartTip* m_tip;
};
