#pragma once
// The main window's client area: on the left the car picture box
// "爱车靓照" and the toolbox "功能管理区" with a button for each page the
// current car has (ten for a fuel car, the charging page for a car that
// plugs in), on the right the one visible function page. Clicking a tool
// shows its page and tells every page whether it is now shown; the settings
// commands open the settings sheet on their page. Delete and F5 go to the
// page on show. Pages are named by their identity (MainPage), not by their
// place in the toolbox.

#include "car_picture_box.h"
#include "function_page_factory.h"
#include "kit/page_key_filter.h"
#include "ribbon_tools_ex.h"
#include "shell/settings/settings_sheet.h"

#include <QWidget>
#include <array>
#include <vector>

class CFunctionPage;
class IMainFrame;

class CTorvoView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstToolCommand = 1000;

    // Creates no page before the database is open; each page is created
    // hidden when first needed.
    explicit CTorvoView(IMainFrame& frame, QWidget* parent = nullptr);

    // Once the frame has opened the database: set up the boxes for the
    // current car and select the summary page.
    void InitialUpdate();

    // The tool-selected message: shows page commandId - 1000, hides the rest,
    // and puts the keyboard focus into the page.
    void OnToolSelected(int commandId);
    // Selects the page's tool as a click on it does; nothing for a page the
    // toolbox does not show.
    void SelectPage(int index);
    // Runs the settings sheet modally on the given page, then refreshes.
    void OpenSettingsSheet(SettingsPage page);
    // After the settings sheet closed (car or profile may have changed): the
    // car's picture and energy type are read again, the toolbox follows the
    // car's pages (the summary page shows when the visible one is gone) and
    // the visible page brings itself up to date.
    void OnSettingsSheetClosed();
    // Reads the current car's picture, name and energy type from the store
    // and lays out the toolbox for the car's pages.
    void ReadCurrentCar();

    // The pages of the toolbox's buttons, in toolbox order.
    const std::vector<MainPage>& ToolboxPages() const { return m_toolboxPages; }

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
    // The toolbox was laid out for other pages (ToolboxPages()).
    void ToolboxPagesChanged();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void ApplyColours();
    void FocusPage(CFunctionPage* page);
    // Sets up the toolbox's buttons for the pages, when they differ from
    // those it has; true when they did.
    bool SetToolboxPages(std::vector<MainPage> pages);
    bool InToolbox(int index) const;

    IMainFrame& m_frame;
    CRibbonToolsEx* m_toolbox;
    CCarPictureBox* m_pictureBox;
    std::array<CFunctionPage*, kFunctionPageCount> m_pages{};
    std::vector<MainPage> m_toolboxPages;
    bool m_boxesReady = false;
    bool m_darkColours = false; // the form ApplyColours() last chose
    CPageKeyFilter m_pageKeys;
};
