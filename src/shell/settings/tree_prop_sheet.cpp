#include "tree_prop_sheet.h"

#include "focus_frame_style.h"
#include "kit/property_page.h"
#include "kit/ui_colours.h"
#include "reading_order.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Whether Tab stops at widget: shown in window, enabled, taking focus by Tab
// (by the desktop's rule), and not a part that hands its focus on, as the
// edit inside a spin box.
bool TakesTab(const QWidget* widget, const QWidget* window) {
    const Qt::FocusPolicy wanted =
        QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls
            ? Qt::TabFocus
            : Qt::StrongFocus;
    return !widget->focusProxy() && widget->isVisibleTo(window) && widget->isEnabled() &&
           (widget->focusPolicy() & wanted) == wanted;
}

// The stops under parent: its children in reading order, each followed by
// the stops inside it.
void CollectTabStops(QWidget* parent, const QWidget* window, QList<QWidget*>& stops) {
    std::vector<QWidget*> children;
    std::vector<QRect> boxes;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && child->isVisibleTo(window)) {
            children.push_back(child);
            boxes.push_back(child->geometry());
        }
    }
    for (const int i : ReadingOrder(boxes)) {
        if (TakesTab(children[i], window))
            stops << children[i];
        CollectTabStops(children[i], window, stops);
    }
}

} // namespace

CTreePropSheet::CTreePropSheet(const QString& title, QWidget* parent)
    : QDialog(parent), m_tree(new QTreeWidget(this)), m_caption(new QLabel(this)),
      m_scroll(new QScrollArea(this)), m_stack(new QStackedWidget),
      m_ok(new QPushButton(QStringLiteral("确定"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this)),
      m_apply(new QPushButton(QStringLiteral("应用(&A)"), this)),
      m_buttons(new QDialogButtonBox(this)) {
    setWindowTitle(title);
    setModal(true);

    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setFixedWidth(150);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelection(); });

    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.2);
    m_caption->setFont(captionFont);
    m_caption->setAutoFillBackground(true);
    m_caption->setMargin(4);
    m_caption->setFrameShape(QFrame::StyledPanel);
    ColourCaption();

    // On a small screen a page scrolls rather than pushing the buttons off it.
    m_scroll->setWidget(m_stack);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A frame around the page only; a click beside the fields leaves the focus.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* pageColumn = new QVBoxLayout;
    pageColumn->addWidget(m_caption);
    pageColumn->addWidget(m_scroll, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addLayout(pageColumn, 1);

    m_buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    m_buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    m_buttons->addButton(m_apply, QDialogButtonBox::ApplyRole);
    auto* focusFrame = new CFocusFrameStyle(this);
    for (QPushButton* button : {m_ok, m_cancel, m_apply})
        button->setStyle(focusFrame);
    m_ok->setDefault(true);
    m_apply->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApplyNow(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(m_buttons);
}

void CTreePropSheet::AddPage(CPropertyPage* page, const QIcon& icon) {
    m_stack->addWidget(page);
    m_pages.push_back(Entry{page, false});
    auto* item = new QTreeWidgetItem(m_tree, QStringList(page->Title()));
    item->setIcon(0, icon);
    connect(page, &CPropertyPage::ModifiedChanged, this, [this] { UpdateApplyButton(); });
    connect(page, &CPropertyPage::SheetTitleRequested, this, &QWidget::setWindowTitle);
    connect(page, &CPropertyPage::CloseSheetRequested, this, [this](bool ok) {
        if (ok)
            OnOk();
        else
            reject();
    });
}

void CTreePropSheet::SetActivePage(int index) {
    if (index < 0 || index >= PageCount())
        return;
    // The tree drives the switch, so a click and a call take the same path.
    if (m_tree->currentItem() != m_tree->topLevelItem(index)) {
        m_tree->setCurrentItem(m_tree->topLevelItem(index));
        return;
    }
    if (index == m_active)
        return;
    m_active = index;
    Entry& entry = m_pages[index];
    m_caption->setText(entry.Page->Title());
    m_stack->setCurrentWidget(entry.Page);
    if (!entry.Initialised) {
        entry.Initialised = true;
        entry.Page->OnInitPage();
    }
    entry.Page->OnSetActive();
}

QSize CTreePropSheet::FitSize(const QSize& wanted, const QSize& minimum, const QSize& room) {
    return wanted.boundedTo(room).expandedTo(minimum.boundedTo(room));
}

void CTreePropSheet::FitToScreen() {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame the window manager adds is known only once shown; until then
    // room for a usual title bar and border is kept.
    QSize decoration = frameGeometry().size() - geometry().size();
    if (decoration.isEmpty())
        decoration = QSize(kAssumedFrameWidth, kAssumedFrameHeight);
    const QSize room = area.size() - decoration;
    // The scroll area asks for less than its page: wanted is the size at
    // which no page needs to scroll.
    const QSize cut = (m_stack->sizeHint() - m_scroll->sizeHint()).expandedTo(QSize(0, 0));
    resize(FitSize(sizeHint() + cut, minimumSizeHint(), room));
    // Centred on the owner where it fits, moved inside the work area where not.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QPoint centre = owner && owner->isVisible() ? owner->geometry().center() : area.center();
    QRect frame(QPoint(), size() + decoration);
    frame.moveCenter(centre);
    frame.moveLeft(std::clamp(frame.left(), area.left(),
                              std::max(area.left(), area.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), area.top(),
                             std::max(area.top(), area.bottom() - frame.height() + 1)));
    move(frame.topLeft());
}

void CTreePropSheet::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && !m_placed) {
        m_placed = true;
        FitToScreen();
    }
    QDialog::showEvent(event);
}

