#pragma once
// Shows the recovery code once, right after the first password was set: the
// code in a read-only field to copy by hand, and why it must be kept.

#include <QDialog>

class QLineEdit;
class QPushButton;

class CRecoveryCodeDlg : public QDialog {
    Q_OBJECT
public:
    CRecoveryCodeDlg(const QString& code, QWidget* parent = nullptr);
    ~CRecoveryCodeDlg() override;

    QLineEdit* CodeEdit() const { return m_code; }
    QPushButton* DoneButton() const { return m_done; }

    static const QString kAdvice;

private:
    QLineEdit* m_code;
    QPushButton* m_done;
};
