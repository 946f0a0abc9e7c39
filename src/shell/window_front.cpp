#include "window_front.h"

#include <QWidget>

void BringWindowToFront(QWidget& window) {
    // showNormal() would also drop a maximised state that lies under the
    // minimised one; clearing only the minimised flag keeps it.
    if (window.isMinimized())
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}
