#pragma once
// The journal page of table Repair.

#include "journal_page.h"

class CDlgRepair : public CJournalPage {
    Q_OBJECT
public:
    explicit CDlgRepair(IMainFrame& frame, QWidget* parent = nullptr);
};
