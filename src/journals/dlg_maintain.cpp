/*
 * Shows the Maintain journal page with the common page's behaviour only.
 */
#include "dlg_maintain.h"

CDlgMaintain::CDlgMaintain(IMainFrame& frame, QWidget* parent)
    : CJournalPage(frame, QStringLiteral("保养记录"), MaintainLayout(), parent) {}
