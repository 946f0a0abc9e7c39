/*
 * Runs the password page as a small state machine over two groups of controls. OnSetActive resets
 * the fields, the attempt count and the held key, then opens either the confirmation group or,
 * when neither store holds a password, the new-password group. OnConfirm checks the typed text
 * against the key store when its password is in force, otherwise against the older hash store. On
 * success it locks that group, opens the new one and reveals the clear button. OnSetPassword and
 * OnClear then act on whichever store holds the password, with file re-encryption run through
 * Reencrypting.
 */
#include "page_set_pwd.h"

#include "kit/main_frame_interface.h"
#include "kit/warning_label.h"
#include "platform/app_paths.h"
#include "recovery_code_dlg.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kNoPassword = QStringLiteral("未设置密码！");
const QString kSetHere = QStringLiteral("请在这里设置您的密码！");

QLineEdit* PasswordEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// A red status line that keeps its place in the layout while hidden.
QLabel* StatusLabel(QWidget* parent) {
    // CWarningLabel is handed back as a QLabel and starts hidden, so only a Show call or
    // OnSetActive reveals it.
    auto* label = new CWarningLabel(QString(), parent);
    QSizePolicy policy = label->sizePolicy();
    // Without this, the grid rows would close up and the edits would jump each time a status line
    // appears or hides.
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->hide();
    return label;
}

// Page buttons never act as the dialog's default button on Enter.
QPushButton* PageButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // In a dialog an auto-default button becomes the default once focused, and Enter would click
    // it; only the edits' returnPressed connections act on that key.
    button->setAutoDefault(false);
    return button;
}

} // namespace

const QString CPageSetPwd::kWarningText =
    QStringLiteral("注意：设置密码后，数据文件和此后的备份点只能用密码或恢复码打开。"
                   "密码和恢复码都丢失时，数据将无法恢复。");
const QString CPageSetPwd::kDamagedText = QStringLiteral("存储的密码条目已损坏，请输入恢复码！");

// m_passwords is built on m_profile, so m_profile has to come first in the class declaration, as
// it does, to exist when m_passwords is made.
CPageSetPwd::CPageSetPwd(IMainFrame& frame, QWidget* parent)
    : CPropertyPage(frame, QStringLiteral("密码设置"), parent),
      m_profile(QStringLiteral("TorvoCars"), QStringLiteral("Torvo")), m_passwords(m_profile),
      m_protection(KeyStoreFilePath(), DatabasePasswordSetting()), m_current(PasswordEdit(this)),
      m_confirm(PageButton(QStringLiteral("确定"), this)), m_currentStatus(StatusLabel(this)),
      m_clear(PageButton(QStringLiteral("清除密码"), this)), m_new(PasswordEdit(this)),
      m_repeat(PasswordEdit(this)), m_set(PageButton(QStringLiteral("应用"), this)),
      m_newStatus(StatusLabel(this)), m_warning(new QLabel(kWarningText, this)) {
    auto* currentBox = new QGroupBox(QStringLiteral("密码认证"), this);
    auto* currentGrid = new QGridLayout(currentBox);
    auto* currentLabel = new QLabel(QStringLiteral("输入原密码："), currentBox);
    currentGrid->addWidget(currentLabel, 0, 0);
    currentGrid->addWidget(m_current, 0, 1);
    currentGrid->addWidget(m_confirm, 0, 2);
    currentGrid->addWidget(m_currentStatus, 1, 1);
    currentGrid->addWidget(m_clear, 1, 2);
    currentGrid->setColumnStretch(1, 1);

    auto* newBox = new QGroupBox(QStringLiteral("输入新密码"), this);
    auto* newGrid = new QGridLayout(newBox);
    newGrid->addWidget(new QLabel(QStringLiteral("输入新密码："), newBox), 0, 0);
    newGrid->addWidget(m_new, 0, 1);
    auto* repeatLabel = new QLabel(QStringLiteral("输入确认密码："), newBox);
    newGrid->addWidget(repeatLabel, 1, 0);
    newGrid->addWidget(m_repeat, 1, 1);
    newGrid->addWidget(m_set, 1, 2);
    newGrid->addWidget(m_newStatus, 2, 1, 1, 2);
    m_warning->setWordWrap(true);
    newGrid->addWidget(m_warning, 3, 0, 1, 3);
    newGrid->setColumnStretch(1, 1);
    // Both groups' edits start at the same place.
    const int labelWidth =
        std::max(currentLabel->sizeHint().width(), repeatLabel->sizeHint().width());
    currentGrid->setColumnMinimumWidth(0, labelWidth);
    newGrid->setColumnMinimumWidth(0, labelWidth);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(currentBox);
    layout->addWidget(newBox);
    layout->addStretch();

    connect(m_confirm, &QPushButton::clicked, this, [this] { OnConfirm(); });
    connect(m_current, &QLineEdit::returnPressed, this, [this] { OnConfirm(); });
    connect(m_set, &QPushButton::clicked, this, [this] { OnSetPassword(); });
    // Enter in the new field only moves on to the repeat field, and Enter there sets the password,
    // so one Enter never submits half of the pair.
    connect(m_new, &QLineEdit::returnPressed, m_repeat, qOverload<>(&QWidget::setFocus));
    connect(m_repeat, &QLineEdit::returnPressed, this, [this] { OnSetPassword(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { OnClear(); });
    // textEdited fires only for typing, not for clear() or setText(), so an error stays up until
    // the user starts retyping; the flag limits the hide to messages raised by ShowCurrentStatus.
    connect(m_current, &QLineEdit::textEdited, this, [this] {
        if (m_currentStatusShown) {
            m_currentStatus->hide();
            m_currentStatusShown = false;
        }
    });
    for (QLineEdit* edit : {m_new, m_repeat}) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (m_newStatusShown) {
                m_newStatus->hide();
                m_newStatusShown = false;
            }
        });
    }
}

