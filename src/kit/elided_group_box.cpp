#include "elided_group_box.h"

#include "ui_escapes.h"

#include <QEvent>
#include <algorithm>

namespace {

// Room left of and right of the title inside the frame.
constexpr int kTitleMargin = 24;
// The narrowest title the box asks room for, whatever the text.
constexpr int kMinimumTitleWidth = 80;

} // namespace

CElidedGroupBox::CElidedGroupBox(const QString& title, QWidget* parent) : QGroupBox(parent) {
    SetFullTitle(title);
}

void CElidedGroupBox::SetFullTitle(const QString& title) {
    m_fullTitle = title;
    setToolTip(PlainToolTip(title));
    UpdateShownTitle();
}

QString CElidedGroupBox::ShownTitle() const {
    return m_shownTitle;
}

QSize CElidedGroupBox::minimumSizeHint() const {
    // QGroupBox would ask for the whole title's width; the contents and a
    // short title are enough, the rest is elided.
    const QSize contents = QWidget::minimumSizeHint();
    return QSize(std::max(contents.width(), kMinimumTitleWidth + kTitleMargin),
                 std::max(contents.height(), fontMetrics().height()));
}

void CElidedGroupBox::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    UpdateShownTitle();
}

void CElidedGroupBox::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateShownTitle();
}

void CElidedGroupBox::UpdateShownTitle() {
    const int room = std::max(kMinimumTitleWidth, width() - kTitleMargin);
    // Cut in the middle, so both the label and the closing bracket stay.
    m_shownTitle = fontMetrics().elidedText(m_fullTitle, Qt::ElideMiddle, room);
    // Eliding first: cutting an escaped text could split a doubled "&".
    const QString title = EscapeMnemonics(m_shownTitle);
    if (title != QGroupBox::title())
        setTitle(title);
}
