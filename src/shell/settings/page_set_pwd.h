#pragma once
// The password page of the settings sheet: confirms the current login
// password, sets a new one or clears it. The profile holds only a hash of
// the password, so the current one is checked by hashing what is typed.
// Five wrong confirmations close the sheet.

#include "kit/property_page.h"
#include "shell/password_store.h"

#include <QSettings>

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

    QSettings m_profile;
    CPasswordStore m_passwords;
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
};
