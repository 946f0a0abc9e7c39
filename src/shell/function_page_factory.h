#pragma once
// Builds the ten pages of the main view, numbered in toolbox order.

#include <QKeySequence>

class CFunctionPage;
class IMainFrame;
class QWidget;

// The pages of the main view, in toolbox order; the value is the page's index.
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
};

inline constexpr int kFunctionPageCount = 10;

// The key that shows the page: Ctrl+1 … Ctrl+9, Ctrl+0 for the tenth.
QKeySequence PageShortcut(int index);

// The page of the index, or nullptr for an index outside 0..9.
CFunctionPage* CreateFunctionPage(int index, IMainFrame& frame, QWidget* parent);
