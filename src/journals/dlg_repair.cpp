/*
 * Journal page for the Repair table, built entirely from RepairLayout.
 */
#include "dlg_repair.h"

CDlgRepair::CDlgRepair(IMainFrame& frame, QWidget* parent)
    : CJournalPage(frame, QStringLiteral("维修记录"), RepairLayout(), parent) {}
