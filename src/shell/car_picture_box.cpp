/*
 * Holds the current car's name and picture and paints them inside the ribbon frame's box. ShowCar
 * and ShowNoCar set that state, SetPictureArea sets where it goes, and each calls update() so the
 * box is painted again. The same state decides the tooltip, which only shows the name while a car
 * is shown and the pointer is inside the picture area.
 */
#include "car_picture_box.h"

#include "picture_fit.h"

#include "kit/ui_escapes.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

CCarPictureBox::CCarPictureBox(QWidget* parent) : CRibbonFrame(parent) {}

void CCarPictureBox::SetPictureArea(const QRect& area) {
    m_pictureArea = area;
    update();
}

void CCarPictureBox::ShowCar(const QString& name, const QImage& picture) {
    m_hasCar = true;
    m_carName = name;
    m_carPicture = picture;
    update();
}

void CCarPictureBox::ShowNoCar() {
    m_hasCar = false;
    m_carName.clear();
    m_carPicture = QImage();
    update();
}

void CCarPictureBox::Draw(QPainter& painter) {
    DrawBox(painter);
    if (!m_hasCar)
        return;
    // A car whose picture is a null image is painted as its name instead: bold red 20-pixel text
    // on one line, centred on a white fill of the picture area.
    if (m_carPicture.isNull()) {
        painter.fillRect(m_pictureArea, Qt::white);
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(20);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(255, 0, 0));
        // A long name is cut to the frame; the tooltip has it whole.
        painter.drawText(m_pictureArea, Qt::AlignCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(m_carName, Qt::ElideMiddle,
                                                          m_pictureArea.width() - 4));
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // FitPicture maps the picture's size into the area. The smooth transform hint is set between
    // save() and restore(), so it applies to this scaled picture only and not to later painting.
    painter.drawImage(FitPicture(m_carPicture.size(), m_pictureArea), m_carPicture);
    painter.restore();
}

bool CCarPictureBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The tooltip event is taken in every case. Outside the picture area, or with no car, any
        // tooltip already shown is hidden and the frame's own tooltip handling never runs.
        if (m_hasCar && m_pictureArea.contains(help->pos()))
            QToolTip::showText(help->globalPos(), PlainToolTip(m_carName), this);
        else
            QToolTip::hideText();
        return true;
    }
    return CRibbonFrame::event(event);
}
