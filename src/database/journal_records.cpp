#include "journal_records.h"

QString InputHistoryClassName(int classId) {
    switch (classId) {
    case kHistoryDailyCostContent:
        return QStringLiteral("杂费消费说明");
    case kHistoryMaintainProvider:
        return QStringLiteral("汽车服务商");
    case kHistoryAccessoryProvider:
        return QStringLiteral("商品提供商");
    default:
        return {};
    }
}
