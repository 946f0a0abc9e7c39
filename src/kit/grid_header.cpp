/*
 * A header view that starts clickable and highlighting. A header pinned to one thickness reports
 * it directly instead of measuring.
 */
#include "grid_header.h"

CGridHeader::CGridHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    // As the table's own headers start.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize CGridHeader::sizeHint() const {
    // Pinned means the minimum and maximum thickness are equal. Otherwise Qt's own measurement is
    // used.
    if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
        return {defaultSectionSize(), maximumHeight()};
    if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
        return {maximumWidth(), defaultSectionSize()};
    return QHeaderView::sizeHint();
}
