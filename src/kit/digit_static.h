#pragma once
// A display of one CDigit in a sunken frame (the odometer reading of the
// summary page). Style 3 and 19 digits until the owner chooses otherwise.

#include "digit.h"

#include <QWidget>

class CDigitStatic : public QWidget {
    Q_OBJECT
public:
    explicit CDigitStatic(QWidget* parent = nullptr);

    const CDigit& Digit() const { return m_digit; }
    void SetDigitStyle(int style);
    void SetDigitCount(int count);
    void SetDecimals(int decimals);
    void SetValue(double value);

    // The frame: digit count x glyph width + 2 by glyph height + 2.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Changed();

    CDigit m_digit;
};
