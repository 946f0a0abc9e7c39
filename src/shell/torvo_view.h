#pragma once
// The main window's client area: on the left the car picture box
// "爱车靓照" and the toolbox "功能管理区" with its ten buttons, on the right
// the one visible function page. Clicking a tool shows its page and tells
// every page whether it is now shown; the settings commands open the
// settings sheet on their page. Delete and F5 go to the page on show.

#include "car_picture_box.h"
#include "kit/page_key_filter.h"
#include "ribbon_tools_ex.h"
#include "shell/settings/settings_sheet.h"

#include <QWidget>
#include <array>

class CFunctionPage;
class IMainFrame;

class CTorvoView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstToolCommand = 1000;

    // Creates the refuel page, visible, before the database is open; the
    // other nine pages are created hidden when first needed.
    explicit CTorvoView(IMainFrame& frame, QWidget* parent = nullptr);

    // Once the frame has opened the database: set up the boxes, load the car
    // picture and select the summary page.
    void InitialUpdate();

    // The tool-selected message: shows page commandId - 1000, hides the rest,
    // and puts the keyboard focus into the page.
    void OnToolSelected(int commandId);
    // Selects the page's tool as a click on it does.
    void SelectPage(int index);
    // Runs the settings sheet modally on the given page, then refreshes.
    void OpenSettingsSheet(SettingsPage page);
    // After the settings sheet closed: the visible page brings itself up to
    // date and the car picture is read again (car or profile may have changed).
    void OnSettingsSheetClosed();
    // Reads the current car's picture and name from the store.
    void ReloadCarPicture();

    // The page, created now if it was not yet; null for an index out of range.
    CFunctionPage* Page(int index);
    // The page if it was created; null otherwise.
    CFunctionPage* CreatedPage(int index) const;
    int VisiblePageIndex() const;
    // The toolbox spans the view behind the pages: its selection tab and
    // the outline joining the tab to the page area reach across to them.
    CRibbonToolsEx& Toolbox() { return *m_toolbox; }
    const CRibbonToolsEx& Toolbox() const { return *m_toolbox; }
    const CCarPictureBox& PictureBox() const { return *m_pictureBox; }

Q_SIGNALS:
    // Sent with every page activation: shown true for the page that is (or
    // stays) visible and must bring itself up to date, false for a hidden one.
    void PageActivated(int index, bool shown);
    // A page was created, at its first use.
    void PageCreated(CFunctionPage* page);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void ApplyColours();
    void FocusPage(CFunctionPage* page);

    IMainFrame& m_frame;
    CRibbonToolsEx* m_toolbox;
    CCarPictureBox* m_pictureBox;
    std::array<CFunctionPage*, 10> m_pages{};
    bool m_boxesReady = false;
    bool m_darkColours = false; // the form ApplyColours() last chose
    CPageKeyFilter m_pageKeys;
};
