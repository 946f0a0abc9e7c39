/*
 * Installs itself on the whole application and passes Delete and F5 presses to the current page's
 * handlers. Keys typed into the page or any widget inside it are passed on. The handler's result
 * decides whether the key is consumed.
 */
#include "page_key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>

CPageKeyFilter::CPageKeyFilter() {
    QCoreApplication::instance()->installEventFilter(this);
}

CPageKeyFilter::~CPageKeyFilter() {
    // The application object may already be gone when this filter is destroyed.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

CFunctionPage* CPageKeyFilter::Page() const {
    // qobject_cast asks the object's own type, which its destructors narrow.
    return qobject_cast<CFunctionPage*>(m_page.data());
}

bool CPageKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    CFunctionPage* page = Page();
    if (!page)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Keys typed in other windows or pages pass through untouched.
    if (widget != page && !page->isAncestorOf(widget))
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Delete:
        return page->OnDeleteKey();
    case Qt::Key_F5:
        return page->OnRefreshKey();
    default:
        return false;
    }
}
