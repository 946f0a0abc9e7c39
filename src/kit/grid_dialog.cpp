/*
 * Builds the page as a caption frame that fills it, with the grid inside the frame. Each resize
 * refits both, then calls OnGridPlaced for subclasses.
 */
#include "grid_dialog.h"

CGridDialog::CGridDialog(IMainFrame& frame, const QString& title, QWidget* parent)
    : CFunctionPage(frame, title, parent), m_captionFrame(new CRibbonFrame(this)),
      m_grid(new CGridCtrl(m_captionFrame)) {
    m_captionFrame->SetCaption(QString());
}

void CGridDialog::SetCaptionText(const QString& caption) {
    m_captionFrame->SetCaption(caption);
}

void CGridDialog::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    m_captionFrame->setGeometry(rect());
    // Example: a 100×50 page puts the grid at (4,25) with size 92×21. A smaller page clamps the
    // size at zero.
    m_grid->setGeometry(4, 25, std::max(width() - 8, 0), std::max(height() - 29, 0));
    OnGridPlaced();
}
