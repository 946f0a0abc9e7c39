/*
 * Holds the frame by reference, so the frame must outlive every page.
 */
#include "function_page.h"

CFunctionPage::CFunctionPage(IMainFrame& frame, const QString& title, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_title(title) {}
