/*
 * Builds the About box as one column of a fixed size: a row with the program icon at 32 pixels
 * beside the product line made from the given version text, then a sunken rule, then a single OK
 * button. The product line stays in m_product so that ProductLabel() can return it.
 */
#include "about_dlg.h"

#include "platform/program_identity.h"
#include "shell_texts.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(const QString& versionText, QWidget* parent)
    : QDialog(parent), m_product(new QLabel(AboutProductLine(versionText), this)) {
    setWindowTitle(AboutCaption());
    const QIcon icon = ProgramIcon();
    setWindowIcon(icon);

    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(icon.pixmap(32, 32));
    auto* top = new QHBoxLayout;
    top->addWidget(iconLabel);
    top->addSpacing(12);
    top->addWidget(m_product, 1);
    m_product->setMinimumWidth(300);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QDialogButtonBox(this);
    // This is the only button, it has the accept role and it is the default, so clicking it or
    // pressing Enter closes the box as accepted.
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
