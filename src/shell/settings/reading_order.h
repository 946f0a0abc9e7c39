#pragma once
// The order in which a person reads a form: rows from top to bottom, each
// row from left to right. Tab in the settings sheet follows it, as the focus
// chain Qt keeps follows the order in which the widgets were made.

#include <QRect>
#include <vector>

// Indexes of boxes in reading order. A row starts at the topmost box left
// (the leftmost of equals) and takes every box whose middle lies within that
// box's height; a row runs by left edge, then by top.
std::vector<int> ReadingOrder(const std::vector<QRect>& boxes);
