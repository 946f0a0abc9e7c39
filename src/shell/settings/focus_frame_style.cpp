/*
 * Wraps a new instance of the application's current style. It lets that style draw every control,
 * then draws a 1-pixel dotted rectangle in the button text colour inside a push button that has
 * focus.
 */
#include "focus_frame_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

CFocusFrameStyle::CFocusFrameStyle(QObject* parent)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    setParent(parent);
}

void CFocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // With a 1-pixel pen, drawRect covers one pixel past the width. On an 80x30 button the frame
    // runs from x 4 to 75 and y 4 to 25, 4 pixels in from each edge.
    painter->drawRect(option->rect.adjusted(4, 4, -5, -5));
    painter->restore();
}
