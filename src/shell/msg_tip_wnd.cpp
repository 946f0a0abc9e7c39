/*
 * Runs a pop-up notice through the phases Closed, Rising, Resting and Sinking with three timers,
 * and takes each position on the way from m_slide. ShowTip stops any running animation, moves the
 * widget to the slide's start and starts the rise timer. Each rise step moves the tip and shows it
 * on the first move. When the rise ends, the single-shot rest timer starts unless the mouse is
 * already over the tip. Mouse enter and leave stop and restart that timer, and the rest's end
 * starts the sink timer, whose last step calls CloseTip. Painting draws a cached background, then
 * the title, the footer and a body whose font shrinks to fit.
 */
#include "msg_tip_wnd.h"

#include "kit/hover_button.h"
#include "kit/ui_escapes.h"
#include "shell_art.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QWindow>

namespace {

// Also the action link's normal text colour, with white passed as its second colour.
const QColor kHeadingColour(255, 232, 235);
const QColor kBodyColour(235, 200, 215);
// The body's font shrinks down to this size before a text is cut.
constexpr int kBodyPoints = 10;
// LayoutBody tries four sizes, 10, 9, 8 and 7 points, before it cuts the text.
constexpr int kSmallestBodyPoints = 7;

QFont TipFont(const QString& family, int points) {
    QFont font(family);
    font.setPointSize(points);
    return font;
}

} // namespace

// Any platform name beginning with "wayland" puts the tip inside the owner; every other name, such
// as "xcb", places it on the screen.
TipPlacement TipPlacementFor(const QString& platformName) {
    return platformName.startsWith(QLatin1String("wayland")) ? TipPlacement::InsideOwner
                                                             : TipPlacement::Screen;
}

CMsgTipWnd::CMsgTipWnd(QWidget* owner)
    : CMsgTipWnd(owner, TipPlacementFor(QGuiApplication::platformName())) {}

// Inside the owner the tip is a plain child widget that the owner clips. Otherwise it is a
// frameless top-level tool tip window that stays on top and accepts no focus.
CMsgTipWnd::CMsgTipWnd(QWidget* owner, TipPlacement placement)
    : QWidget(owner, placement == TipPlacement::InsideOwner
                         ? Qt::Widget
                         : Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus),
      m_placement(placement), m_button(new CHoverButton(this)),
      m_actionButton(new CHoverButton(this)), m_titleFont(TipFont(QStringLiteral("黑体"), 13)),
      m_footerFont(TipFont(QStringLiteral("黑体"), 10)),
      m_bodyFont(TipFont(QStringLiteral("宋体"), kBodyPoints)) {
    // Together with the focus policy, this keeps show() in OnRiseStep from taking the focus from
    // the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    // Must come before the button geometry below, which is computed from width().
    setFixedSize(CTipSlide::kWindowSize);

    m_button->setFocusPolicy(Qt::NoFocus);
    // x = width - 79 with width 73 leaves a 6 px margin at the right edge.
    m_button->setGeometry(width() - 79, 10, 73, 21);
    connect(m_button, &QAbstractButton::clicked, this, &CMsgTipWnd::OnAcknowledge);

    QFont linkFont = m_footerFont;
    linkFont.setUnderline(true);
    m_actionButton->setFont(linkFont);
    m_actionButton->SetTextColors(kHeadingColour, Qt::white);
    m_actionButton->setFocusPolicy(Qt::NoFocus);
    // Hidden until SetAction is given a non-empty text.
    m_actionButton->hide();
    connect(m_actionButton, &QAbstractButton::clicked, this, &CMsgTipWnd::OnAction);

    // The rise and sink timers repeat every 20 ms. The rest timer fires once and gets its interval
    // each time it is started.
    m_riseTimer.setInterval(kStepMs);
    m_sinkTimer.setInterval(kStepMs);
    m_restTimer.setSingleShot(true);
    connect(&m_riseTimer, &QTimer::timeout, this, &CMsgTipWnd::OnRiseStep);
    connect(&m_restTimer, &QTimer::timeout, this, &CMsgTipWnd::OnRestOver);
    connect(&m_sinkTimer, &QTimer::timeout, this, &CMsgTipWnd::OnSinkStep);
    // A dialog that opens or closes takes or gives back the focus.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        // While the tip is closed, focus changes leave its transient parent alone.
        if (IsOpen())
            FollowModalWindow();
    });
}

