#pragma once
// A ribbon box holding a column (or grid) of image buttons from a sprite:
// it tracks the button under the mouse, presses a button on mouse down and
// selects it on mouse up, and then tells its owner which tool was chosen.

#include "kit/ribbon_frame.h"

#include <QPixmap>
#include <QSize>
#include <functional>
#include <vector>

struct RIBBONBUTTON {
    QRect Rect;
    int Image = 0;     // sprite column
    int CommandId = 0; // first command id + index
    int State = 0;     // kButtonSelected | kButtonPressed | kButtonDisabled
};

class CRibbonTools : public CRibbonFrame {
    Q_OBJECT
public:
    static constexpr int kButtonSelected = 0x10000;
    static constexpr int kButtonPressed = 0x20000;
    static constexpr int kButtonDisabled = 0x40000;

    // Receives the command id of the selected button (the tool-selected message).
    using ToolSelectedHandler = std::function<void(int commandId)>;

    // Draws one cell of the sprite (an image's column, a row: normal, under
    // the mouse, selected) at the painter's origin; the painter is clipped
    // to the cell and scaled to the screen's pixel density.
    using CellArt = std::function<void(QPainter& painter, int image, int row)>;
    static constexpr int kSpriteRows = 3;

    explicit CRibbonTools(QWidget* parent = nullptr);

    // columns 0: as many as fit. Creates a button with state 0 for each
    // sprite column in images, in that order; a button's command id is
    // firstCommandId + its image, so image and command follow what the
    // button stands for, not its place.
    void Setup(int columns, const std::vector<int>& images, const QSize& button, const QSize& cell,
               int firstCommandId);
    // Marks the button of the command selected (and no other) without
    // telling the owner: the box was set up anew and keeps the selection.
    void SetSelectedCommand(int commandId);
    // The sprite: one column of cells per image, rows normal, hover, selected.
    // A cell is drawn when a button first shows it, so the first paint draws
    // only the cells in sight; all are drawn anew on a screen of another
    // pixel density or after a switch between a light and a dark palette.
    void SetCellArt(CellArt art);
    void SetToolSelectedHandler(ToolSelectedHandler handler) { m_onSelected = std::move(handler); }
    // The tooltip of each button, in button order.
    void SetToolTips(std::vector<QString> tips) { m_toolTips = std::move(tips); }
    // Places the buttons inside the box; call after SetRect.
    void LayoutButtons();

    const std::vector<RIBBONBUTTON>& Buttons() const { return m_buttons; }
    int HoveredCommand() const { return m_hoverCommand; }

    // The button under point (null if none); updates the hovered button and
    // the cursor.
    virtual RIBBONBUTTON* HitTest(const QPoint& point);
    // Presses (select false) or selects the button under point.
    virtual void PressOrSelect(const QPoint& point, bool select);

protected:
    bool event(QEvent* event) override;
    void Draw(QPainter& painter) override;
    void OnMouseMove(const QPoint& point) override;
    void OnLButtonUp(const QPoint& point) override;
    void OnLButtonDown(const QPoint& point) override;

    // The sprite for the widget's screen, with the cell drawn.
    const QPixmap& SpriteWithCell(int image, int row);
    void DrawButtonImage(QPainter& painter, const RIBBONBUTTON& button);
    void InvalidateButton(int commandId);
    std::vector<RIBBONBUTTON>& MutableButtons() { return m_buttons; }

private:
    std::vector<RIBBONBUTTON> m_buttons;
    int m_hoverCommand = -1;
    int m_firstCommandId = 1000;
    int m_spriteColumns = 0; // the highest image + 1
    CellArt m_cellArt;
    QPixmap m_sprite;
    std::vector<bool> m_drawnCells; // row by row, an image's cell at its column
    bool m_spriteDark = false;      // drawn for a dark palette
    QSize m_button{120, 36};
    QSize m_cell{120, 40};
    int m_columns = 1;
    ToolSelectedHandler m_onSelected;
    std::vector<QString> m_toolTips;
};
