/*
 * Names the remembered-input classes, gives the charge-mode class its standing choices, and
 * derives refuel litres from money and price.
 */
#include "journal_records.h"

#include "text/text_helpers.h"

QString InputHistoryClassName(int classId) {
    switch (classId) {
    case kHistoryDailyCostContent:
        return QStringLiteral("杂费消费说明");
    case kHistoryMaintainProvider:
        return QStringLiteral("汽车服务商");
    case kHistoryAccessoryProvider:
        return QStringLiteral("商品提供商");
    case kHistoryReminderContent:
        return QStringLiteral("提醒事项内容");
    case kHistoryChargeMode:
        return QStringLiteral("充电方式");
    default:
        return {};
    }
}

QStringList StandingInputs(int classId) {
    if (classId == kHistoryChargeMode)
        return {QStringLiteral("快充"), QStringLiteral("慢充"), QStringLiteral("家充")};
    // Every other class starts with no standing choices.
    return {};
}

bool HasRefuelLitres(double amount, double price) {
    return price > 0 && amount >= 0;
}

double RefuelLitres(double amount, double price) {
    // For example, 300 at 7.5 per litre gives 40.00; a price of 0 gives 0 instead of dividing by
    // zero.
    return HasRefuelLitres(amount, price) ? RoundTo(amount / price, 2) : 0;
}
