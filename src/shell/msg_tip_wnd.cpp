#include "msg_tip_wnd.h"

#include "kit/hover_button.h"
#include "shell_art.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor kHeadingColour(255, 232, 235);
const QColor kBodyColour(235, 200, 215);

QFont TipFont(const QString& family, int points) {
    QFont font(family);
    font.setPointSize(points);
    return font;
}

} // namespace

CMsgTipWnd::CMsgTipWnd(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus),
      m_button(new CHoverButton(this)), m_titleFont(TipFont(QStringLiteral("黑体"), 13)),
      m_footerFont(TipFont(QStringLiteral("黑体"), 10)),
      m_bodyFont(TipFont(QStringLiteral("宋体"), 10)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setFixedSize(CTipSlide::kWindowSize);

    const qreal dpr = devicePixelRatioF();
    m_button->SetImages(CShellArt::TipButton(false, dpr), CShellArt::TipButton(true, dpr));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setGeometry(width() - 79, 10, 73, 21);
    connect(m_button, &QAbstractButton::clicked, this, &CMsgTipWnd::OnAcknowledge);

    m_riseTimer.setInterval(kStepMs);
    m_sinkTimer.setInterval(kStepMs);
    m_restTimer.setSingleShot(true);
    connect(&m_riseTimer, &QTimer::timeout, this, &CMsgTipWnd::OnRiseStep);
    connect(&m_restTimer, &QTimer::timeout, this, &CMsgTipWnd::OnRestOver);
    connect(&m_sinkTimer, &QTimer::timeout, this, &CMsgTipWnd::OnSinkStep);
}

void CMsgTipWnd::SetTitle(const QString& title) {
    m_title = title;
    update();
}

void CMsgTipWnd::SetBody(const QString& body) {
    m_body = body;
    update();
}

void CMsgTipWnd::SetFooter(const QString& footer) {
    m_footer = footer;
    update();
}

void CMsgTipWnd::ShowTip(CRemindUnit* notice, const QRect& workArea) {
    m_riseTimer.stop();
    m_restTimer.stop();
    m_sinkTimer.stop();
    m_notice = notice;
    m_slide.Start(workArea);
    move(m_slide.StartPosition());
    m_phase = Phase::Rising;
    m_riseTimer.start();
}

void CMsgTipWnd::CloseTip() {
    m_riseTimer.stop();
    m_restTimer.stop();
    m_sinkTimer.stop();
    m_phase = Phase::Closed;
    m_mouseInside = false;
    hide();
}

void CMsgTipWnd::OnRiseStep() {
    if (m_phase != Phase::Rising)
        return;
    QPoint topLeft;
    if (m_slide.Rise(topLeft)) {
        move(topLeft);
        if (!isVisible())
            show();
        return;
    }
    m_riseTimer.stop();
    m_phase = Phase::Resting;
    // With the mouse already resting on it, the tip waits for it to leave.
    if (!m_mouseInside)
        m_restTimer.start(kRestMs);
}

void CMsgTipWnd::OnRestOver() {
    if (m_phase != Phase::Resting)
        return;
    m_restTimer.stop();
    m_phase = Phase::Sinking;
    m_sinkTimer.start();
}

void CMsgTipWnd::OnSinkStep() {
    if (m_phase != Phase::Sinking)
        return;
    QPoint topLeft;
    if (m_slide.Sink(topLeft)) {
        move(topLeft);
        return;
    }
    CloseTip();
}

void CMsgTipWnd::OnAcknowledge() {
    CRemindUnit* notice = m_notice;
    emit TipAcknowledged(notice);
    CloseTip();
}

void CMsgTipWnd::enterEvent(QEnterEvent* event) {
    m_mouseInside = true;
    m_restTimer.stop();
    QWidget::enterEvent(event);
}

void CMsgTipWnd::leaveEvent(QEvent* event) {
    m_mouseInside = false;
    if (m_phase == Phase::Resting)
        m_restTimer.start(kRestAfterLeaveMs);
    QWidget::leaveEvent(event);
}

void CMsgTipWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_background.size() != size() * devicePixelRatioF())
        m_background = CShellArt::TipBackground(size(), devicePixelRatioF());
    painter.drawPixmap(rect(), m_background);
    DrawTexts(painter);
}

void CMsgTipWnd::DrawTexts(QPainter& painter) const {
    const QFontMetrics titleMetrics(m_titleFont);
    const QFontMetrics footerMetrics(m_footerFont);
    const int footerHeight = m_footer.isEmpty() ? 0 : footerMetrics.height();
    const TipTextLayout layout = ComputeTipTextLayout(size(), titleMetrics.height(), footerHeight);

    painter.setPen(kHeadingColour);
    if (!m_title.isEmpty()) {
        painter.setFont(m_titleFont);
        painter.drawText(layout.Title, Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(m_title, Qt::ElideRight, layout.Title.width()));
    }
    if (!m_footer.isEmpty()) {
        painter.setFont(m_footerFont);
        painter.drawText(layout.Footer, Qt::AlignRight | Qt::AlignVCenter,
                         footerMetrics.elidedText(m_footer, Qt::ElideRight, layout.Footer.width()));
    }
    if (m_body.isEmpty())
        return;

    const QFontMetrics bodyMetrics(m_bodyFont);
    const QRect area = layout.BodyArea;
    const QRect wrapped = bodyMetrics.boundingRect(area, Qt::TextWordWrap, m_body);
    const QRect place = PlaceTipBody(area, wrapped.size());
    painter.setFont(m_bodyFont);
    painter.setPen(kBodyColour);
    if (bodyMetrics.horizontalAdvance(m_body) <= area.width()) {
        painter.drawText(place, Qt::AlignCenter | Qt::TextSingleLine, m_body);
        return;
    }
    // Wrapped from the top; what does not fit ends in an ellipsis.
    QString shown = m_body;
    if (wrapped.height() > area.height()) {
        while (!shown.isEmpty() &&
               bodyMetrics.boundingRect(place, Qt::TextWordWrap, shown + QStringLiteral("…"))
                       .height() > place.height())
            shown.chop(1);
        shown += QStringLiteral("…");
    }
    painter.drawText(place, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
}