void CPageSetPwd::OnSetActive() {
    // Everything is enabled first so the branches below only disable what the current state
    // forbids.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_current, m_confirm, m_new, m_repeat, m_set, m_clear})
        control->setEnabled(true);
    m_current->clear();
    m_new->clear();
    m_repeat->clear();
    m_currentStatus->hide();
    m_newStatus->hide();
    m_currentStatusShown = false;
    m_newStatusShown = false;
    m_attempts = 0;
    // A key confirmed on an earlier visit must not let a later visit change the password without
    // confirming again.
    m_key.Wipe();
    // A hash from an earlier version counts as a password too, so its owner must confirm before
    // setting a new one.
    if (m_protection.PasswordInForce() || m_passwords.HasPassword()) {
        SetNewControlsEnabled(false);
    } else {
        // With no password there is nothing to confirm; this status bypasses ShowCurrentStatus, so
        // its flag stays false and typing never hides it.
        m_current->setEnabled(false);
        m_confirm->setEnabled(false);
        m_currentStatus->setText(kNoPassword);
        m_currentStatus->show();
        ShowNewStatus(kSetHere);
    }
    // The clear button appears only after a successful confirmation.
    m_clear->hide();
}

void CPageSetPwd::SetNewControlsEnabled(bool enabled) {
    m_new->setEnabled(enabled);
    m_repeat->setEnabled(enabled);
    m_set->setEnabled(enabled);
}

void CPageSetPwd::ShowCurrentStatus(const QString& text) {
    m_currentStatus->setText(text);
    m_currentStatus->show();
    m_currentStatusShown = true;
}

void CPageSetPwd::ShowNewStatus(const QString& text) {
    m_newStatus->setText(text);
    m_newStatus->show();
    m_newStatusShown = true;
}

void CPageSetPwd::SetKdfCost(KdfCost cost) {
    // Replaces the protection object with one on the same key store file and setting, using the
    // given cost.
    m_protection = CDataProtection(KeyStoreFilePath(), DatabasePasswordSetting(), cost);
}

void CPageSetPwd::OnConfirm() {
    // Counted before the check and reset only by OnSetActive, so tries add up over one visit: four
    // wrong entries each show an error, and the fifth (kMaxAttempts is 5) closes the sheet.
    ++m_attempts;
    bool right = false;
    bool damaged = false;
    // Unlock both checks the text and yields the data key, kept for ChangePassword; the hash path
    // only verifies and leaves m_key as OnSetActive wiped it.
    if (m_protection.PasswordInForce()) {
        UnlockResult unlocked = m_protection.Unlock(m_current->text());
        right = unlocked.Failure == UnlockFailure::None;
        damaged = unlocked.Failure == UnlockFailure::Damaged;
        m_key = std::move(unlocked.Key);
    } else {
        right = m_passwords.Verify(m_current->text());
        // Damage is reported only for a wrong entry, so the message can ask for the recovery code.
        damaged = !right && m_passwords.IsDamaged();
    }
    if (right) {
        m_current->setEnabled(false);
        m_confirm->setEnabled(false);
        m_clear->show();
        SetNewControlsEnabled(true);
        ShowNewStatus(kSetHere);
        return;
    }
    if (m_attempts >= kMaxAttempts) {
        m_frame.Prompt({QStringLiteral("对不起，您尝试次数过多，对话框将自动关闭！"), kAppCaption,
                        PromptIcon::None, PromptButtons::Ok});
        Q_EMIT CloseSheetRequested(false);
        return;
    }
    m_current->clear();
    m_current->setFocus();
    // The field is emptied for the next try, and kDamagedText replaces the plain error when the
    // stored entry is damaged.
    ShowCurrentStatus(damaged ? kDamagedText : QStringLiteral("密码输入错误！"));
}

