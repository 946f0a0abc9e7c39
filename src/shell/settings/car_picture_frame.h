#pragma once
// The picture area of the car pages: shows the car's picture fitted into the
// area, or, for a car without one, its name and a hint in red on white, or
// nothing while no car is current.

#include <QImage>
#include <QWidget>

class CCarPictureFrame : public QWidget {
    Q_OBJECT
public:
    explicit CCarPictureFrame(QWidget* parent = nullptr);

    // A car with a picture.
    void ShowPicture(const QImage& picture);
    // A car without one: "【name】" above the hint.
    void ShowNoPicture(const QString& carName, const QString& hint);
    // No current car.
    void ShowNothing();

    const QImage& Picture() const { return m_picture; }
    bool ShowsNoPicture() const { return m_mode == Mode::NoPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Mode { Nothing, Picture, NoPicture };
    Mode m_mode = Mode::Nothing;
    QImage m_picture;
    QString m_carName;
    QString m_hint;
};
