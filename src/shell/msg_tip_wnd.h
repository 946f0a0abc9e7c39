#pragma once
// The pop-up notice: a small window that rises out of the lower right
// corner of the work area above all other windows, rests there (as long as
// the mouse is on it, then 3 more seconds) and sinks away. It never takes
// the keyboard focus, and it answers the mouse whatever dialog is open.
// "我知道啦!" closes it at once and acknowledges the notice; a notice may
// also offer one action of its own in the tip (a link at its lower left).

#include "tip_slide.h"

#include <QFont>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

struct CRemindUnit;
class CHoverButton;

// Where the tip can go. A desktop that lets the program place its own
// windows (X11) gets the tip rising out of the screen's corner; where the
// program cannot (Wayland reads a window's position relative to its parent,
// or not at all) the tip rises inside the owner window at its lower right,
// as a child of it.
enum class TipPlacement { Screen, InsideOwner };
TipPlacement TipPlacementFor(const QString& platformName);

class CMsgTipWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepMs = 20;
    static constexpr int kRestMs = 10000;
    static constexpr int kRestAfterLeaveMs = 3000;

    explicit CMsgTipWnd(QWidget* owner);
    CMsgTipWnd(QWidget* owner, TipPlacement placement);
    TipPlacement Placement() const { return m_placement; }

    void SetTitle(const QString& title);
    void SetBody(const QString& body);
    void SetFooter(const QString& footer);
    const QString& Title() const { return m_title; }
    const QString& Body() const { return m_body; }
    const QString& Footer() const { return m_footer; }

    // The action the next notice offers in the tip; an empty text offers none.
    void SetAction(const QString& text, std::function<void()> action);
    CHoverButton* ActionButton() const { return m_actionButton; }

    // How the body is drawn: the font, its place and the text shown there,
    // which ends in an ellipsis only when even the smallest font is too big.
    struct BodyLayout {
        QFont Font;
        QRect Place;
        QString Shown;
        bool SingleLine = false;
    };
    BodyLayout LayoutBody() const;

    // Remembers the notice and starts rising at the lower right of workArea
    // (inside the owner: of the owner's area, whatever workArea says).
    void ShowTip(CRemindUnit* notice, const QRect& workArea);
    bool IsOpen() const { return m_phase != Phase::Closed; }
    void CloseTip();

    CHoverButton* AcknowledgeButton() const { return m_button; }
    bool IsRising() const { return m_phase == Phase::Rising; }
    bool IsResting() const { return m_phase == Phase::Resting; }
    bool IsSinking() const { return m_phase == Phase::Sinking; }
    bool RestTimerActive() const { return m_restTimer.isActive(); }

    // One step of each timer, callable without waiting for it.
    void OnRiseStep();
    void OnRestOver();
    void OnSinkStep();

Q_SIGNALS:
    // "我知道啦!" was pressed on this notice (the tip-acknowledged message).
    void TipAcknowledged(CRemindUnit* notice);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class Phase { Closed, Rising, Resting, Sinking };

    TipPlacement m_placement;

    void OnAcknowledge();
    void OnAction();
    void DrawTexts(QPainter& painter) const;
    // Keeps the tip above the modal dialog in the chain of owners, so the
    // dialog does not block it.
    void FollowModalWindow();

    CHoverButton* m_button;
    CHoverButton* m_actionButton;
    std::function<void()> m_action;
    const QFont m_titleFont;
    const QFont m_footerFont;
    const QFont m_bodyFont;
    QTimer m_riseTimer;
    QTimer m_restTimer;
    QTimer m_sinkTimer;
    CTipSlide m_slide;
    Phase m_phase = Phase::Closed;
    bool m_mouseInside = false;
    CRemindUnit* m_notice = nullptr;
    QPixmap m_background;
    // The pixel ratio the button's art was drawn for; 0 before the first show.
    qreal m_buttonRatio = 0;
    QString m_body = QStringLiteral("MSG");
    QString m_title = QStringLiteral("INFORMATION");
    QString m_footer = QStringLiteral("KESTRALO");
};
