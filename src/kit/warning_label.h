#pragma once
// A text in the program's red: what is required, what went wrong. Under a
// dark palette it takes the red's light partner, and where even that would
// not read on what is behind it, it moves towards white or black until it
// does. The colour is chosen again whenever the palette changes, so a scheme
// switched while the text shows is followed.

#include <QLabel>

class CWarningLabel : public QLabel {
    Q_OBJECT

public:
    explicit CWarningLabel(const QString& text = QString(), QWidget* parent = nullptr);

    static inline const QColor kRed{255, 0, 0};

protected:
    void changeEvent(QEvent* event) override;

private:
    void Colour();
};
