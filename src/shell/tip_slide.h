#pragma once
// The motion of the tip window: it rises one pixel per step out of the
// lower right corner of the work area until it stands 108 pixels high,
// and sinks the same way. Also the rectangles its texts are drawn in.

#include <QPoint>
#include <QRect>
#include <QSize>

class CTipSlide {
public:
    static constexpr QSize kWindowSize{193, 107};
    static constexpr int kFullRise = 108; // rising steps (offsets 0..107)

    // Start below the work area's bottom edge, 195 pixels left of its right edge.
    void Start(const QRect& workArea);
    QPoint StartPosition() const { return {m_left, m_bottom - kWindowSize.height()}; }

    // One rising step; false (and no move) once the window has fully risen.
    bool Rise(QPoint& topLeft);
    // One sinking step; false once the window has sunk below the work area.
    bool Sink(QPoint& topLeft);
    int Offset() const { return m_offset; }

private:
    int m_left = 0;
    int m_bottom = 0;
    int m_offset = 0;
};

// Where the tip's texts go in a client area of the given size.
struct TipTextLayout {
    QRect Title;    // from (5, 10), up to 77 pixels short of the right edge
    QRect Footer;   // along the bottom, right-aligned
    QRect BodyArea; // less 32 at the top, 6 left and right, 2 + footer height at the bottom
};
TipTextLayout ComputeTipTextLayout(const QSize& client, int titleHeight, int footerHeight);

// Where the body is drawn inside its area, given its size when wrapped at
// the area's width: centred both ways, narrowed to the measured width and
// from the top when it is too high.
QRect PlaceTipBody(const QRect& area, const QSize& wrapped);
