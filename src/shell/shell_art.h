#pragma once
// The shell's own pictures, drawn at run time for the screen's pixel
// density: the login button's key, the tip window's background and its
// "我知道啦!" button.

#include <QPixmap>
#include <functional>

class QPainter;

class CShellArt {
public:
    // A transparent pixmap of the given logical size for the pixel density,
    // painted by draw with antialiasing on.
    static QPixmap Render(const QSize& size, qreal dpr, const std::function<void(QPainter&)>& draw);

    // 16 x 16 key of the login button, normal or under the mouse.
    static QPixmap LoginKey(bool hover, qreal dpr);
    // The tip window's background at the given size.
    static QPixmap TipBackground(const QSize& size, qreal dpr);
    // 73 x 21 "我知道啦!" button, normal or under the mouse.
    static QPixmap TipButton(bool hover, qreal dpr);
};
