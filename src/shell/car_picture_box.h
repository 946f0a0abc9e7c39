#pragma once
// The main view's "爱车靓照" box: the current car's picture fitted into the
// box, or its name in red on white when it has none, and nothing without a
// car. The name is also the tooltip over the picture.

#include "kit/ribbon_frame.h"

#include <QImage>

class CCarPictureBox : public CRibbonFrame {
    Q_OBJECT
public:
    explicit CCarPictureBox(QWidget* parent = nullptr);

    // Where the picture goes, in the box's coordinates.
    void SetPictureArea(const QRect& area);
    void ShowCar(const QString& name, const QImage& picture);
    void ShowNoCar();

protected:
    void Draw(QPainter& painter) override;
    bool event(QEvent* event) override;

private:
    QRect m_pictureArea;
    bool m_hasCar = false;
    QString m_carName;
    QImage m_carPicture;
};
