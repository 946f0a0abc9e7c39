#pragma once
// The settings sheet of the program: the tree sheet with its eight pages,
// titled after the current car, opened on the page a menu command asks for.

#include <QString>
#include <memory>

class CTreePropSheet;
class IMainFrame;
class QWidget;

// The pages of the settings sheet, in tree order.
enum class SettingsPage { CarManage, BaseInfo, BuyInfo, Sys, Word, RestoreData, SetPwd, About };

inline const QString kSettingsSheetTitle = QStringLiteral("综合设置");

// "综合设置【name】".
QString SettingsSheetTitle(const QString& carName);

// Builds the sheet with its pages and makes the initial page active; while no
// car is current the sheet opens on the car management page instead.
std::unique_ptr<CTreePropSheet> CreateSettingsSheet(IMainFrame& frame, QWidget* parent,
                                                    SettingsPage initial);

// Builds the sheet and runs it modally until OK, Cancel or its close box.
void RunSettingsSheet(IMainFrame& frame, QWidget* parent, SettingsPage initial);
