#pragma once
// The About box: the program icon, its name and version, and OK.

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(const QString& versionText, QWidget* parent = nullptr);

    QLabel* ProductLabel() const { return m_product; }

private:
    QLabel* m_product;
};
