/*
 * Builds the main view's client area and keeps its toolbox, picture box and lazily made function
 * pages in step with the current car. Each toolbox button's image is a page identity, and its
 * command id is treated as kFirstToolCommand plus that identity: OnToolSelected subtracts it and
 * SelectPage searches for it. ReadCurrentCar decides which pages the toolbox holds,
 * SetToolboxPages rebuilds the buttons only when that list changes, and Layout places everything
 * from ComputeViewLayout. Until InitialUpdate sets m_boxesReady, the buttons are not laid out and
 * SelectPage does nothing.
 */
#include "torvo_view.h"

#include "database/car_energy.h"
#include "kit/function_page.h"
#include "kit/grid_ctrl.h"
#include "kit/grid_dialog.h"
#include "kit/main_frame_interface.h"
#include "kit/ui_colours.h"
#include "shell/settings/settings_sheet.h"
#include "toolbox_art.h"
#include "view_layout.h"

#include <algorithm>

namespace {
// The sprite cell is 120 x 40, so each button is 4 pixels shorter than its art.
constexpr QSize kToolButtonSize(120, 36);

} // namespace

CTorvoView::CTorvoView(IMainFrame& frame, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_toolbox(new CRibbonToolsEx(this)),
      m_pictureBox(new CCarPictureBox(this)) {
    ApplyColours();
    setAutoFillBackground(true);

    // The boxes show once the database is open (InitialUpdate). Every page
    // is made when it is first needed, so start-up builds only what shows.
    m_toolbox->hide();
    m_pictureBox->hide();
    m_toolbox->SetToolSelectedHandler([this](int commandId) { OnToolSelected(commandId); });
    m_toolbox->SetCellArt(&CToolboxArt::DrawCell);
    // Fuel pages stand in until the database can say which car is current; with m_boxesReady still
    // false, the Layout this triggers leaves the buttons unplaced.
    SetToolboxPages(PagesOfCar(EnergyType::Fuel));
    Layout();
}

void CTorvoView::InitialUpdate() {
    m_pictureBox->SetCaption(QStringLiteral("爱车靓照"));
    m_toolbox->SetCaption(QStringLiteral("功能管理区"));
    m_boxesReady = true;
    // ReadCurrentCar lays out again only when the pages change, so the explicit Layout below
    // places the now-allowed buttons when they stay the same.
    ReadCurrentCar();
    Layout();
    m_toolbox->show();
    m_pictureBox->show();

    // As if button 0 had been clicked: the summary page comes first.
    SelectPage(static_cast<int>(MainPage::Summary));
}

bool CTorvoView::SetToolboxPages(std::vector<MainPage> pages) {
    // A repeat of the same pages causes no rebuild, no minimum-size change and no
    // ToolboxPagesChanged.
    if (pages == m_toolboxPages)
        return false;
    m_toolboxPages = std::move(pages);
    std::vector<int> images;
    std::vector<QString> tips;
    for (std::size_t place = 0; place < m_toolboxPages.size(); ++place) {
        const int index = static_cast<int>(m_toolboxPages[place]);
        images.push_back(index);
        // The tooltip names the page by identity but its shortcut by place: the button in place 2
        // shows its label, a space, and PageShortcut(2) in brackets.
        tips.push_back(CToolboxArt::Label(index) + QStringLiteral(" (") +
                       PageShortcut(static_cast<int>(place)).toString(QKeySequence::NativeText) +
                       u')');
    }
    m_toolbox->Setup(1, images, kToolButtonSize, CToolboxArt::kCell, kFirstToolCommand);
    m_toolbox->SetToolTips(std::move(tips));
    // The minimum size follows the button count, so the last button stays whole.
    setMinimumSize(ViewMinimumSize(static_cast<int>(images.size()), kToolButtonSize));
    Layout();
    emit ToolboxPagesChanged();
    return true;
}

bool CTorvoView::InToolbox(int index) const {
    return std::find(m_toolboxPages.begin(), m_toolboxPages.end(), static_cast<MainPage>(index)) !=
           m_toolboxPages.end();
}

void CTorvoView::SelectPage(int index) {
    if (!m_boxesReady || !InToolbox(index))
        return;
    // The press lands 2 pixels inside the button's top-left corner, so a button at (22, 130) is
    // pressed at (24, 132), as a click there would be.
    for (const RIBBONBUTTON& button : m_toolbox->Buttons())
        if (button.CommandId == kFirstToolCommand + index)
            m_toolbox->PressOrSelect(button.Rect.topLeft() + QPoint(2, 2), true);
}

void CTorvoView::OnToolSelected(int commandId) {
    const int selected = commandId - kFirstToolCommand;
    // Page creates the chosen page on first use; an id outside the page range gives null, so every
    // page hides and FocusPage does nothing.
    Page(selected);
    // Every page the toolbox shows hears whether it is shown; a page made
    // for an earlier car's toolbox only hides.
    for (int j = 0; j < kFunctionPageCount; ++j) {
        // Only pages already made are shown, hidden and told, while PageActivated goes out for
        // every toolbox page, made or not.
        if (CFunctionPage* page = CreatedPage(j)) {
            page->setVisible(j == selected);
            if (j == selected)
                m_pageKeys.SetPage(page);
            page->OnPageActivate(j == selected);
        }
        if (InToolbox(j))
            emit PageActivated(j, j == selected);
    }
    FocusPage(CreatedPage(selected));
}

void CTorvoView::FocusPage(CFunctionPage* page) {
    if (!page)
        return;
    // The keyboard goes on where the page's work is: its grid, on the
    // current cell, or else its first control.
    if (auto* gridPage = qobject_cast<CGridDialog*>(page)) {
        CGridCtrl& grid = gridPage->Grid();
        // A current cell without a selection: arriving selects nothing.
        if (!grid.currentIndex().isValid() && grid.model() && grid.model()->rowCount() > 0)
            grid.selectionModel()->setCurrentIndex(grid.model()->index(0, 0),
                                                   QItemSelectionModel::NoUpdate);
        grid.setFocus(Qt::OtherFocusReason);
        return;
    }
    // Walks the focus chain until it comes round to the page again; the first enabled descendant
    // taking Tab focus gets it, and with none the focus stays where it was.
    for (QWidget* next = page->nextInFocusChain(); next && next != page;
         next = next->nextInFocusChain()) {
        if (page->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled()) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void CTorvoView::OpenSettingsSheet(SettingsPage page) {
    RunSettingsSheet(m_frame, this, page);
    // Runs only once RunSettingsSheet has returned.
    OnSettingsSheetClosed();
}

void CTorvoView::OnSettingsSheetClosed() {
    ReadCurrentCar();
    // repaint draws the box at once instead of queueing an update.
    m_pictureBox->repaint();
    // Read after ReadCurrentCar, which hides no page, so a page whose button has just gone still
    // counts as visible here.
    const int visible = VisiblePageIndex();
    if (visible >= 0 && !InToolbox(visible)) {
        // The car no longer has the page on show (a refuel page, and the
        // car became electric): its summary takes the place.
        SelectPage(static_cast<int>(MainPage::Summary));
        return;
    }
    if (visible >= 0) {
        // The visible page stays, so its button is marked selected again and the page refreshes as
        // on a click, without being re-shown or refocused.
        m_toolbox->SetSelectedCommand(kFirstToolCommand + visible);
        CreatedPage(visible)->OnPageActivate(true);
        emit PageActivated(visible, true);
    }
}

void CTorvoView::ReadCurrentCar() {
    CCarDatabase& database = m_frame.Database();
    // A missing id and an empty one both mean no car.
    const QString carId = database.GetCurrentCarID().value_or(QString());
    if (carId.isEmpty()) {
        m_pictureBox->ShowNoCar();
        SetToolboxPages(PagesOfCar(EnergyType::Fuel));
        return;
    }
    const std::optional<CARPROPERTY> property = database.LoadCarProperty(carId);
    m_pictureBox->ShowCar(database.GetCurrentCarName(), property ? property->Picture : QImage());
    // A car whose property fails to load still shows its name, with an empty picture and the
    // energy type read from an empty string.
    SetToolboxPages(PagesOfCar(EnergyTypeOf(property ? property->EnergyType : QString())));
}

CFunctionPage* CTorvoView::Page(int index) {
    if (index < 0 || index >= kFunctionPageCount)
        return nullptr;
    // A reference to the slot, so the new page is stored in m_pages.
    CFunctionPage*& page = m_pages[static_cast<std::size_t>(index)];
    if (!page) {
        page = CreateFunctionPage(index, m_frame, this);
        page->hide();
        // Sized at once, because Layout only resizes pages that exist when it runs.
        page->setGeometry(ComputeViewLayout(size()).PageRect);
        emit PageCreated(page);
    }
    return page;
}

CFunctionPage* CTorvoView::CreatedPage(int index) const {
    if (index < 0 || index >= kFunctionPageCount)
        return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

int CTorvoView::VisiblePageIndex() const {
    for (int i = 0; i < kFunctionPageCount; ++i) {
        const CFunctionPage* page = CreatedPage(i);
        // isVisibleTo(this) judges visibility relative to the view, so the answer holds while the
        // view itself is hidden.
        if (page && page->isVisibleTo(this))
            return i;
    }
    return -1;
}

void CTorvoView::Layout() {
    const ViewLayout layout = ComputeViewLayout(size());
    m_pictureBox->setGeometry(layout.PictureBox);
    // SetPictureArea takes the picture box's own coordinates: an area at (6, 22) in a box at (2,
    // 2) becomes (4, 20).
    m_pictureBox->SetPictureArea(layout.PictureArea.translated(-layout.PictureBox.topLeft()));
    // The toolbox widget covers the whole view while SetRect gives its box in view coordinates,
    // letting it draw across to the pages.
    m_toolbox->setGeometry(rect());
    m_toolbox->SetRect(layout.Toolbox);
    m_toolbox->SetPageArea(layout.PageArea);
    if (m_boxesReady)
        m_toolbox->LayoutButtons();
    for (CFunctionPage* page : m_pages)
        if (page)
            page->setGeometry(layout.PageRect);
}

void CTorvoView::ApplyColours() {
    // The pages inherit the background: its text colour comes with it, so
    // the pages' labels read on it under a light and a dark palette alike.
    const bool dark = DarkSchemeActive();
    // Kept so changeEvent can tell whether the scheme actually switched.
    m_darkColours = dark;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SchemeColour(UiColour::ViewBackground, dark));
    colours.setColor(QPalette::WindowText, SchemeColour(UiColour::CaptionText, dark));
    setPalette(colours);
}

void CTorvoView::changeEvent(QEvent* event) {
    // Colours are reapplied only on a switch away from the last choice; the base handler runs
    // either way.
    if (SchemeSwitchedBy(*event, m_darkColours))
        ApplyColours();
    QWidget::changeEvent(event);
}

void CTorvoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each resize places the boxes, buttons and created pages again.
    Layout();
}
