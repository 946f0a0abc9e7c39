/*
 * A frameless line edit for date cells that shows dates as "yyyy/MM/dd" and opens a calendar below
 * itself from its trailing arrow button, F4 or Alt+Down. The calendar is made on first use and
 * then kept. A click or activation writes the picked day back through setDate, hides the popup and
 * returns focus with the text selected. date() reads back only text in that exact form.
 */
#include "date_cell_edit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

const QString kCellDateFormat = QStringLiteral("yyyy/MM/dd");

// The style's drop-down arrow, as a combo box shows it.
QIcon ArrowIcon(const QWidget& widget) {
    // The arrow is painted at the screen's device pixel ratio, so the icon stays sharp on high-DPI
    // displays while keeping a logical size of side x side.
    const int side = widget.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &widget);
    const qreal ratio = widget.devicePixelRatioF();
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.initFrom(&widget);
    option.rect = QRect(0, 0, side, side);
    widget.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, &widget);
    return QIcon(pixmap);
}

} // namespace

CDateCellEdit::CDateCellEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    QAction* open = addAction(ArrowIcon(*this), QLineEdit::TrailingPosition);
    open->setToolTip(QStringLiteral("选择日期"));
    connect(open, &QAction::triggered, this, &CDateCellEdit::ShowCalendar);
}

QDate CDateCellEdit::date() const {
    return QDate::fromString(text().trimmed(), kCellDateFormat);
}

void CDateCellEdit::setDate(const QDate& date) {
    setText(date.toString(kCellDateFormat));
}

QCalendarWidget* CDateCellEdit::Calendar() const {
    // A Popup window hides itself on an outside click or Escape, so a hidden calendar counts as
    // closed.
    return m_calendar && m_calendar->isVisible() ? m_calendar : nullptr;
}

void CDateCellEdit::ShowCalendar() {
    if (!m_calendar) {
        // Made once, as a child with the Popup flag: it floats as its own window yet is deleted
        // with the editor.
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        // A click on a day, or Return on the day the arrows moved to, picks it.
        const auto pick = [this](const QDate& picked) {
            setDate(picked);
            m_calendar->hide();
            setFocus();
            selectAll();
        };
        connect(m_calendar, &QCalendarWidget::clicked, this, pick);
        connect(m_calendar, &QCalendarWidget::activated, this, pick);
    }
    const QDate shown = date();
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void CDateCellEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        ShowCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
