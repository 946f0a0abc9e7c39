#pragma once
// The chart's hover tip: a small rounded pop-up near the pointer naming the
// bar or slice under it with its value and share. It hides after four
// seconds, when clicked, or when the chart tells it to.

#include <QFont>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

class CChartTip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 100;
    static constexpr int kHideDelayMs = 4000;

    explicit CChartTip(QWidget* parent);

    // Places the tip by the pointer (global position) and shows text, unless
    // it shows that text already or the pointer has not moved since.
    void ShowTip(const QString& text, const QPoint& pointer);
    void HideTip();

    const QString& Text() const { return m_text; }
    bool IsHideTimerRunning() const { return m_hideTimer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PlaceAt(const QPoint& pointer);

    QString m_text;
    std::optional<QPoint> m_lastPointer; // where the tip was last placed
    QTimer m_hideTimer;
    QFont m_firstLineFont;
    QFont m_lineFont;
};
