#pragma once
// The journal page of table Accident.

#include "journal_page.h"

class CDlgAccident : public CJournalPage {
    Q_OBJECT
public:
    explicit CDlgAccident(IMainFrame& frame, QWidget* parent = nullptr);
};
