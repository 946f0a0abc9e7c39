#include "function_page_factory.h"

#include "analysis/dlg_base_info.h"
#include "analysis/dlg_sys_setting.h"
#include "journals/dlg_accessory.h"
#include "journals/dlg_accident.h"
#include "journals/dlg_car_log.h"
#include "journals/dlg_day_cost.h"
#include "journals/dlg_maintain.h"
#include "journals/dlg_oil.h"
#include "journals/dlg_repair.h"
#include "kit/function_page.h"

CFunctionPage* CreateFunctionPage(int index, IMainFrame& frame, QWidget* parent) {
    switch (index) {
    case 0:
        return new CDlgBaseInfo(frame, parent);
    case 1:
        return new CDlgOil(frame, parent);
    case 2:
        return new CDlgRepair(frame, parent);
    case 3:
        return new CDlgMaintain(frame, parent);
    case 4:
        return new CDlgAccident(frame, parent);
    case 5:
        return new CDlgDayCost(frame, parent);
    case 6:
        return new CDlgAccessory(frame, parent);
    case 7:
        return new CDlgCarLog(frame, parent);
    case 8:
        return new CDlgSysSetting(frame, parent);
    default:
        return nullptr;
    }
}
