#pragma once
// A framed box with a caption strip and a shaded body: the main view's
// "爱车靓照" and "功能管理区" boxes and the caption frames of the function
// pages. A widget that paints itself and lights up while the mouse is over
// the box; what it frames goes inside it as child widgets. The box fills
// the widget unless SetRect gives it a part of it, for a box that draws
// beyond its own edges (the toolbox's selection tab).

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

class CRibbonFrame : public QWidget {
    Q_OBJECT
public:
    explicit CRibbonFrame(QWidget* parent = nullptr);

    // The box, in the widget's own coordinates.
    void SetRect(const QRect& rect);
    QRect Rect() const { return m_rect.isNull() ? rect() : m_rect; }
    void SetCaption(const QString& caption);
    const QString& Caption() const { return m_caption; }
    const QFont& Font() const { return m_font; }
    bool IsHovered() const { return m_hovered; }

protected:
    virtual void Draw(QPainter& painter);
    // The mouse moved to point; (-1, -1) once it has left the widget.
    virtual void OnMouseMove(const QPoint& point);
    virtual void OnLButtonUp(const QPoint&) {}
    virtual void OnLButtonDown(const QPoint&) {}

    // Caption strip, body gradients, bottom band and border.
    void DrawBox(QPainter& painter);
    // Repaints a part of the widget.
    void Invalidate(const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect m_rect;
    QFont m_font;
    bool m_hovered = false;
    QString m_caption = QStringLiteral("Toolbox");
};
