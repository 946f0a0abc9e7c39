#pragma once
// A framed box with a caption strip and a shaded body, drawn by its owner
// widget: the main view's "爱车靓照" and "功能管理区" boxes and the caption
// frames of the function pages. Not a widget: the owner passes it its
// paint and mouse events.

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

class CRibbonFrame {
public:
    explicit CRibbonFrame(QWidget* owner = nullptr);
    virtual ~CRibbonFrame() = default;
    CRibbonFrame(const CRibbonFrame&) = delete;
    CRibbonFrame& operator=(const CRibbonFrame&) = delete;

    void SetOwner(QWidget* owner) { m_owner = owner; }
    QWidget* Owner() const { return m_owner; }
    void SetRect(const QRect& rect) { m_rect = rect; }
    const QRect& Rect() const { return m_rect; }
    void SetCaption(const QString& caption);
    const QString& Caption() const { return m_caption; }
    const QFont& Font() const { return m_font; }
    bool IsHovered() const { return m_hovered; }

    virtual void Draw(QPainter& painter);
    // The box lights up while the mouse is inside it.
    virtual void OnMouseMove(const QPoint& point);
    virtual void OnLButtonUp(const QPoint& point);
    virtual void OnLButtonDown(const QPoint& point);

protected:
    // Caption strip, body gradients, bottom band and border.
    void DrawBox(QPainter& painter);
    // Asks the owner to repaint part of itself.
    void Invalidate(const QRect& rect) const;

private:
    QWidget* m_owner;
    QRect m_rect;
    QFont m_font;
    bool m_hovered = false;
    QString m_caption = QStringLiteral("Toolbox");
};
