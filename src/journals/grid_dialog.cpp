/*
 * Draws a caption frame across the top of the page and keeps a grid below it, 4 pixels in from the
 * sides and bottom and 25 from the top. Once ListenForRecordKeys is called, an application-wide
 * event filter turns Delete and F5, pressed in the page or any widget inside it, into OnDeleteKey
 * and OnRefreshKey.
 */
#include "grid_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CGridDialog::CGridDialog(IMainFrame& frame, const QString& title, QWidget* parent)
    : CFunctionPage(frame, title, parent), m_captionFrame(this), m_grid(new CGridCtrl(this)) {
    m_captionFrame.SetCaption(QString());
    setMouseTracking(true);
}

CGridDialog::~CGridDialog() {
    if (m_recordKeys)
        qApp->removeEventFilter(this);
}

void CGridDialog::ListenForRecordKeys() {
    // The flag prevents installing the filter twice, and the destructor removes it only if it was
    // installed.
    if (!m_recordKeys)
        qApp->installEventFilter(this);
    m_recordKeys = true;
}

bool CGridDialog::eventFilter(QObject* watched, QEvent* event) {
    if (m_recordKeys && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == this || isAncestorOf(widget)) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Delete:
                OnDeleteKey();
                return true;
            case Qt::Key_F5:
                OnRefreshKey();
                return true;
            default:
                break;
            }
        }
    }
    return CFunctionPage::eventFilter(watched, event);
}

void CGridDialog::SetCaptionText(const QString& caption) {
    m_captionFrame.SetCaption(caption);
}

void CGridDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_captionFrame.Draw(painter);
}

void CGridDialog::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    m_captionFrame.SetRect(rect());
    // Example: a 400 by 300 page places the grid at (4, 25) with size 392 by 271. The max keeps
    // very small pages at zero size instead of a negative one.
    m_grid->setGeometry(4, 25, std::max(width() - 8, 0), std::max(height() - 29, 0));
    OnGridPlaced();
}

void CGridDialog::mouseMoveEvent(QMouseEvent* event) {
    m_captionFrame.OnMouseMove(event->position().toPoint());
    CFunctionPage::mouseMoveEvent(event);
}

void CGridDialog::leaveEvent(QEvent* event) {
    // Reports a point outside the page, so the caption frame treats the mouse as gone.
    m_captionFrame.OnMouseMove(QPoint(-1, -1));
    CFunctionPage::leaveEvent(event);
}
