#pragma once
// Base of the pages of the settings sheet. The sheet calls OnInitPage the
// first time a page is shown, OnSetActive each time it is shown, OnApply for
// OK and Apply, OnCancel for Cancel; a page marks itself modified to enable
// Apply.

#include <QWidget>

class IMainFrame;

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    CPropertyPage(IMainFrame& frame, const QString& title, QWidget* parent = nullptr);

    const QString& Title() const { return m_title; }

    // Once, the first time the sheet shows the page, before OnSetActive.
    virtual void OnInitPage() {}
    virtual void OnSetActive() {}
    // OK and Apply; false keeps the sheet open.
    virtual bool OnApply() {
        SetModified(false);
        return true;
    }
    virtual void OnCancel() {}

    void SetModified(bool modified = true);
    bool IsModified() const { return m_modified; }

Q_SIGNALS:
    void ModifiedChanged(bool modified);
    // The page asks the sheet to show another title ("综合设置【name】").
    void SheetTitleRequested(const QString& title);
    // The page asks the sheet to close (as Cancel when ok is false).
    void CloseSheetRequested(bool ok);

protected:
    IMainFrame& m_frame;

private:
    QString m_title;
    bool m_modified = false;
};
