/*
 * Runs the login dialog: each try hands the typed text to the CLoginAttempts object, and its
 * outcome decides what happens. Acceptance closes the dialog. Too many tries bring up an error
 * prompt and then reject the dialog, and any other outcome shows one of three error lines under
 * the field until the text is next changed. Event filters on the field and the button, together
 * with keyPressEvent, catch Enter and Esc, so neither key closes the dialog by itself.
 */
#include "dlg_login.h"

#include "kit/hover_button.h"
#include "kit/warning_label.h"
#include "platform/program_identity.h"
#include "shell_art.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

const QString CDlgLogin::kWrongText = QStringLiteral("密码输入错误！");
const QString CDlgLogin::kDamagedText =
    QStringLiteral("存储的密码条目已损坏，无法用密码登录。请输入恢复码登录，"
                   "登录后在“密码设置”页重新设置密码。");

QString CDlgLogin::WaitText(qint64 seconds) {
    return QStringLiteral("请等待%1秒后再试。").arg(seconds);
}

CDlgLogin::CDlgLogin(CLoginAttempts attempts, PromptFunction prompt, QWidget* parent)
    : QDialog(parent), m_attempts(std::move(attempts)), m_prompt(std::move(prompt)),
      m_edit(new QLineEdit(this)), m_loginButton(new CHoverButton(this)),
      m_error(new CWarningLabel(kWrongText, this)) {
    setWindowTitle(kAppCaption + QStringLiteral(" - 登陆"));
    setWindowIcon(ProgramIcon());

    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setMinimumWidth(180);

    const qreal dpr = devicePixelRatio();
    m_loginButton->setText(QStringLiteral("登陆"));
    m_loginButton->SetImages(CShellArt::LoginKey(false, dpr), CShellArt::LoginKey(true, dpr));
    m_loginButton->SetTextColors(QColor(0, 0, 255), QColor(255, 0, 0));
    m_loginButton->setFocusPolicy(Qt::StrongFocus);

    m_error->setWordWrap(true);
    m_error->hide();
    // The hidden error text keeps its place, so the dialog does not jump.
    QSizePolicy keepPlace = m_error->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_error->setSizePolicy(keepPlace);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("密码："), this), 0, 0);
    layout->addWidget(m_edit, 0, 1);
    layout->addWidget(m_loginButton, 0, 2);
    layout->addWidget(m_error, 1, 1, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter and Esc are decided here before any child sees them.
    m_edit->installEventFilter(this);
    m_loginButton->installEventFilter(this);

    connect(m_loginButton, &QAbstractButton::clicked, this, &CDlgLogin::OnLogin);
    connect(m_edit, &QLineEdit::textChanged, this, &CDlgLogin::OnTextChanged);
    m_edit->setFocus();
}

void CDlgLogin::OnLogin() {
    // Every press counts as a try, an empty field included. The attempt object alone decides
    // between accepting, waiting, a damaged entry and the limit.
    const LoginOutcome outcome = m_attempts.Attempt(m_edit->text());
    if (outcome == LoginOutcome::Accepted) {
        accept();
        return;
    }
    // The field is cleared for every outcome except acceptance. When it held text, the clear fires
    // textChanged and hides the old error before ShowError shows the new one, so this order must
    // stay.
    m_edit->clear();
    m_edit->setFocus();
    switch (outcome) {
    case LoginOutcome::TooManyAttempts:
        // The prompt is shown while the dialog is still open, and the dialog is rejected only
        // after the prompt returns.
        ShowPrompt(m_prompt, QStringLiteral("对不起，您尝试次数过多，对话框将自动关闭！"),
                   kAppCaption, PromptIcon::Error);
        reject();
        return;
    case LoginOutcome::Damaged:
        ShowError(kDamagedText);
        return;
    case LoginOutcome::Waiting:
        ShowError(WaitText(m_attempts.SecondsToWait()));
        return;
    // Any other outcome that is not accepted is reported as a wrong password.
    default:
        ShowError(kWrongText);
    }
}

void CDlgLogin::ShowError(const QString& text) {
    m_error->setText(text);
    m_error->show();
    m_errorShown = true;
}

void CDlgLogin::OnTextChanged() {
    // The label is only hidden while an error is shown, so ordinary typing does not touch it.
    if (!m_errorShown)
        return;
    m_error->hide();
    m_errorShown = false;
}

bool CDlgLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is taken on both watched widgets, but only in the field does it start a try;
            // on the button it does nothing.
            if (watched == m_edit)
                OnLogin();
            return true;
        }
        // Esc is taken before it can reach the dialog's default reject on Escape.
        if (key == Qt::Key_Escape)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgLogin::keyPressEvent(QKeyEvent* event) {
    // Neither Enter nor Esc may end the dialog by the dialog's own rules.
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
