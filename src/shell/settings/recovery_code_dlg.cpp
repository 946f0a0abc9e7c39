/*
 * Builds a dialog around a read-only field that holds the code in the system's fixed-width font,
 * enlarged and widened to show all of it, with a single accept button.
 */
#include "recovery_code_dlg.h"

#include "platform/prompt.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString CRecoveryCodeDlg::kAdvice =
    QStringLiteral("这是您的恢复码，只显示这一次。请把它抄写下来或打印出来，"
                   "与电脑分开妥善保管。\n\n忘记密码时，可以在登录时输入恢复码代替密码，"
                   "然后设置新密码。\n\n密码和恢复码都丢失时，数据将无法恢复。");

CRecoveryCodeDlg::CRecoveryCodeDlg(const QString& code, QWidget* parent)
    : QDialog(parent), m_code(new QLineEdit(code, this)),
      m_done(new QPushButton(QStringLiteral("我已记下"), this)) {
    setWindowTitle(kAppCaption + QStringLiteral(" - 恢复码"));
    auto* advice = new QLabel(kAdvice, this);
    advice->setWordWrap(true);
    m_code->setReadOnly(true);
    m_code->setAlignment(Qt::AlignCenter);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(mono.pointSizeF() * 1.4);
    m_code->setFont(mono);
    // The code's width at the enlarged font plus 24 pixels, so the whole code shows without
    // scrolling.
    m_code->setMinimumWidth(m_code->fontMetrics().horizontalAdvance(code) + 24);
    auto* buttons = new QDialogButtonBox(this);
    // AcceptRole makes the box emit accepted, which closes the dialog through accept.
    buttons->addButton(m_done, QDialogButtonBox::AcceptRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(advice);
    layout->addWidget(m_code);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

CRecoveryCodeDlg::~CRecoveryCodeDlg() {
    // The field's text is the code; it goes with the dialog.
    m_code->clear();
}
