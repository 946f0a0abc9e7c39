/*
 * Shows the DailyCost journal page with the common page's behaviour only.
 */
#include "dlg_day_cost.h"

CDlgDayCost::CDlgDayCost(IMainFrame& frame, QWidget* parent)
    : CJournalPage(frame, QStringLiteral("日常杂费"), DailyCostLayout(), parent) {}
