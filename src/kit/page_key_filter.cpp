#include "page_key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>

CPageKeyFilter::CPageKeyFilter() {
    QCoreApplication::instance()->installEventFilter(this);
}

CPageKeyFilter::~CPageKeyFilter() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool CPageKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!m_page || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != m_page && !m_page->isAncestorOf(widget))
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Delete:
        return m_page->OnDeleteKey();
    case Qt::Key_F5:
        return m_page->OnRefreshKey();
    default:
        return false;
    }
}
