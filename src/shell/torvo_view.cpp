#include "torvo_view.h"

#include "function_page_factory.h"
#include "kit/function_page.h"
#include "kit/grid_ctrl.h"
#include "kit/grid_dialog.h"
#include "kit/main_frame_interface.h"
#include "kit/ui_colours.h"
#include "shell/settings/settings_sheet.h"
#include "toolbox_art.h"
#include "view_layout.h"

namespace {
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
    setMinimumSize(ViewMinimumSize(kFunctionPageCount, kToolButtonSize));
    Layout();
}

void CTorvoView::InitialUpdate() {
    m_pictureBox->SetCaption(QStringLiteral("爱车靓照"));
    m_toolbox->SetCaption(QStringLiteral("功能管理区"));
    m_toolbox->Setup(1, kFunctionPageCount, kToolButtonSize, CToolboxArt::kCell, kFirstToolCommand);
    m_toolbox->SetCellArt(&CToolboxArt::DrawCell);
    std::vector<QString> tips;
    for (int i = 0; i < kFunctionPageCount; ++i)
        tips.push_back(CToolboxArt::Label(i) + QStringLiteral(" (") +
                       PageShortcut(i).toString(QKeySequence::NativeText) + u')');
    m_toolbox->SetToolTips(std::move(tips));
    m_boxesReady = true;
    Layout();
    m_toolbox->show();
    m_pictureBox->show();
    ReloadCarPicture();

    // As if button 0 had been clicked: the summary page comes first.
    SelectPage(static_cast<int>(MainPage::Summary));
}

void CTorvoView::SelectPage(int index) {
    if (!m_boxesReady || index < 0 || index >= kFunctionPageCount)
        return;
    const QRect button = m_toolbox->Buttons()[static_cast<std::size_t>(index)].Rect;
    m_toolbox->PressOrSelect(button.topLeft() + QPoint(2, 2), true);
}

void CTorvoView::OnToolSelected(int commandId) {
    const int selected = commandId - kFirstToolCommand;
    Page(selected);
    for (int j = 0; j < kFunctionPageCount; ++j) {
        if (CFunctionPage* page = CreatedPage(j)) {
            page->setVisible(j == selected);
            if (j == selected)
                m_pageKeys.SetPage(page);
            page->OnPageActivate(j == selected);
        }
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
    OnSettingsSheetClosed();
}

void CTorvoView::OnSettingsSheetClosed() {
    const int visible = VisiblePageIndex();
    if (visible >= 0) {
        CreatedPage(visible)->OnPageActivate(true);
        emit PageActivated(visible, true);
    }
    ReloadCarPicture();
    m_pictureBox->repaint();
}

void CTorvoView::ReloadCarPicture() {
    CCarDatabase& database = m_frame.Database();
    const QString carId = database.GetCurrentCarID().value_or(QString());
    if (carId.isEmpty()) {
        m_pictureBox->ShowNoCar();
        return;
    }
    const std::optional<CARPROPERTY> property = database.LoadCarProperty(carId);
    m_pictureBox->ShowCar(database.GetCurrentCarName(), property ? property->Picture : QImage());
}

CFunctionPage* CTorvoView::Page(int index) {
    if (index < 0 || index >= kFunctionPageCount)
        return nullptr;
    CFunctionPage*& page = m_pages[static_cast<std::size_t>(index)];
    if (!page) {
        page = CreateFunctionPage(index, m_frame, this);
        page->hide();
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
        if (page && page->isVisibleTo(this))
            return i;
    }
    return -1;
}

void CTorvoView::Layout() {
    const ViewLayout layout = ComputeViewLayout(size());
    m_pictureBox->setGeometry(layout.PictureBox);
    m_pictureBox->SetPictureArea(layout.PictureArea.translated(-layout.PictureBox.topLeft()));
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
    m_darkColours = dark;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SchemeColour(UiColour::ViewBackground, dark));
    colours.setColor(QPalette::WindowText, SchemeColour(UiColour::CaptionText, dark));
    setPalette(colours);
}

void CTorvoView::changeEvent(QEvent* event) {
    if (SchemeSwitchedBy(*event, m_darkColours))
        ApplyColours();
    QWidget::changeEvent(event);
}

void CTorvoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}