void CMsgTipWnd::SetTitle(const QString& title) {
    m_title = title;
    // A repaint recomputes the whole text layout, so the new text is measured then.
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

void CMsgTipWnd::SetAction(const QString& text, std::function<void()> action) {
    // An empty text also drops the callback, so OnAction then does nothing.
    m_action = text.isEmpty() ? nullptr : std::move(action);
    m_actionButton->setText(EscapeMnemonics(text));
    m_actionButton->setVisible(!text.isEmpty());
    if (text.isEmpty())
        return;
    const QSize hint = m_actionButton->sizeHint();
    const int footerHeight = QFontMetrics(m_footerFont).height();
    // The link sits 3 px from the left. For a footer height of 14 it spans from height-22 to
    // height-2, ending 2 px above the bottom edge.
    m_actionButton->setGeometry(3, height() - footerHeight - 8, hint.width(), footerHeight + 6);
}

void CMsgTipWnd::OnAction() {
    // The notice is answered: the tip goes, then the action runs (it may
    // open a dialog of its own).
    const std::function<void()> action = m_action;
    CloseTip();
    if (action)
        action();
}

void CMsgTipWnd::ShowTip(CRemindUnit* notice, const QRect& workArea) {
    // A new notice arriving mid-animation restarts from the slide's start position; no old timeout
    // keeps acting.
    m_riseTimer.stop();
    m_restTimer.stop();
    m_sinkTimer.stop();
    m_notice = notice;
    // Without a parent widget, even InsideOwner falls back to workArea.
    const bool inside = m_placement == TipPlacement::InsideOwner && parentWidget();
    m_slide.Start(inside ? parentWidget()->rect() : workArea);
    move(m_slide.StartPosition());
    if (inside)
        raise(); // above the pages; the owner's edge clips it while it rises
    // The widget is not shown yet; the first rise step shows it. IsOpen is already true from here,
    // so focus changes now reach FollowModalWindow.
    m_phase = Phase::Rising;
    FollowModalWindow();
    m_riseTimer.start();
}

void CMsgTipWnd::FollowModalWindow() {
    if (m_placement == TipPlacement::InsideOwner)
        return; // no window of its own
    // A native window is created before show, so the transient parent can be set at once.
    if (!windowHandle())
        create();
    QWindow* modal = QGuiApplication::modalWindow();
    QWindow* ownerWindow = parentWidget() ? parentWidget()->window()->windowHandle() : nullptr;
    // A modal window other than the tip wins; otherwise the owner's top-level window is used, or
    // null when there is no owner.
    QWindow* wanted = modal && modal != windowHandle() ? modal : ownerWindow;
    // Set only when it differs, so repeated focus changes do nothing.
    if (windowHandle()->transientParent() != wanted)
        windowHandle()->setTransientParent(wanted);
}

bool CMsgTipWnd::event(QEvent* event) {
    // A modal dialog opened while the tip is up: the tip follows it.
    if (event->type() == QEvent::WindowBlocked)
        FollowModalWindow();
    return QWidget::event(event);
}

void CMsgTipWnd::CloseTip() {
    m_riseTimer.stop();
    m_restTimer.stop();
    m_sinkTimer.stop();
    m_phase = Phase::Closed;
    // Cleared here so the next ShowTip does not believe the mouse is still inside and skip the
    // rest timer.
    m_mouseInside = false;
    hide();
}

void CMsgTipWnd::OnRiseStep() {
    // A timeout or a direct call outside the rising phase does nothing.
    if (m_phase != Phase::Rising)
        return;
    QPoint topLeft;
    // Rise yields the next position while steps remain; false means the rise is done.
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
    // The same guard as the rise step.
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
    // The last sink step closes the tip and resets its state.
    CloseTip();
}

void CMsgTipWnd::OnAcknowledge() {
    CRemindUnit* notice = m_notice;
    // The pointer is taken before the tip closes and is emitted even when it is null.
    emit TipAcknowledged(notice);
    CloseTip();
}

void CMsgTipWnd::enterEvent(QEnterEvent* event) {
    m_mouseInside = true;
    // Stopped in any phase. During the rise, only the flag matters, and it keeps OnRiseStep from
    // starting the rest timer.
    m_restTimer.stop();
    QWidget::enterEvent(event);
}

void CMsgTipWnd::leaveEvent(QEvent* event) {
    m_mouseInside = false;
    // Leaving during the rise only clears the flag, so the rise's end still gets the full kRestMs.
    if (m_phase == Phase::Resting)
        m_restTimer.start(kRestAfterLeaveMs);
    QWidget::leaveEvent(event);
}

void CMsgTipWnd::showEvent(QShowEvent* event) {
    // The button's art needs a bold face of its own; it is drawn when a tip
    // first shows, not while the program starts.
    const qreal ratio = devicePixelRatioF();
    // Starting at 0, the first show always draws the art. After that it is redrawn only when the
    // tip shows on a screen with a different scale.
    if (ratio != m_buttonRatio) {
        m_button->SetImages(CShellArt::TipButton(false, ratio), CShellArt::TipButton(true, ratio));
        m_buttonRatio = ratio;
    }
    QWidget::showEvent(event);
}

void CMsgTipWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The cached pixmap is rebuilt when its pixel size no longer matches. For example, a 300x150
    // widget at ratio 2 needs a 600x300 pixmap.
    if (m_background.size() != size() * devicePixelRatioF())
        m_background = CShellArt::TipBackground(size(), devicePixelRatioF());
    painter.drawPixmap(rect(), m_background);
    DrawTexts(painter);
}

