#pragma once
// Base of the nine pages of the main view's right area. The view tells a page
// when it is shown (or to be refreshed) and when it is hidden; a page reloads
// only when the current car differs from the one it last loaded.

#include <QWidget>

class IMainFrame;

class CFunctionPage : public QWidget {
    Q_OBJECT
public:
    CFunctionPage(IMainFrame& frame, const QString& title, QWidget* parent = nullptr);

    const QString& Title() const { return m_title; }
    // shown: true when shown or to be refreshed, false when hidden.
    virtual void OnPageActivate(bool shown) = 0;
    // Delete and F5 typed inside the page while it is shown (see
    // CPageKeyFilter); false leaves the key to the widget it was typed in.
    virtual bool OnDeleteKey() { return false; }
    virtual bool OnRefreshKey() { return false; }

protected:
    IMainFrame& m_frame;

private:
    QString m_title;
};
