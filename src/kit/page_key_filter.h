#pragma once
// Delete and F5 for the page on show. One filter on the whole application
// hands these keys, typed anywhere inside the page (even in a cell editor
// that would otherwise keep them), to the page, which says whether it took
// them; a page that has no use for them leaves them to the widget typed in.

#include "function_page.h"

#include <QObject>
#include <QPointer>

class CPageKeyFilter : public QObject {
public:
    // Watches the keys of the whole application while it lives.
    CPageKeyFilter();
    ~CPageKeyFilter() override;
    CPageKeyFilter(const CPageKeyFilter&) = delete;
    CPageKeyFilter& operator=(const CPageKeyFilter&) = delete;

    // The page shown now (none: the keys go where they were typed).
    void SetPage(CFunctionPage* page) { m_page = page; }
    // None once the page is being destroyed.
    CFunctionPage* Page() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Held as a QWidget: while ~QWidget closes the page, its events still
    // pass this filter, and the object is no CFunctionPage any more.
    QPointer<QWidget> m_page;
};