void CMsgTipWnd::DrawTexts(QPainter& painter) const {
    const QFontMetrics titleMetrics(m_titleFont);
    const QFontMetrics footerMetrics(m_footerFont);
    // An empty footer is passed as height 0 to the layout.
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
    // LayoutBody computes the same text layout again from the same fonts and footer, so the two
    // stay in step.
    const BodyLayout body = LayoutBody();
    painter.setFont(body.Font);
    painter.setPen(kBodyColour);
    // A single line is centred in its place; wrapped text starts at the top left.
    painter.drawText(body.Place,
                     body.SingleLine ? Qt::AlignCenter | Qt::TextSingleLine
                                     : Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     body.Shown);
}

CMsgTipWnd::BodyLayout CMsgTipWnd::LayoutBody() const {
    const QFontMetrics titleMetrics(m_titleFont);
    const QFontMetrics footerMetrics(m_footerFont);
    const int footerHeight = m_footer.isEmpty() ? 0 : footerMetrics.height();
    const QRect area = ComputeTipTextLayout(size(), titleMetrics.height(), footerHeight).BodyArea;

    BodyLayout body;
    body.Font = m_bodyFont;
    body.Shown = m_body;
    // The largest font at which the whole text fits.
    for (int points = kBodyPoints; points >= kSmallestBodyPoints; --points) {
        body.Font.setPointSize(points);
        const QFontMetrics metrics(body.Font);
        if (metrics.horizontalAdvance(m_body) <= area.width()) {
            body.SingleLine = true;
            body.Place = PlaceTipBody(area, metrics.size(Qt::TextSingleLine, m_body));
            return body;
        }
        const QRect wrapped = metrics.boundingRect(area, Qt::TextWordWrap, m_body);
        if (wrapped.height() <= area.height()) {
            body.Place = PlaceTipBody(area, wrapped.size());
            return body;
        }
    }
    // Even the smallest font is too big: wrapped from the top, ending in an
    // ellipsis.
    const QFontMetrics metrics(body.Font);
    body.Place = PlaceTipBody(area, metrics.boundingRect(area, Qt::TextWordWrap, m_body).size());
    QString shown = m_body;
    // One character is chopped at a time until the text plus the ellipsis fits the place's height.
    // An empty result shows only the ellipsis.
    while (
        !shown.isEmpty() &&
        metrics.boundingRect(body.Place, Qt::TextWordWrap, shown + QStringLiteral("…")).height() >
            body.Place.height())
        shown.chop(1);
    body.Shown = shown + QStringLiteral("…");
    return body;
}