void CPageSetPwd::OnSetPassword() {
    const QString password = m_new->text();
    // Mismatch is checked before emptiness, so two blank fields pass this test and get the
    // empty-password message.
    if (password != m_repeat->text()) {
        m_new->clear();
        m_repeat->clear();
        m_new->setFocus();
        ShowNewStatus(QStringLiteral("密码两次输入不一致，请重新设置！"));
    } else if (password.isEmpty()) {
        ShowNewStatus(QStringLiteral("密码不能为空，请重新设置！"));
    } else if (m_protection.PasswordInForce()) {
        if (!m_protection.ChangePassword(m_key, password)) {
            ShowNewStatus(QStringLiteral("密码设置失败，未能保存！"));
            // m_key is kept on failure, so Apply can be tried again without confirming anew.
            return;
        }
        // The key is dropped once used, and both groups are now disabled, so a further change
        // needs the page to be entered again.
        m_key.Wipe();
        m_currentStatus->hide();
        m_currentStatusShown = false;
        SetNewControlsEnabled(false);
        ShowNewStatus(QStringLiteral("密码已设置，请牢记！"));
    } else {
        std::optional<QString> code;
        const bool done = Reencrypting([&] {
            // SetPassword encrypts the open database under a new data key and returns the recovery
            // code, or nothing on failure; the lambda turns that into the bool Reencrypting
            // expects.
            code = m_protection.SetPassword(m_frame.Database(), password);
            return code.has_value();
        });
        if (!done) {
            ShowNewStatus(QStringLiteral("密码设置失败，未能保存！"));
            return;
        }
        // The hash of an earlier version's password has no use any more; the
        // login asks for the key store's password whenever there is one.
        if (m_passwords.HasPassword())
            m_passwords.ClearPassword();
        m_currentStatus->hide();
        m_currentStatusShown = false;
        SetNewControlsEnabled(false);
        ShowNewStatus(QStringLiteral("密码已设置，请牢记！"));
        // Shown last, after the status and controls are updated, so the page behind already reads
        // as done while the code is on screen.
        ShowRecoveryCode(*code);
    }
}

bool CPageSetPwd::Reencrypting(const std::function<bool()>& work) {
    // A file under kBusyNoticeBytes (8 MiB) runs without a notice; a missing file has size 0 and
    // takes this path too.
    if (QFileInfo(DatabaseFilePath()).size() < kBusyNoticeBytes)
        return work();
    // A range of 0 to 0 gives a busy indicator with no progress, and a null cancel text shows no
    // cancel button.
    QProgressDialog notice(QStringLiteral("正在重新加密数据文件，请稍候……"), QString(), 0, 0, this);
    notice.setWindowTitle(kAppCaption);
    notice.setWindowModality(Qt::ApplicationModal);
    notice.setMinimumDuration(0);
    notice.show();
    // Painted once before the work holds the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The notice is a local, so it closes when this returns, whatever work yields.
    return work();
}

void CPageSetPwd::ShowRecoveryCode(const QString& code) {
    // The dialog lives on the stack, so its destructor, which clears the code field, runs as soon
    // as exec returns.
    CRecoveryCodeDlg dialog(code, this);
    dialog.exec();
}

void CPageSetPwd::OnClear() {
    const bool protectedFile = m_protection.PasswordInForce();
    // The key store is cleared first, re-encrypting the file. If that fails, the older hash is not
    // touched. With both stores set, the hash is cleared only after the file succeeded.
    if ((protectedFile &&
         !Reencrypting([this] { return m_protection.ClearPassword(m_frame.Database()); })) ||
        (m_passwords.HasPassword() && !m_passwords.ClearPassword())) {
        ShowCurrentStatus(QStringLiteral("密码清除失败，未能保存！"));
        return;
    }
    // Set without the flag, so typing does not hide it.
    m_currentStatus->setText(kNoPassword);
    m_currentStatus->show();
    m_clear->hide();
}

void CPageSetPwd::keyPressEvent(QKeyEvent* event) {
    // Edits get Enter first through returnPressed; what still reaches the page is accepted here so
    // it is not passed up to the sheet.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    CPropertyPage::keyPressEvent(event);
}
