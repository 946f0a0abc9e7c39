/*
 * Shows the CarLog journal page with the common page's behaviour only.
 */
#include "dlg_car_log.h"

CDlgCarLog::CDlgCarLog(IMainFrame& frame, QWidget* parent)
    : CJournalPage(frame, QStringLiteral("爱车日志"), CarLogLayout(), parent) {}
