#pragma once
// The toolbox's button sprite: eleven cells of 120 x 40, one per function
// page in the order of the pages' identities, in three rows (normal, under the mouse, selected or
// pressed), each with an emblem and the page's label, on a transparent
// ground. Drawn for the screen's pixel density.

#include <QSize>
#include <QString>

class QPainter;

class CToolboxArt {
public:
    static constexpr QSize kCell{120, 40};
    static constexpr int kButtons = 11;
    enum Row { Normal = 0, Hover = 1, Selected = 2 };

    // The button labels by page identity ("基本信息" … "分析统计", "充电记录").
    static QString Label(int index);
    // One cell of the sprite, for the page of identity index in the given row, at
    // the painter's origin; nothing for an index or row it has no cell for.
    static void DrawCell(QPainter& painter, int index, int row);
};
