#pragma once
// The journal page of table Maintain.

#include "journal_page.h"

class CDlgMaintain : public CJournalPage {
    Q_OBJECT
public:
    explicit CDlgMaintain(IMainFrame& frame, QWidget* parent = nullptr);
};
