#pragma once

#include <QHeaderView>

// The grid's fixed row or column. The grid gives it a fixed height or width,
// which bounds whatever thickness the header asks for; so a fixed header
// answers with that thickness instead of measuring the text of up to two
// hundred sections each time the table is resized or its rows change. The
// table reads only the thickness; along the sections it answers the default
// section size.
class CGridHeader : public QHeaderView {
    Q_OBJECT
public:
    CGridHeader(Qt::Orientation orientation, QWidget* parent);

    QSize sizeHint() const override;
};
