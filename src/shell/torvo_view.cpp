#include "torvo_view.h"

#include "function_page_factory.h"
#include "kit/function_page.h"
#include "kit/main_frame_interface.h"
#include "picture_fit.h"
#include "shell/settings/settings_sheet.h"
#include "toolbox_art.h"
#include "view_layout.h"

#include "database/text_helpers.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

const QColor kViewBackground(214, 228, 238);

// The pages are created in this order; only the refuel page starts visible.
constexpr std::array<MainPage, kFunctionPageCount> kCreationOrder = {
    MainPage::Refuel,    MainPage::Accident,  MainPage::Repair,  MainPage::Maintain,
    MainPage::Analysis,  MainPage::DailyCost, MainPage::Summary, MainPage::CarLog,
    MainPage::Accessory, MainPage::Reminders};

} // namespace

CTorvoView::CTorvoView(IMainFrame& frame, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_pictureBox(this), m_toolbox(this) {
    QPalette background = palette();
    background.setColor(QPalette::Window, kViewBackground);
    setPalette(background);
    setAutoFillBackground(true);
    setMouseTracking(true);

    for (MainPage kind : kCreationOrder) {
        const int index = static_cast<int>(kind);
        CFunctionPage* page = CreateFunctionPage(index, m_frame, this);
        page->setVisible(kind == MainPage::Refuel);
        m_pages[static_cast<std::size_t>(index)] = page;
    }
    m_toolbox.SetToolSelectedHandler([this](int commandId) { OnToolSelected(commandId); });
    Layout();
}

void CTorvoView::InitialUpdate() {
    m_pictureBox.SetCaption(QStringLiteral("爱车靓照"));
    m_toolbox.SetCaption(QStringLiteral("功能管理区"));
    m_toolbox.Setup(1, kFunctionPageCount, QSize(120, 36), CToolboxArt::kCell, kFirstToolCommand);
    m_toolbox.SetSprite(CToolboxArt::Sprite(devicePixelRatioF()));
    m_boxesReady = true;
    Layout();
    ReloadCarPicture();

    // As if button 0 had been clicked: the summary page comes first.
    SelectPage(static_cast<int>(MainPage::Summary));
}

void CTorvoView::SelectPage(int index) {
    if (!m_boxesReady || index < 0 || index >= kFunctionPageCount)
        return;
    const QRect button = m_toolbox.Buttons()[static_cast<std::size_t>(index)].Rect;
    m_toolbox.OnLButtonUp(button.topLeft() + QPoint(2, 2));
}

void CTorvoView::OnToolSelected(int commandId) {
    const int selected = commandId - kFirstToolCommand;
    for (int j = 0; j < kFunctionPageCount; ++j) {
        CFunctionPage* page = m_pages[static_cast<std::size_t>(j)];
        page->setVisible(j == selected);
        page->OnPageActivate(j == selected);
        emit PageActivated(j, j == selected);
    }
}

void CTorvoView::OpenSettingsSheet(SettingsPage page) {
    RunSettingsSheet(m_frame, this, page);
    OnSettingsSheetClosed();
}

void CTorvoView::OnSettingsSheetClosed() {
    for (int j = 0; j < kFunctionPageCount; ++j) {
        CFunctionPage* page = m_pages[static_cast<std::size_t>(j)];
        if (page->isVisibleTo(this)) {
            page->OnPageActivate(true);
            emit PageActivated(j, true);
        }
    }
    ReloadCarPicture();
    repaint(ComputeViewLayout(size()).PictureBox);
}

void CTorvoView::ReloadCarPicture() {
    CCarDatabase& database = m_frame.Database();
    const QString carId = database.GetCurrentCarID();
    m_hasCar = !carId.isEmpty();
    m_carPicture = QImage();
    m_carName.clear();
    if (m_hasCar) {
        CARPROPERTY property;
        if (database.LoadCarProperty(carId, property))
            m_carPicture = property.Picture;
        m_carName = database.GetCurrentCarName();
    }
    update(ComputeViewLayout(size()).PictureBox);
}

CFunctionPage* CTorvoView::Page(int index) const {
    if (index < 0 || index >= kFunctionPageCount)
        return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

int CTorvoView::VisiblePageIndex() const {
    for (int i = 0; i < kFunctionPageCount; ++i) {
        if (m_pages[static_cast<std::size_t>(i)]->isVisibleTo(this))
            return i;
    }
    return -1;
}

void CTorvoView::Layout() {
    const ViewLayout layout = ComputeViewLayout(size());
    m_pictureBox.SetRect(layout.PictureBox);
    m_toolbox.SetRect(layout.Toolbox);
    m_toolbox.SetPageArea(layout.PageArea);
    if (m_boxesReady)
        m_toolbox.LayoutButtons();
    for (CFunctionPage* page : m_pages)
        page->setGeometry(layout.PageRect);
    update();
}

bool CTorvoView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (m_hasCar && ComputeViewLayout(size()).PictureArea.contains(help->pos()))
            QToolTip::showText(help->globalPos(), PlainToolTip(m_carName), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void CTorvoView::paintEvent(QPaintEvent*) {
    if (!m_boxesReady)
        return;
    // The view may have moved to a screen of another pixel density.
    if (!qFuzzyCompare(m_toolbox.Sprite().devicePixelRatio(), devicePixelRatioF()))
        m_toolbox.SetSprite(CToolboxArt::Sprite(devicePixelRatioF()));
    QPainter painter(this);
    m_pictureBox.Draw(painter);
    m_toolbox.Draw(painter);
    DrawCarPicture(painter);
}

void CTorvoView::DrawCarPicture(QPainter& painter) const {
    if (!m_hasCar)
        return;
    const QRect area = ComputeViewLayout(size()).PictureArea;
    if (m_carPicture.isNull()) {
        painter.fillRect(area, Qt::white);
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(20);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(255, 0, 0));
        // A long name is cut to the frame; the tooltip has it whole.
        painter.drawText(
            area, Qt::AlignCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(m_carName, Qt::ElideMiddle, area.width() - 4));
        return;
    }
    const QRect target = FitPicture(m_carPicture.size(), area);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_carPicture);
    painter.restore();
}

void CTorvoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void CTorvoView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    m_pictureBox.OnMouseMove(point);
    m_toolbox.OnMouseMove(point);
    QWidget::mouseMoveEvent(event);
}

void CTorvoView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_toolbox.OnLButtonDown(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void CTorvoView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_toolbox.OnLButtonUp(event->position().toPoint());
    QWidget::mouseReleaseEvent(event);
}

void CTorvoView::leaveEvent(QEvent* event) {
    // Nothing is under the mouse once it has left the view.
    m_pictureBox.OnMouseMove(QPoint(-1, -1));
    m_toolbox.OnMouseMove(QPoint(-1, -1));
    QWidget::leaveEvent(event);
}
