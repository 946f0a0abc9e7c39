/*
 * Draws a ribbon box of image buttons and tracks the mouse over them. Setup builds one button per
 * image and places them with LayoutButtons. Draw picks a sprite row for each button from its
 * state. SpriteWithCell fills that cell through the cell art the first time it is needed. Mouse
 * moves go through HitTest, which keeps m_hoverCommand and the cursor current. Mouse down and up
 * go through PressOrSelect, which leaves at most one button pressed or selected and reports only a
 * selection to the handler.
 */
#include "ribbon_tools.h"

#include "kit/ui_colours.h"
#include "view_layout.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

CRibbonTools::CRibbonTools(QWidget* parent) : CRibbonFrame(parent) {}

// Dropping the sprite makes the next SpriteWithCell build a new one and clear every drawn flag, so
// each cell is drawn again with the new art.
void CRibbonTools::SetCellArt(CellArt art) {
    m_cellArt = std::move(art);
    m_sprite = QPixmap();
    update();
}

// Returns a shared empty pixmap when there is no art or the cell is out of range, and
// DrawButtonImage then draws nothing. For example, with 4 images, a 120x40 cell and a ratio of
// 1.5, the sprite is 720x180 device pixels.
const QPixmap& CRibbonTools::SpriteWithCell(int image, int row) {
    const int images = m_spriteColumns;
    if (!m_cellArt || image < 0 || image >= images || row < 0 || row >= kSpriteRows) {
        static const QPixmap none;
        return none;
    }
    const qreal ratio = devicePixelRatioF();
    const bool dark = DarkSchemeActive();
    // The sprite is built again on a null sprite, a screen of another pixel density, or a switch
    // between light and dark palettes; all cells then count as undrawn.
    if (m_sprite.isNull() || !qFuzzyCompare(m_sprite.devicePixelRatio(), ratio) ||
        dark != m_spriteDark) {
        m_spriteDark = dark;
        m_sprite = QPixmap(QSize(m_cell.width() * images, m_cell.height() * kSpriteRows) * ratio);
        m_sprite.setDevicePixelRatio(ratio);
        m_sprite.fill(Qt::transparent);
        m_drawnCells.assign(static_cast<std::size_t>(images * kSpriteRows), false);
    }
    // Cells are indexed row by row: with 4 images, image 2 in row 1 is flag 6.
    const auto cell = static_cast<std::size_t>(row * images + image);
    if (!m_drawnCells[cell]) {
        QPainter painter(&m_sprite);
        // The translation and clip let the art draw at the origin without spilling into
        // neighbouring cells.
        painter.translate(image * m_cell.width(), row * m_cell.height());
        painter.setClipRect(QRect(QPoint(0, 0), m_cell));
        m_cellArt(painter, image, row);
        m_drawnCells[cell] = true;
    }
    return m_sprite;
}

// Any columns, button and cell sizes that were set before are replaced. Buttons take the order of
// images, and their states start at 0, so any earlier selection is lost.
void CRibbonTools::Setup(int columns, const std::vector<int>& images, const QSize& button,
                         const QSize& cell, int firstCommandId) {
    m_columns = columns;
    m_button = button;
    m_cell = cell;
    m_firstCommandId = firstCommandId;
    m_buttons.assign(images.size(), RIBBONBUTTON{});
    m_spriteColumns = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        m_buttons[i].Image = images[i];
        m_buttons[i].CommandId = firstCommandId + images[i];
        // The sprite needs a column for the highest image, not one per button: images {0, 3} give
        // 4 columns for 2 buttons.
        m_spriteColumns = std::max(m_spriteColumns, images[i] + 1);
    }
    // The sprite has a column per image; the next paint draws it anew.
    m_sprite = QPixmap();
    // The old hovered command may belong to no button now.
    m_hoverCommand = -1;
    LayoutButtons();
    update();
}

// Clears pressed and selected on every button first. An id that no button has leaves none
// selected, and the handler is not called.
void CRibbonTools::SetSelectedCommand(int commandId) {
    for (RIBBONBUTTON& button : m_buttons) {
        button.State &= ~(kButtonPressed | kButtonSelected);
        if (button.CommandId == commandId)
            button.State |= kButtonSelected;
    }
    update();
}

