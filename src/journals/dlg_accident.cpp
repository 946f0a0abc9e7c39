/*
 * Shows the Accident journal page with the common page's behaviour only.
 */
#include "dlg_accident.h"

CDlgAccident::CDlgAccident(IMainFrame& frame, QWidget* parent)
    : CJournalPage(frame, QStringLiteral("事故记录"), AccidentLayout(), parent) {}
