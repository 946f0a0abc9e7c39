/*
 * Builds the tree sheet, titled after the current car when that car has a name, with one page per
 * SettingsPage in enum order, each with its icon. It activates the requested page by its enum
 * value, or the car page while no car is current. RunSettingsSheet builds it, runs it modally and
 * destroys it when exec returns.
 */
#include "settings_sheet.h"

#include "kit/main_frame_interface.h"
#include "maintenance/page_restroe_data.h"
#include "page_about.h"
#include "page_base_info.h"
#include "page_buy_info.h"
#include "page_car_manage.h"
#include "page_icons.h"
#include "page_set_pwd.h"
#include "page_sys.h"
#include "page_word.h"
#include "tree_prop_sheet.h"

QString SettingsSheetTitle(const QString& carName) {
    return QStringLiteral("%1【%2】").arg(kSettingsSheetTitle, carName);
}

std::unique_ptr<CTreePropSheet> CreateSettingsSheet(IMainFrame& frame, QWidget* parent,
                                                    SettingsPage initial) {
    auto sheet = std::make_unique<CTreePropSheet>(kSettingsSheetTitle, parent);
    CCarDatabase& db = frame.Database();
    const QString carName = db.GetCurrentCarName();
    // A car without a name keeps the plain title.
    if (!carName.isEmpty())
        sheet->setWindowTitle(SettingsSheetTitle(carName));
    // Every other page works on the current car; without one only the car
    // register makes sense. Asked by identifier, since a car may have no name.
    if (db.GetCurrentCarID().value_or(QString()).isEmpty())
        initial = SettingsPage::CarManage;

    // In the order of SettingsPage, which is the tree order.
    sheet->AddPage(new CPageCarManage(frame), SettingsPageIcon(SettingsPage::CarManage));
    sheet->AddPage(new CPageBaseInfo(frame), SettingsPageIcon(SettingsPage::BaseInfo));
    sheet->AddPage(new CPageBuyInfo(frame), SettingsPageIcon(SettingsPage::BuyInfo));
    sheet->AddPage(new CPageSys(frame), SettingsPageIcon(SettingsPage::Sys));
    sheet->AddPage(new CPageWord(frame), SettingsPageIcon(SettingsPage::Word));
    sheet->AddPage(new CPageRestroeData(frame), SettingsPageIcon(SettingsPage::RestoreData));
    sheet->AddPage(new CPageSetPwd(frame), SettingsPageIcon(SettingsPage::SetPwd));
    sheet->AddPage(new CPageAbout(frame), SettingsPageIcon(SettingsPage::About));
    // The cast works as a page index only while the AddPage calls follow the enum order; a page
    // added out of order would make the sheet open on the wrong one.
    sheet->SetActivePage(static_cast<int>(initial));
    return sheet;
}

void RunSettingsSheet(IMainFrame& frame, QWidget* parent, SettingsPage initial) {
    const std::unique_ptr<CTreePropSheet> sheet = CreateSettingsSheet(frame, parent, initial);
    sheet->exec();
}
