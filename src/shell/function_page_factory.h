#pragma once
// Builds the pages of the main view and says which of them a car shows, in
// toolbox order, for what it runs on.

#include "database/car_energy.h"

#include <QKeySequence>
#include <vector>

class CFunctionPage;
class IMainFrame;
class QWidget;

// The pages of the main view; the value is the page's identity (a fuel
// car's toolbox shows the first ten in this order).
enum class MainPage {
    Summary,   // "基本信息"
    Refuel,    // "加油记录"
    Repair,    // "维修记录"
    Maintain,  // "保养记录"
    Accident,  // "事故记录"
    DailyCost, // "日常杂费"
    Accessory, // "爱车用品"
    CarLog,    // "爱车日志"
    Reminders, // "提醒事项"
    Analysis,  // "分析统计"
    Charge,    // "充电记录": cars that plug in
};

inline constexpr int kFunctionPageCount = 11;

// The pages a car of the energy type shows, in toolbox order: the refuel
// page for cars that burn fuel, the charging page after it for cars that
// plug in.
std::vector<MainPage> PagesOfCar(EnergyType type);

// The key of the page at a place of the toolbox: Ctrl+1 … Ctrl+9, Ctrl+0
// for the tenth, Ctrl+- for the eleventh; none beyond.
QKeySequence PageShortcut(int place);

// The page of the identity, or nullptr for one outside MainPage.
CFunctionPage* CreateFunctionPage(int index, IMainFrame& frame, QWidget* parent);
