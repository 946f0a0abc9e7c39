#include "grid_dialog.h"

#include <QMouseEvent>
#include <QPainter>

CGridDialog::CGridDialog(IMainFrame& frame, const QString& title, QWidget* parent)
    : CFunctionPage(frame, title, parent), m_captionFrame(this), m_grid(new CGridCtrl(this)) {
    m_captionFrame.SetCaption(QString());
    setMouseTracking(true);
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
    m_grid->setGeometry(4, 25, std::max(width() - 8, 0), std::max(height() - 29, 0));
    OnGridPlaced();
}

void CGridDialog::mouseMoveEvent(QMouseEvent* event) {
    m_captionFrame.OnMouseMove(event->position().toPoint());
    CFunctionPage::mouseMoveEvent(event);
}

void CGridDialog::leaveEvent(QEvent* event) {
    m_captionFrame.OnMouseMove(QPoint(-1, -1));
    CFunctionPage::leaveEvent(event);
}
