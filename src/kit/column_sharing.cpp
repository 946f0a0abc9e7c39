#include "column_sharing.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Takes up to `amount` pixels from the columns of the role, each down to its
// minimum, in proportion to what each can give; returns what is left.
int Shrink(std::vector<int>& widths, const std::vector<ColumnNeed>& columns, ColumnRole role,
           int amount) {
    long long spare = 0;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].role == role)
            spare += widths[i] - columns[i].minimum;
    if (spare <= 0 || amount <= 0)
        return amount;
    const long long take = std::min<long long>(amount, spare);
    long long taken = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].role != role || widths[i] <= columns[i].minimum)
            continue;
        const long long give = (widths[i] - columns[i].minimum) * take / spare;
        widths[i] -= static_cast<int>(give);
        taken += give;
    }
    // The rounding remainder comes from the columns that still have room.
    for (size_t i = columns.size(); i-- > 0 && taken < take;) {
        if (columns[i].role != role)
            continue;
        const long long give = std::min<long long>(widths[i] - columns[i].minimum, take - taken);
        widths[i] -= static_cast<int>(give);
        taken += give;
    }
    return amount - static_cast<int>(taken);
}

// Gives up to `amount` pixels to the columns chosen, in proportion to their
// widths, none beyond its cap; returns what is left.
template <typename Chosen, typename Cap>
int Grow(std::vector<int>& widths, const std::vector<ColumnNeed>& columns, int amount,
         Chosen chosen, Cap cap) {
    while (amount > 0) {
        long long weight = 0;
        for (size_t i = 0; i < columns.size(); ++i)
            if (chosen(i) && widths[i] < cap(i))
                weight += std::max(columns[i].width, 1);
        if (weight == 0)
            return amount;
        int given = 0;
        int lastChosen = -1;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!chosen(i) || widths[i] >= cap(i))
                continue;
            const int share = static_cast<int>(std::max(columns[i].width, 1) *
                                               static_cast<long long>(amount) / weight);
            const int give = std::min(share, cap(i) - widths[i]);
            widths[i] += give;
            given += give;
            lastChosen = static_cast<int>(i);
        }
        if (given == 0) {
            // Shares smaller than a pixel: the last column that can take one does.
            const int give = std::min(amount, cap(lastChosen) - widths[lastChosen]);
            widths[lastChosen] += give;
            given = give;
        }
        amount -= given;
    }
    return 0;
}

} // namespace

std::vector<int> ShareColumnWidths(const std::vector<ColumnNeed>& columns, int available) {
    std::vector<ColumnNeed> needs = columns;
    std::vector<int> widths;
    widths.reserve(needs.size());
    for (ColumnNeed& need : needs) {
        need.minimum = std::max(need.minimum, 0);
        if (need.role == ColumnRole::Fixed)
            need.minimum = std::max(need.width, 0);
        widths.push_back(std::max(need.width, need.minimum));
    }
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    if (total > available) {
        const int left = Shrink(widths, needs, ColumnRole::Text, total - available);
        Shrink(widths, needs, ColumnRole::Number, left);
        return widths;
    }
    const auto grows = [&needs](size_t i) { return needs[i].role != ColumnRole::Fixed; };
    const auto isText = [&needs](size_t i) { return needs[i].role == ColumnRole::Text; };
    const auto textCap = [&needs, &widths](size_t i) {
        return std::max(needs[i].width * kTextGrowth, widths[i]);
    };
    const auto noCap = [](size_t) { return std::numeric_limits<int>::max() / 2; };
    const int extra = Grow(widths, needs, available - total, isText, textCap);
    Grow(widths, needs, extra, grows, noCap);
    return widths;
}

ColumnNeed MeasuredColumnNeed(ColumnRole role, int width, const QString& widest,
                              const QString& header, const TextWidthFunction& textWidth) {
    // Room for the cell's margins and grid line around a text.
    constexpr int kPadding = 8;
    const auto fit = [&](const QString& text) {
        return text.isEmpty() ? 0 : textWidth(text) + kPadding;
    };
    switch (role) {
    case ColumnRole::Fixed:
        return {role, width > 0 ? std::max(width, fit(widest)) : 0, 0};
    case ColumnRole::Number:
        return {role, width, std::max(fit(widest), fit(header))};
    case ColumnRole::Text:
        return {role, width, std::max(fit(QStringLiteral("备注备注")), fit(header))};
    }
    return {role, width, 0};
}
