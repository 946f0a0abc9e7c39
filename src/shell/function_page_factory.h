#pragma once
// Builds the nine pages of the main view, index 0..8 in toolbox order:
// 0 "基本信息" (summary), 1 "加油记录", 2 "维修记录", 3 "保养记录",
// 4 "事故记录", 5 "日常杂费", 6 "爱车用品", 7 "爱车日志", 8 "分析统计".

class CFunctionPage;
class IMainFrame;
class QWidget;

inline constexpr int kFunctionPageCount = 9;

// The page of the index, or nullptr for an index outside 0..8.
CFunctionPage* CreateFunctionPage(int index, IMainFrame& frame, QWidget* parent);
