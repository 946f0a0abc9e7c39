#pragma once
// The about page of the settings sheet: the product line with the version,
// links to the maker by mail and on the web, and the online version check.

#include "kit/property_page.h"

class QLabel;
class QPushButton;

class CPageAbout : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPageAbout(IMainFrame& frame, QWidget* parent = nullptr);

    void OnInitPage() override;

    QLabel* ProductLine() const { return m_productLine; }
    QLabel* MailLink() const { return m_mailLink; }
    QLabel* WebLink() const { return m_webLink; }
    QPushButton* CheckVersionButton() const { return m_checkVersion; }

private:
    QLabel* m_productLine;
    QLabel* m_mailLink;
    QLabel* m_webLink;
    QPushButton* m_checkVersion;
};