bool CTreePropSheet::focusNextPrevChild(bool next) {
    const QList<QWidget*> stops = TabStops();
    qsizetype at = -1;
    for (QWidget* widget = focusWidget(); widget && widget != this && at < 0;
         widget = widget->parentWidget())
        at = stops.indexOf(widget);
    if (at < 0)
        return QDialog::focusNextPrevChild(next);
    const qsizetype count = stops.size();
    QWidget* target = stops[(at + (next ? 1 : count - 1)) % count];
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (m_stack->isAncestorOf(target))
        m_scroll->ensureWidgetVisible(target);
    return true;
}

QList<QWidget*> CTreePropSheet::TabStops() const {
    QList<QWidget*> stops;
    if (TakesTab(m_tree, this))
        stops << m_tree;
    if (CPropertyPage* page = ActivePage())
        CollectTabStops(page, this, stops);
    // In the order the desktop lays them out, which may put 确定 last.
    CollectTabStops(m_buttons, this, stops);
    return stops;
}

void CTreePropSheet::ColourCaption() {
    // The palette's bright or window text, whichever stands out more on its
    // mid tone: some dark palettes make the bright text a dark grey.
    QPalette captionPalette = palette();
    const QColor background = captionPalette.color(QPalette::Mid);
    const QColor bright = captionPalette.color(QPalette::BrightText);
    const QColor text = captionPalette.color(QPalette::WindowText);
    const QColor& clearer =
        ContrastRatio(bright, background) >= ContrastRatio(text, background) ? bright : text;
    captionPalette.setColor(QPalette::Window, background);
    captionPalette.setColor(QPalette::WindowText, LegibleOn(clearer, background));
    m_caption->setPalette(captionPalette);
}

void CTreePropSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        ColourCaption();
    QDialog::changeEvent(event);
}

CPropertyPage* CTreePropSheet::ActivePage() const {
    return m_active < 0 ? nullptr : m_pages[m_active].Page;
}

void CTreePropSheet::OnTreeSelection() {
    const int index = m_tree->indexOfTopLevelItem(m_tree->currentItem());
    if (index >= 0)
        SetActivePage(index);
}

bool CTreePropSheet::ApplyPages() {
    for (int i = 0; i < PageCount(); ++i) {
        if (m_pages[i].Initialised && !m_pages[i].Page->OnApply()) {
            SetActivePage(i);
            return false;
        }
    }
    UpdateApplyButton();
    return true;
}

void CTreePropSheet::OnOk() {
    if (ApplyPages())
        accept();
}

void CTreePropSheet::OnApplyNow() {
    ApplyPages();
}

void CTreePropSheet::reject() {
    for (const Entry& entry : m_pages) {
        if (entry.Initialised)
            entry.Page->OnCancel();
    }
    QDialog::reject();
}

void CTreePropSheet::UpdateApplyButton() {
    bool modified = false;
    for (const Entry& entry : m_pages)
        modified = modified || entry.Page->IsModified();
    m_apply->setEnabled(modified);
}
