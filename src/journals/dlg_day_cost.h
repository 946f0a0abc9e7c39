#pragma once
// The journal page of table DailyCost.

#include "journal_page.h"

class CDlgDayCost : public CJournalPage {
    Q_OBJECT
public:
    explicit CDlgDayCost(IMainFrame& frame, QWidget* parent = nullptr);
};
