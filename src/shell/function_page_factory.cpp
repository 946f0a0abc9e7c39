/*
 * Maps MainPage identities to page widgets, works out which pages a car shows, and assigns toolbox
 * shortcuts. PagesOfCar gives identities in display order, which differs from enum order: Charge
 * is last in the enum but comes right after Refuel in the list. PageShortcut takes a place in that
 * list, while CreateFunctionPage takes an identity cast to int.
 */
#include "function_page_factory.h"

#include "analysis/dlg_base_info.h"
#include "analysis/dlg_sys_setting.h"
#include "journals/dlg_accessory.h"
#include "journals/dlg_accident.h"
#include "journals/dlg_car_log.h"
#include "journals/dlg_charge.h"
#include "journals/dlg_day_cost.h"
#include "journals/dlg_maintain.h"
#include "journals/dlg_oil.h"
#include "journals/dlg_repair.h"
#include "kit/function_page.h"
#include "reminders/dlg_remind.h"

std::vector<MainPage> PagesOfCar(EnergyType type) {
    // Summary always comes first. A car that both burns fuel and charges gets Summary, Refuel,
    // Charge and then the eight fixed pages, eleven in all; a car that does only one of them gets
    // ten.
    std::vector<MainPage> pages{MainPage::Summary};
    if (BurnsFuel(type))
        pages.push_back(MainPage::Refuel);
    if (ChargesBattery(type))
        pages.push_back(MainPage::Charge);
    for (MainPage page :
         {MainPage::Repair, MainPage::Maintain, MainPage::Accident, MainPage::DailyCost,
          MainPage::Accessory, MainPage::CarLog, MainPage::Reminders, MainPage::Analysis})
        pages.push_back(page);
    return pages;
}

QKeySequence PageShortcut(int place) {
    if (place < 0 || place > 10)
        return {};
    if (place == 10)
        return QKeySequence(Qt::CTRL | Qt::Key_Minus);
    // Places 0 to 8 give Ctrl+1 to Ctrl+9. Place 9 wraps to Ctrl+0, because (9 + 1) % 10 is 0.
    return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + (place + 1) % 10));
}

CFunctionPage* CreateFunctionPage(int index, IMainFrame& frame, QWidget* parent) {
    // Checked before the cast, so an int outside the enum never becomes a MainPage.
    if (index < 0 || index >= kFunctionPageCount)
        return nullptr;
    switch (static_cast<MainPage>(index)) {
    case MainPage::Summary:
        return new CDlgBaseInfo(frame, parent);
    case MainPage::Refuel:
        return new CDlgOil(frame, parent);
    case MainPage::Repair:
        return new CDlgRepair(frame, parent);
    case MainPage::Maintain:
        return new CDlgMaintain(frame, parent);
    case MainPage::Accident:
        return new CDlgAccident(frame, parent);
    case MainPage::DailyCost:
        return new CDlgDayCost(frame, parent);
    case MainPage::Accessory:
        return new CDlgAccessory(frame, parent);
    case MainPage::CarLog:
        return new CDlgCarLog(frame, parent);
    case MainPage::Reminders:
        return new CDlgRemind(frame, parent);
    case MainPage::Analysis:
        return new CDlgSysSetting(frame, parent);
    case MainPage::Charge:
        return new CDlgCharge(frame, parent);
    }
    return nullptr;
}
