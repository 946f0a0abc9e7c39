#pragma once
// The login dialog: asks for the login password before anything else of the
// program opens. Enter in the field or the login button tries the typed
// text; Esc never closes it; the tenth wrong attempt in a row (over the
// starts) ends it with Cancel.

#include "login_attempts.h"
#include "platform/prompt.h"

#include <QDialog>

class CHoverButton;
class QLabel;
class QLineEdit;

class CDlgLogin : public QDialog {
    Q_OBJECT
public:
    CDlgLogin(CLoginAttempts attempts, PromptFunction prompt, QWidget* parent = nullptr);

    static const QString kWrongText;
    static const QString kDamagedText;
    // "请等待%1秒后再试。"
    static QString WaitText(qint64 seconds);

    QLineEdit* PasswordEdit() const { return m_edit; }
    CHoverButton* LoginButton() const { return m_loginButton; }
    QLabel* ErrorLabel() const { return m_error; }
    int Attempts() const { return m_attempts.Count(); }

public Q_SLOTS:
    void OnLogin();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnTextChanged();
    void ShowError(const QString& text);

    CLoginAttempts m_attempts;
    PromptFunction m_prompt;
    QLineEdit* m_edit;
    CHoverButton* m_loginButton;
    QLabel* m_error;
    bool m_errorShown = false;
};
