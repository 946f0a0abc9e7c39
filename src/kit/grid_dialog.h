#pragma once
// Base of the pages that show one grid under a caption frame (the journal
// pages and the summary): the frame fills the page and carries the caption
// text; the grid sits in it 25 pixels down and 4 pixels in from the other
// edges.

#include "function_page.h"
#include "grid_ctrl.h"
#include "ribbon_frame.h"

class CGridDialog : public CFunctionPage {
    Q_OBJECT
public:
    CGridDialog(IMainFrame& frame, const QString& title, QWidget* parent = nullptr);

    CGridCtrl& Grid() { return *m_grid; }
    const CGridCtrl& Grid() const { return *m_grid; }
    void SetCaptionText(const QString& caption);
    const QString& CaptionText() const { return m_captionFrame->Caption(); }

protected:
    // After the grid was placed for a new page size.
    virtual void OnGridPlaced() {}
    void resizeEvent(QResizeEvent* event) override;

private:
    CRibbonFrame* m_captionFrame;
    CGridCtrl* m_grid;
};
