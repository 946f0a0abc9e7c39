/*
 * Shows one of three states in a widget of the largest picture's size. Each Show call stores its
 * state, sets the tooltip and schedules a repaint. paintEvent draws the picture fitted to the
 * widget, or the name and hint on white. In the Nothing state it paints nothing.
 */
#include "car_picture_frame.h"

#include "car_picture.h"
#include "kit/ui_escapes.h"
#include "shell/picture_fit.h"

#include <QPainter>

CCarPictureFrame::CCarPictureFrame(QWidget* parent) : QWidget(parent) {
    // The fixed size is the largest accepted picture, 300 x 150.
    setFixedSize(kMaxPictureWidth, kMaxPictureHeight);
}

void CCarPictureFrame::ShowPicture(const QImage& picture) {
    m_mode = Mode::Picture;
    m_picture = picture;
    setToolTip(QString());
    update();
}

void CCarPictureFrame::ShowNoPicture(const QString& carName, const QString& hint) {
    m_mode = Mode::NoPicture;
    m_picture = QImage();
    m_carName = carName;
    m_hint = hint;
    setToolTip(PlainToolTip(carName));
    update();
}

void CCarPictureFrame::ShowNothing() {
    m_mode = Mode::Nothing;
    m_picture = QImage();
    setToolTip(QString());
    update();
}

// In the Nothing state the widget is not painted at all.
void CCarPictureFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_mode == Mode::Picture) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(FitPicture(m_picture.size(), rect()), m_picture);
    } else if (m_mode == Mode::NoPicture) {
        painter.fillRect(rect(), Qt::white);
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(20);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(255, 0, 0));
        // A long name is cut to the frame; the tooltip has it whole.
        const QString name = painter.fontMetrics().elidedText(
            QStringLiteral("【%1】").arg(m_carName), Qt::ElideMiddle, width() - 4);
        // The name sits 20 pixels above the centre and the hint 10 pixels below it.
        painter.drawText(rect().translated(0, -20), Qt::AlignCenter | Qt::TextSingleLine, name);
        painter.drawText(rect().translated(0, 10), Qt::AlignCenter | Qt::TextSingleLine, m_hint);
    }
}
