/*
 * Builds the about page: the product icon, a bold product line, two link labels and a button that
 * asks the main frame for an interactive version check. The product line's text comes from the
 * frame's version text when the page is initialised.
 */
#include "page_about.h"

#include "kit/main_frame_interface.h"
#include "maker_links.h"
#include "page_icons.h"
#include "shell/shell_texts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A label that opens its target in the desktop's browser or mail program.
QLabel* LinkLabel(const QString& text, const QString& target, QWidget* parent) {
    // The target is URL-encoded into the href and the text is HTML-escaped, so characters such as
    // & or < show as typed. Clicks open externally, and the tooltip shows the raw target.
    auto* label = new QLabel(parent);
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(QUrl(target).toString(QUrl::FullyEncoded), text.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(true);
    label->setToolTip(target);
    return label;
}

} // namespace

// The mail link shows the maker's name with a mailto target; the web link shows its own address.
CPageAbout::CPageAbout(IMainFrame& frame, QWidget* parent)
    : CPropertyPage(frame, QStringLiteral("关于"), parent), m_productLine(new QLabel(this)),
      m_mailLink(LinkLabel(kMakerName, QStringLiteral("mailto:") + kMakerMail, this)),
      m_webLink(LinkLabel(kMakerWeb, kMakerWeb, this)),
      m_checkVersion(new QPushButton(QStringLiteral("检查新版本"), this)) {
    auto* icon = new QLabel(this);
    icon->setPixmap(ProductPicture(48));
    QFont productFont = m_productLine->font();
    productFont.setBold(true);
    m_productLine->setFont(productFont);

    auto* header = new QHBoxLayout;
    header->addWidget(icon);
    header->addWidget(m_productLine, 1);

    auto* links = new QFormLayout;
    links->addRow(QStringLiteral("开发商："), m_mailLink);
    links->addRow(QStringLiteral("访问我："), m_webLink);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_checkVersion);
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(links);
    layout->addLayout(buttonRow);
    layout->addStretch();

    // The check itself is left to the main frame.
    connect(m_checkVersion, &QPushButton::clicked, this,
            [this] { m_frame.CheckVersionInteractive(); });
}

// The product line is filled when the page is initialised, not in the constructor.
void CPageAbout::OnInitPage() {
    m_productLine->setText(AboutProductLine(m_frame.VersionText()));
}
