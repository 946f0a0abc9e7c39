/*
 * Stores the frame and title. SetModified emits ModifiedChanged only on an actual change, so
 * repeated marks signal once.
 */
#include "property_page.h"

CPropertyPage::CPropertyPage(IMainFrame& frame, const QString& title, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_title(title) {}

void CPropertyPage::SetModified(bool modified) {
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT ModifiedChanged(modified);
}
