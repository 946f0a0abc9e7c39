#pragma once
// The password page of the settings sheet: confirms the current login
// password (or the recovery code), sets a new one or clears it. The data
// file follows the password (database/data_protection.h): the first
// password encrypts it under a new data key and shows the recovery code
// once; a new password only seals that key again; clearing returns the file
// to the database password setting. A password stored as a hash by earlier
// versions is still confirmed by hashing what is typed. Five wrong
// confirmations close the sheet.

#include "database/data_protection.h"
#include "kit/property_page.h"
#include "shell/password_store.h"

#include <QSettings>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class CPageSetPwd : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPageSetPwd(IMainFrame& frame, QWidget* parent = nullptr);

    void OnSetActive() override;

    QLineEdit* CurrentEdit() const { return m_current; }
    QPushButton* ConfirmButton() const { return m_confirm; }
    QLabel* CurrentStatus() const { return m_currentStatus; }
    QPushButton* ClearButton() const { return m_clear; }
    QLineEdit* NewEdit() const { return m_new; }
    QLineEdit* RepeatEdit() const { return m_repeat; }
    QPushButton* SetButton() const { return m_set; }
    QLabel* NewStatus() const { return m_newStatus; }
    QLabel* Warning() const { return m_warning; }

    // The Argon2id cost of new wrappings (tests use the smallest).
    void SetKdfCost(KdfCost cost);

    static const QString kWarningText;
    static const QString kDamagedText;
    // A file at least this large shows a notice while it is re-encrypted,
    // which takes longer than half a second from about this size on.
    static constexpr qint64 kBusyNoticeBytes = 8 * 1024 * 1024;

    // The wrong confirmation that closes the sheet.
    static constexpr int kMaxAttempts = 5;

protected:
    // Enter belongs to the page's edits; it never reaches the sheet's OK.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnConfirm();
    void OnSetPassword();
    void OnClear();
    void ShowCurrentStatus(const QString& text);
    void ShowNewStatus(const QString& text);
    void SetNewControlsEnabled(bool enabled);
    // Runs the re-encryption of the open file, with a notice on a large one.
    bool Reencrypting(const std::function<bool()>& work);
    void ShowRecoveryCode(const QString& code);

    QSettings m_profile;
    CPasswordStore m_passwords;
    CDataProtection m_protection;
    // The data key, once the current password or recovery code confirmed it.
    CSecretBytes m_key;
    bool m_currentStatusShown = false;
    bool m_newStatusShown = false;
    int m_attempts = 0;
    QLineEdit* m_current;
    QPushButton* m_confirm;
    QLabel* m_currentStatus;
    QPushButton* m_clear;
    QLineEdit* m_new;
    QLineEdit* m_repeat;
    QPushButton* m_set;
    QLabel* m_newStatus;
    QLabel* m_warning;
};
