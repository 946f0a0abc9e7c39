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

    // Makes the sprite for a screen's pixel density.
    using SpriteSource = std::function<QPixmap(qreal devicePixelRatio)>;

    explicit CRibbonTools(QWidget* parent = nullptr);

    // columns 0: as many as fit. Creates count buttons with state 0.
    void Setup(int columns, int count, const QSize& button, const QSize& cell, int firstCommandId);
    // The sprite: one column of cells per image, rows normal, hover, selected;
    // made again when the widget moves to a screen of another pixel density.
    void SetSpriteSource(SpriteSource source);
    void SetToolSelectedHandler(ToolSelectedHandler handler) { m_onSelected = std::move(handler); }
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
    void Draw(QPainter& painter) override;
    void OnMouseMove(const QPoint& point) override;
    void OnLButtonUp(const QPoint& point) override;
    void OnLButtonDown(const QPoint& point) override;

    // The sprite for the widget's screen.
    const QPixmap& Sprite();
    void DrawButtonImage(QPainter& painter, const RIBBONBUTTON& button);
    void InvalidateButton(int commandId);
    std::vector<RIBBONBUTTON>& MutableButtons() { return m_buttons; }

private:
    std::vector<RIBBONBUTTON> m_buttons;
    int m_hoverCommand = -1;
    int m_firstCommandId = 1000;
    SpriteSource m_spriteSource;
    QPixmap m_sprite;
    QSize m_button{120, 36};
    QSize m_cell{120, 40};
    int m_columns = 1;
    ToolSelectedHandler m_onSelected;
};
