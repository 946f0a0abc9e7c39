/*
 * Peels rows off a list sorted by top: each pass takes the first box left as head, moves every box
 * whose middle lies within its height to the front, sorts those by left edge and appends them.
 */
#include "reading_order.h"

#include <algorithm>
#include <numeric>

std::vector<int> ReadingOrder(const std::vector<QRect>& boxes) {
    std::vector<int> left(boxes.size());
    std::iota(left.begin(), left.end(), 0);
    const auto byTop = [&boxes](int a, int b) {
        return std::pair(boxes[a].top(), boxes[a].left()) <
               std::pair(boxes[b].top(), boxes[b].left());
    };
    const auto byLeft = [&boxes](int a, int b) {
        return std::pair(boxes[a].left(), boxes[a].top()) <
               std::pair(boxes[b].left(), boxes[b].top());
    };
    std::stable_sort(left.begin(), left.end(), byTop);
    std::vector<int> order;
    order.reserve(boxes.size());
    while (!left.empty()) {
        const int first = left.front();
        const QRect& head = boxes[first];
        const auto rowEnd = std::stable_partition(left.begin(), left.end(), [&](int i) {
            const int middle = boxes[i].center().y();
            // The head is taken by index because a box of height 0 has its bottom above its top,
            // so its own middle fails the test; taking it always shrinks the list.
            return i == first || (middle >= head.top() && middle <= head.bottom());
        });
        std::vector<int> row(left.begin(), rowEnd);
        std::stable_sort(row.begin(), row.end(), byLeft);
        order.insert(order.end(), row.begin(), row.end());
        left.erase(left.begin(), rowEnd);
    }
    return order;
}
