#pragma once
// An image button that changes its picture and text colour while the mouse
// is over it and shows the hand cursor: the login button, the tip window's
// "我知道啦!" and the like. Images may carry a device pixel ratio.

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

class CHoverButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CHoverButton(QWidget* parent = nullptr);

    // normal and under the mouse; an image-only button sizes itself to them.
    void SetImages(const QPixmap& normal, const QPixmap& hover);
    void SetTextColors(const QColor& normal, const QColor& hover);
    bool IsHovered() const { return m_hovered; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_hover;
    QColor m_textNormal = Qt::black;
    QColor m_textHover = Qt::black;
    bool m_hovered = false;
};
