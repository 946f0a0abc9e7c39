#pragma once
// The desktop's style with a visible focus frame on push buttons: a dotted
// rectangle inside the button that has the keyboard focus. Some styles mark
// the focused button only as they mark the default one, so Tab through the
// settings sheet's buttons showed no change.

#include <QProxyStyle>

class CFocusFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Wraps a fresh copy of the application's style; parent owns it.
    explicit CFocusFrameStyle(QObject* parent);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
