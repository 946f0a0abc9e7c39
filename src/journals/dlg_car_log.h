#pragma once
// The journal page of table CarLog.

#include "journal_page.h"

class CDlgCarLog : public CJournalPage {
    Q_OBJECT
public:
    explicit CDlgCarLog(IMainFrame& frame, QWidget* parent = nullptr);
};