void CRibbonTools::LayoutButtons() {
    const std::vector<QRect> rects =
        LayoutToolButtons(Rect(), m_columns, static_cast<int>(m_buttons.size()), m_button);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].Rect = rects[i];
}

// Every tooltip event is consumed here. Passing the button's rect hides the tip once the mouse
// leaves that button. Buttons without a tooltip entry get none.
bool CRibbonTools::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return CRibbonFrame::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    for (std::size_t i = 0; i < m_buttons.size() && i < m_toolTips.size(); ++i) {
        if (m_buttons[i].Rect.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), m_toolTips[i], this, m_buttons[i].Rect);
            return true;
        }
    }
    // Outside every button any shown tip is hidden. The event is ignored but still counts as
    // handled, so the frame never sees it.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void CRibbonTools::Draw(QPainter& painter) {
    DrawBox(painter);
    for (const RIBBONBUTTON& button : m_buttons)
        DrawButtonImage(painter, button);
}

// Row 2 for pressed or selected, which wins over hover; row 1 for hover; row 0 otherwise.
void CRibbonTools::DrawButtonImage(QPainter& painter, const RIBBONBUTTON& button) {
    int row = 0;
    if (button.State & (kButtonPressed | kButtonSelected))
        row = 2;
    else if (button.CommandId == m_hoverCommand)
        row = 1;
    const QPixmap& sprite = SpriteWithCell(button.Image, row);
    if (sprite.isNull())
        return;
    const qreal dpr = sprite.devicePixelRatio();
    // The source rect is in device pixels. For image 2, row 1, a 120x40 cell and a ratio of 2, it
    // is (480, 80, 240, 80).
    const QRectF source(button.Image * m_cell.width() * dpr, row * m_cell.height() * dpr,
                        m_cell.width() * dpr, m_cell.height() * dpr);
    painter.drawPixmap(QRectF(SpriteCellOrigin(button.Rect, m_cell), m_cell), sprite, source);
}

void CRibbonTools::InvalidateButton(int commandId) {
    for (const RIBBONBUTTON& button : m_buttons) {
        if (button.CommandId == commandId)
            // The cell reaches past the button; one pixel more all round
            // covers the rounding of a fractional scale, which would leave
            // an edge of the old image behind.
            Invalidate(button.Rect.adjusted(-1, -3, 1, 5));
    }
}

// The first button containing the point wins. The cursor changes only inside the box's rect. A
// change of hover repaints both the old and the new hovered button.
RIBBONBUTTON* CRibbonTools::HitTest(const QPoint& point) {
    RIBBONBUTTON* hit = nullptr;
    for (RIBBONBUTTON& button : m_buttons) {
        if (button.Rect.contains(point)) {
            hit = &button;
            break;
        }
    }
    if (Rect().contains(point))
        setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const int hovered = hit ? hit->CommandId : -1;
    if (hovered != m_hoverCommand) {
        InvalidateButton(m_hoverCommand);
        m_hoverCommand = hovered;
        InvalidateButton(m_hoverCommand);
    }
    return hit;
}

// On a miss or a disabled button nothing changes beyond the hover that HitTest set. Otherwise
// every marked button is cleared and repainted, so at most one stays marked.
void CRibbonTools::PressOrSelect(const QPoint& point, bool select) {
    RIBBONBUTTON* hit = HitTest(point);
    if (!hit || (hit->State & kButtonDisabled))
        return;
    for (RIBBONBUTTON& button : m_buttons) {
        if (button.State & (kButtonPressed | kButtonSelected)) {
            button.State &= ~(kButtonPressed | kButtonSelected);
            InvalidateButton(button.CommandId);
        }
    }
    hit->State |= select ? kButtonSelected : kButtonPressed;
    InvalidateButton(hit->CommandId);
    // Only a selection, made on mouse up, reaches the owner.
    if (select && m_onSelected)
        m_onSelected(hit->CommandId);
}

// The frame handles the move first, then the hover is updated.
void CRibbonTools::OnMouseMove(const QPoint& point) {
    CRibbonFrame::OnMouseMove(point);
    HitTest(point);
}

// A release over a button selects it, even when the press was on another one.
void CRibbonTools::OnLButtonUp(const QPoint& point) {
    PressOrSelect(point, true);
}

void CRibbonTools::OnLButtonDown(const QPoint& point) {
    PressOrSelect(point, false);
}
